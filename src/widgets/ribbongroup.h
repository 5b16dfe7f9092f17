#pragma once

#include <QFrame>
#include <QHash>

#include "widgets/commandbar.h"

class QAction;
class QGridLayout;
class QLabel;
class QWidgetAction;

// How a ribbon group presents an action: large items take the group's full height, small ones
// are stacked three to a column.
namespace RibbonItem {
void SetLarge(QAction* action);
bool IsLarge(const QAction* action);
// An item showing a caption before an editor (none when caption is empty). The action, owned
// by owner, owns the editor; hint becomes the editor's tool tip.
QWidgetAction* Editor(QObject* owner, const QString& caption, QWidget* editor,
                      const QString& hint = {});
}  // namespace RibbonItem

// A named command group on a ribbon page. Its items are its actions: plain actions become tool
// buttons (with a drop-down when the action has a menu), widget actions show their widget.
class TQVRibbonGroup : public QFrame, public TQVBarSite {
    Q_OBJECT
  public:
    TQVRibbonGroup(const QString& name, const QString& caption, QWidget* parent);
    ~TQVRibbonGroup() override;

    const QString& Name() const override { return name_; }
    QWidget* ItemHost() override { return this; }
    void SetShown(bool shown) override;
    bool IsShown() const override { return shown_; }
    bool IsDisplayed() const override;
    void SetCaption(const QString& caption) override;
    QString Caption() const override;

    // The widget that shows action in this group, or nullptr.
    QWidget* WidgetForAction(QAction* action) const { return widgets_.value(action); }

  protected:
    void actionEvent(QActionEvent* event) override;

  private:
    QWidget* MakeItemWidget(QAction* action);
    void ReleaseItemWidget(QAction* action);
    void Relayout();

    QString name_;
    bool shown_ = true;
    QWidget* items_;
    QGridLayout* grid_;
    QLabel* caption_;
    QHash<QAction*, QWidget*> widgets_;
};
