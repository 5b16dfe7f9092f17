#pragma once

#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QTabBar;
class QWidget;

// The "Charts" list and the chart tab strip tabsMDI: one entry and one tab per chart window,
// in the order the windows registered. The list drops down as a menu with a check at the
// active chart; choosing an entry or a tab asks for that window to be shown.
class TQVChartWindowList : public QObject {
    Q_OBJECT
  public:
    explicit TQVChartWindowList(QWidget* parent);

    // The "Charts" command (its menu is the list) and the tab strip.
    QAction* ListAction() const { return listWindows_; }
    QTabBar* Tabs() const { return tabsMDI_; }

    void Add(QMdiSubWindow* window, const QString& caption);
    void Rename(QMdiSubWindow* window, const QString& listCaption, const QString& tabCaption);
    void Remove(QMdiSubWindow* window);

    // The registered windows, in list order.
    QList<QMdiSubWindow*> Windows() const;
    bool IsEmpty() const { return entries_.isEmpty(); }
    QString TabCaption(QMdiSubWindow* window) const;

    // Selects window's tab without asking for it to be shown again.
    void SelectTab(QMdiSubWindow* window);
    // The window whose entry the list marks as active; set by the main window.
    void SetActive(QMdiSubWindow* window);
    // The list's entries as the drop-down shows them (built before each drop-down).
    QMenu* Menu() const { return menu_; }

  signals:
    // The user chose window in the list or the tab strip.
    void Chosen(QMdiSubWindow* window);

  private:
    struct Entry {
        QPointer<QMdiSubWindow> window;
        QString caption;
    };

    int IndexOf(const QMdiSubWindow* window) const;
    int TabIndexOf(const QMdiSubWindow* window) const;
    QMdiSubWindow* TabWindow(int index) const;
    void BuildMenu();
    void TabChanged(int index);

    QAction* listWindows_;
    QMenu* menu_;
    QTabBar* tabsMDI_;
    QList<Entry> entries_;
    QPointer<QMdiSubWindow> active_;
    bool selectingTab_ = false;
};
