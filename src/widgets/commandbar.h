#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QWidget;

// A named set of commands that a child window offers to the frame. The child never shows the
// bar itself: while the child is the active one, the frame shows the bar's actions in its own
// bars of the same name.
class TQVCommandBar : public QObject {
    Q_OBJECT
  public:
    TQVCommandBar(const QString& name, const QString& caption, QObject* owner);

    const QString& Name() const { return name_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

    void Add(QAction* action) { actions_.append(action); }
    const QList<QAction*>& Actions() const { return actions_; }

  private:
    QString name_;
    QString caption_;
    QList<QAction*> actions_;
};

// Whether any of the widget's actions is visible: a bar without one is not displayed.
bool AnyActionVisible(const QWidget& host);

// A bar of the frame: a ribbon group or a docked toolbar. Its items are the actions of its
// item host; it is displayed while it is shown and holds at least one visible item.
class TQVBarSite {
  public:
    virtual ~TQVBarSite() = default;
    virtual const QString& Name() const = 0;
    virtual QWidget* ItemHost() = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;
    virtual bool IsDisplayed() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual QString Caption() const = 0;
};

// The frame's bars by name. It shows and hides them and merges a child window's command bars
// into the bars of the same name, so the frame offers the active child's commands.
class TQVBarManager {
  public:
    // The manager does not own the bars; they live in the frame's widgets.
    void Register(TQVBarSite* bar);
    // The first bar of that name, or nullptr.
    TQVBarSite* Find(const QString& name) const;
    void SetShown(const QString& name, bool shown);

    // Adds each command bar's actions to every frame bar of the same name. Updates of
    // lockTarget are held back until the merge is complete.
    void Merge(const QList<TQVCommandBar*>& bars, QWidget* lockTarget);
    // Takes every merged action out of the frame's bars again.
    void Unmerge(QWidget* lockTarget);

  private:
    struct MergedItem {
        QPointer<QWidget> host;
        QPointer<QAction> action;
    };

    std::vector<TQVBarSite*> bars_;
    std::vector<MergedItem> merged_;
};
