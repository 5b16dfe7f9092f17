// Help, support and the About box.

#include "base/platform/platform.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/releasenotice.h"

void TfrmMain::OnlineHelp() {
    env_.OnlineHelp();
}

void TfrmMain::ViewSupportLog() {
    env_.ShowSupportLog(this);
}

void TfrmMain::ContactSupport() {
    env_.ContactSupport();
}

void TfrmMain::About() {
    // Builds the About text from the environment's facts and shows it in an information box with
    // only an OK button.
    env_.Boxes().Show(MessageKind::Information, ReleaseNotice::AboutText(env_.AboutFacts()),
                      MessageButtons::Ok);
}
