// The user's chart defaults and the Sharenet log-in on the "Tools and Options" tab.

#include <QAction>
#include <QEvent>
#include <QLineEdit>

#include "app/engine.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/rangespinbox.h"

namespace {
const QString kPasswordShown = QStringLiteral("****");
}  // namespace

void TfrmMain::AutoZoomClicked() {
    QVEngine()->SetAutoZoom(cmd_.btnAutoZoom->isChecked());
}

void TfrmMain::ConnectDataSpin(TQVRangeSpinBox* spin, void (TQVEngine::*setter)(int),
                               int (TQVEngine::*getter)() const) {
    // A typed value is stored only within the box's range; the arrows always store theirs.
    connect(spin, &TQVRangeSpinBox::Typed, this, [spin, setter](int value) {
        if (spin->InRange(value)) {
            (QVEngine()->*setter)(value);
        }
    });
    connect(spin, &TQVRangeSpinBox::Stepped, this,
            [setter](int value) { (QVEngine()->*setter)(value); });
    // Leaving shows the stored value again, which undoes an entry outside the range.
    connect(spin, &TQVRangeSpinBox::Left, this,
            [spin, getter] { spin->ShowValue((QVEngine()->*getter)()); });
}

void TfrmMain::SNUsernameEdited(const QString& text) {
    TQVEngine* engine = QVEngine();
    engine->SetSNUsername(text);
    engine->WriteSourceInt(qvdsSNFeed, QStringLiteral("Enabled"), 1);
}

void TfrmMain::SNPasswordEdited(const QString& text) {
    QVEngine()->SetSNPassword(text);
}

void TfrmMain::ShowSNUsername() {
    cmd_.editSNUsername->setText(QVEngine()->SNUsername());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Entering the password box clears the stand-in stars, so typing replaces the password
    // rather than adding to "****".
    if (watched == cmd_.editSNPassword && event->type() == QEvent::FocusIn &&
        cmd_.editSNPassword->text() == kPasswordShown) {
        cmd_.editSNPassword->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ShowSNPassword() {
    // The password itself is never shown.
    cmd_.editSNPassword->setText(kPasswordShown);
}
