/*
 * Drives the program for the screenshot scenes and records the outcome. Waiting goes through
 * PumpUntil: Await fails after its timeout, while Settle always runs the full time. Save settles,
 * waits for the predicate given to SetQuiet, then hands over to SaveAsIs, which grabs the widget
 * without serving events. Every problem goes through Fail and is kept, so a scene can carry on and
 * the caller checks Failed at the end.
 */
#include "shotstage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Answers at once with the accepting choice: Ok and OkCancel get Ok, YesNo and YesNoCancel get
// Yes.
MessageAnswer ReportingBoxes::Show(MessageKind, const QString& text, MessageButtons buttons) {
    std::fprintf(stderr, "qvshots: the program says: %s\n", qPrintable(text));
    messages_.append(text);
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Yes;
    }
    // Reached only for a buttons value that no case names.
    return MessageAnswer::Ok;
}

bool ShotStage::Await(const QString& what, const std::function<bool()>& done, int timeoutMs) {
    if (PumpUntil(done, static_cast<quint32>(timeoutMs))) {
        return true;
    }
    Fail(QStringLiteral("gave up waiting for ") + what);
    return false;
}

void ShotStage::Settle(int ms) {
    // The predicate never holds, so all ms milliseconds pass; events posted during the wait are
    // then delivered before returning.
    PumpUntil([] { return false; }, static_cast<quint32>(ms));
    QApplication::sendPostedEvents();
}

bool ShotStage::Save(QWidget& widget, const QString& name, const QRect& area) {
    Settle();
    // A failed quiet wait is recorded, but the picture is still taken.
    if (quiet_) {
        Await(QStringLiteral("a quiet moment for ") + name, quiet_);
    }
    // Nothing is served between the wait and the picture.
    return SaveAsIs(widget, name, area);
}

bool ShotStage::SaveAsIs(QWidget& widget, const QString& name, const QRect& area) {
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    // A default QRect is invalid, which means the whole widget.
    const QPixmap picture = area.isValid() ? widget.grab(area) : widget.grab();
    if (!picture.save(path, "PNG")) {
        Fail(QStringLiteral("cannot write ") + path);
        return false;
    }
    saved_.append(path);
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return true;
}

QAction* ShotStage::Action(const QWidget& root, const QString& text) {
    for (QAction* action : root.findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    Fail(QStringLiteral("no command \"%1\" in %2").arg(text, root.objectName()));
    return nullptr;
}

bool ShotStage::WhileModal(const QString& what, const std::function<void()>& open,
                           const std::function<void(QWidget&)>& then) {
    bool seen = false;
    // The modal window runs its own event loop; this timer acts from inside it.
    QTimer::singleShot(0, qApp, [&] {
        if (!Await(what, [] { return QApplication::activeModalWidget() != nullptr; })) {
            return;
        }
        // The QPointer becomes null if then() destroys the window, and the close is skipped in
        // that case.
        const QPointer<QWidget> window = QApplication::activeModalWidget();
        seen = true;
        then(*window);
        if (window) {
            window->close();
        }
    });
    open();
    // seen stays false unless a modal window was found while open ran.
    if (!seen) {
        Fail(what + QStringLiteral(" did not open"));
    }
    return seen;
}

void ShotStage::Fail(const QString& problem) {
    std::fprintf(stderr, "qvshots: %s\n", qPrintable(problem));
    failures_.append(problem);
}
