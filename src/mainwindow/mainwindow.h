#pragma once

#include <QMainWindow>
#include <QTimer>

#include "app/mainframe.h"

// The application's frame. It finishes the start-up the engine began and ends the program
// when it closes.
class TfrmMain : public QMainWindow, public TQVMainFrame {
    Q_OBJECT
  public:
    TfrmMain();
    ~TfrmMain() override;

    void SetSNState(FeedState state) override;
    void SetESState(FeedState state) override;
    void SetStatusText(const QString& text) override;
    void SetSharenetSettingsVisible(bool visible) override;
    void ReloadSharenetCharts() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTimer tmrStartdown_;
};
