/*
 * Implements the fake platform services and the scoped installer. FakeClock keeps pending actions
 * in a multimap keyed by total milliseconds moved, a count that does not wrap, and runs the due
 * ones whenever it moves or gains an action. ShiftedWallClock derives wall time from the real tick
 * counter. RecordingMessageBoxes records each box before answering it. ScopedFakePlatform installs
 * every fake on construction and installs a null for each service type on destruction, so the
 * fakes must outlive any code that calls the platform.
 */
#include "fakes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

// Events are handled once, then the clock moves by maxWaitMs clamped into 1..step_: with step 100,
// a 30000 ms wait moves 100 and a 0 ms wait still moves 1, so a waiting loop always progresses.
void FakeClock::ProcessEvents(int maxWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Advance(static_cast<quint32>(qBound(1, maxWaitMs, static_cast<int>(step_))));
}

void FakeClock::CallAt(quint32 tick, QObject* context, std::function<void()> action) {
    // Run from the event loop, as the real clock's timer would.
    At(tick, [guard = QPointer<QObject>(context), action = std::move(action)] {
        // A destroyed context leaves the QPointer null and nothing is posted; otherwise the
        // zero-delay single shot runs the action on a later event pass, not inside Advance.
        if (guard) {
            QTimer::singleShot(0, guard.data(), action);
        }
    });
}

// now_ - tickAtSet_ is unsigned 32-bit subtraction, so the elapsed time stays correct across one
// wrap of the counter.
QDateTime FakeClock::NowUtc() {
    return wallAtSet_.isValid() ? wallAtSet_.addMSecs(now_ - tickAtSet_)
                                : QDateTime::currentDateTimeUtc();
}

void FakeClock::SetNowUtc(const QDateTime& utc) {
    wallAtSet_ = utc.toUTC();
    tickAtSet_ = now_;
}

QDateTime ShiftedWallClock::NowUtc() {
    return wallAtSet_.isValid() ? wallAtSet_.addMSecs(Ticks() - tickAtSet_)
                                : QDateTime::currentDateTimeUtc();
}

void ShiftedWallClock::SetNowUtc(const QDateTime& utc) {
    wallAtSet_ = utc.toUTC();
    tickAtSet_ = Ticks();
}

void FakeClock::Advance(quint32 ms) {
    now_ += ms;
    moved_ += ms;
    RunDueActions();
}

void FakeClock::At(quint32 tick, std::function<void()> action) {
    // A tick up to 2^31 ms behind the clock is due now; the difference survives the wrap.
    actions_.emplace(moved_ + static_cast<qint32>(tick - now_), std::move(action));
    // A tick at or behind the clock runs at once; for example, with now_ 4294967000 and tick 200
    // past the wrap, the distance is 496 and the key is moved_ + 496.
    RunDueActions();
}

void FakeClock::RunDueActions() {
    // Keys run in ascending order, and equal keys in insertion order. Each action is moved out and
    // erased before it is called, so one that schedules or advances the clock re-enters here on a
    // consistent map.
    while (!actions_.empty() && actions_.begin()->first <= moved_) {
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

MessageAnswer RecordingMessageBoxes::Show(MessageKind kind, const QString& text,
                                          MessageButtons buttons) {
    shown_.push_back({kind, text, buttons});
    // onShow runs after the box is recorded and before an answer is chosen, so it can queue the
    // answer this very box returns.
    if (onShow) {
        onShow(shown_.back());
    }
    if (!answers_.empty()) {
        const MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
               ? MessageAnswer::Yes
               : MessageAnswer::Ok;
}

QStringList RecordingMessageBoxes::Texts() const {
    QStringList texts;
    for (const Shown& box : shown_) {
        texts.append(box.text);
    }
    return texts;
}

ScopedFakePlatform::ScopedFakePlatform() {
    Platform::Install(&clock);
    Platform::Install(&boxes);
    Platform::Install(&shell);
    Platform::Install(&info);
    Platform::Install(&beeper);
    Platform::Install(&picker);
}

ScopedFakePlatform::~ScopedFakePlatform() {
    // The casts pick the Install overload for each service type.
    Platform::Install(static_cast<TickClock*>(nullptr));
    Platform::Install(static_cast<MessageBoxes*>(nullptr));
    Platform::Install(static_cast<Shell*>(nullptr));
    Platform::Install(static_cast<SystemInfo*>(nullptr));
    Platform::Install(static_cast<Beeper*>(nullptr));
    Platform::Install(static_cast<FolderPicker*>(nullptr));
}
