// The user's chart defaults and the feeds' log-ins on the "Tools and Options" tab.

#include <QAction>
#include <QEvent>
#include <QLineEdit>

#include "mainwindow/mainwindow.h"
#include "widgets/rangespinbox.h"

namespace {
const QString kPasswordShown = QStringLiteral("****");
}  // namespace

void TfrmMain::AutoZoomClicked() {
    env_.SetAutoZoom(cmd_.btnAutoZoom->isChecked());
}

void TfrmMain::ConnectDataSpin(TQVRangeSpinBox* spin, const std::function<void(int)>& store,
                               const std::function<int()>& stored) {
    // A typed value is stored only within the box's range; the arrows always store theirs.
    connect(spin, &TQVRangeSpinBox::Typed, this, [spin, store](int value) {
        if (spin->InRange(value)) {
            store(value);
        }
    });
    connect(spin, &TQVRangeSpinBox::Stepped, this, store);
    // Leaving shows the stored value again, which undoes an entry outside the range.
    connect(spin, &TQVRangeSpinBox::Left, this, [spin, stored] { spin->ShowValue(stored()); });
}

void TfrmMain::ConnectLoginBoxes(TQVDataSource source) {
    const TQVLoginBoxes& boxes = cmd_.logins[source];
    connect(boxes.username, &QLineEdit::textEdited, this,
            [this, source](const QString& text) { UsernameEdited(source, text); });
    connect(boxes.password, &QLineEdit::textEdited, this,
            [this, source](const QString& text) { env_.SetPassword(source, text); });
    connect(boxes.username, &QLineEdit::editingFinished, this,
            [this, source] { ShowUsername(source); });
    connect(boxes.password, &QLineEdit::editingFinished, this,
            [this, source] { ShowPassword(source); });
    boxes.password->installEventFilter(this);
}

void TfrmMain::UsernameEdited(TQVDataSource source, const QString& text) {
    env_.SetUsername(source, text);
    env_.WriteSourceInt(source, QStringLiteral("Enabled"), 1);
}

void TfrmMain::ShowUsername(TQVDataSource source) {
    cmd_.logins[source].username->setText(env_.Username(source));
}

void TfrmMain::ShowPassword(TQVDataSource source) {
    // The password itself is never shown.
    cmd_.logins[source].password->setText(kPasswordShown);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Entering a password box clears the stand-in stars, so typing replaces the password
    // rather than adding to "****".
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && box->echoMode() == QLineEdit::Password && event->type() == QEvent::FocusIn &&
        box->text() == kPasswordShown) {
        box->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}
