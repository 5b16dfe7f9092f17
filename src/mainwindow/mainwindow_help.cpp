// Help, support and the About box.

#include "app/engine.h"
#include "base/platform/platform.h"
#include "base/version.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/releasenotice.h"

void TfrmMain::OnlineHelp() {
    // An empty or unusable link fails quietly in the desktop's handler.
    Platform::ShellOpen().Open(QVEngine()->Vendor().HelpLink);
}

void TfrmMain::ViewSupportLog() {
    QVEngine()->ShowSupportLog(this);
}

void TfrmMain::ContactSupport() {
    QVEngine()->ContactSupport();
}

void TfrmMain::About() {
    const TQVEngine* engine = QVEngine();
    const TQVVendorConfig& vendor = engine->Vendor();
    ReleaseNotice::AboutFacts facts;
    facts.title = engine->Title();
    facts.noticeLine = vendor.NoticeLine;
    facts.version = Version::FileVersion();
    facts.latestVersion = vendor.LatestVersion;
    facts.editionSuffix = Version::EditionSuffix();
    facts.website = vendor.Website;
    Platform::Boxes().Show(MessageKind::Information, ReleaseNotice::AboutText(facts),
                           MessageButtons::Ok);
}
