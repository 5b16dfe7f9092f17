#pragma once

#include <QToolBar>

#include "widgets/commandbar.h"

// A named bar docked at an edge of the main window; it can neither float nor be moved. Like the
// ribbon groups it is displayed only while it is shown and holds a visible item.
class TQVDockBar : public QToolBar, public TQVBarSite {
    Q_OBJECT
  public:
    TQVDockBar(const QString& name, QWidget* parent);

    const QString& Name() const override { return name_; }
    QWidget* ItemHost() override { return this; }
    void SetShown(bool shown) override;
    bool IsShown() const override { return shown_; }
    bool IsDisplayed() const override;
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }
    QString Caption() const override { return windowTitle(); }

  protected:
    void actionEvent(QActionEvent* event) override;

  private:
    QString name_;
    bool shown_ = true;
};
