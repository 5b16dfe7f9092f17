/*
 * Holds the one registered main frame in a file-level pointer and forwards the MainFrame calls to
 * it, dropping them while none is registered.
 */
#include "app/mainframe.h"

namespace {
TQVMainFrame* g_mainFrame = nullptr;
}

TQVMainFrame* QVMainFrame() {
    return g_mainFrame;
}

void SetQVMainFrame(TQVMainFrame* frame) {
    g_mainFrame = frame;
}

void MainFrame::SetFeedState(TQVDataSource source, FeedState state) {
    if (g_mainFrame) {
        g_mainFrame->SetFeedState(source, state);
    }
}

void MainFrame::SetStatusText(const QString& text) {
    if (g_mainFrame) {
        g_mainFrame->SetStatusText(text);
    }
}
