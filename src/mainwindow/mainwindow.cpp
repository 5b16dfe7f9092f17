#include "mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QStatusBar>

#include "app/engine.h"
#include "app/platform/platform.h"

TfrmMain::TfrmMain() {
    SetQVMainFrame(this);
    tmrStartdown_.setSingleShot(true);
    tmrStartdown_.setInterval(100);
    connect(&tmrStartdown_, &QTimer::timeout, this, &QWidget::close);

    TQVEngine* engine = QVEngine();
    engine->InitUserSettings();
    PumpUntil([engine] { return engine->StartupDone(); }, UINT32_MAX);
    if (engine->SettingsLoaded()) {
        setWindowTitle(engine->Title());
        resize(engine->Width(), engine->Height());
        if (engine->Top() >= 0) {
            move(engine->Left(), engine->Top());
        }
        show();
        raise();
        activateWindow();
        engine->hide();
    } else {
        tmrStartdown_.start();
    }
}

TfrmMain::~TfrmMain() {
    if (QVMainFrame() == this) {
        SetQVMainFrame(nullptr);
    }
}

void TfrmMain::SetSNState(FeedState) {}
void TfrmMain::SetESState(FeedState) {}
void TfrmMain::SetStatusText(const QString& text) {
    statusBar()->showMessage(text);
}
void TfrmMain::SetSharenetSettingsVisible(bool) {}
void TfrmMain::ReloadSharenetCharts() {}

void TfrmMain::closeEvent(QCloseEvent* event) {
    TQVEngine* engine = QVEngine();
    engine->WriteInt(QStringLiteral("Defaults"), QStringLiteral("Width"), width());
    engine->WriteInt(QStringLiteral("Defaults"), QStringLiteral("Height"), height());
    engine->WriteInt(QStringLiteral("Defaults"), QStringLiteral("Top"), y());
    engine->WriteInt(QStringLiteral("Defaults"), QStringLiteral("Left"), x());
    event->accept();
}
