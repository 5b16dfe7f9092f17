#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class TQVRibbonGroup;

// The ribbon across the top of the main window: the application button, the quick access
// toolbar, and tabs whose pages hold named command groups side by side. Right-clicking it
// offers the quick access toolbar's position and minimising the ribbon to its tab row.
class TQVRibbon : public QWidget {
    Q_OBJECT
  public:
    explicit TQVRibbon(QWidget* parent);

    // Adds a tab; keyTip is the letter of its key tip, or a null character for none.
    int AddTab(const QString& caption, QChar keyTip);
    TQVRibbonGroup* AddGroup(int tab, const QString& name);

    int TabCount() const;
    int TabIndex(const QString& caption) const;
    QString TabCaption(int tab) const;
    QChar TabKeyTip(int tab) const;
    const QList<TQVRibbonGroup*>& Groups(int tab) const;
    void SetTabVisible(const QString& caption, bool visible);
    bool IsTabVisible(const QString& caption) const;
    void ActivateTab(const QString& caption);
    void ActivateTab(int tab);
    int ActiveTab() const;
    QString ActiveTabCaption() const;

    QToolBar* QuickAccess() const { return tbarQuick_; }
    QToolButton* ApplicationButton() const { return appButton_; }
    QTabBar* Tabs() const { return tabs_; }

    void SetQuickAccessBelow(bool below);
    void SetMinimized(bool minimized);

    // "Blue" (the default) or "Black".
    void SetColorScheme(const QString& name);
    const QString& ColorScheme() const { return scheme_; }

  signals:
    void Resized();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QToolButton* appButton_;
    QToolBar* tbarQuick_;
    QBoxLayout* topRow_;
    QBoxLayout* bottomRow_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QList<QList<TQVRibbonGroup*>> groups_;
    QList<QChar> keyTips_;
    bool quickBelow_ = false;
    bool minimized_ = false;
    QString scheme_;
};
