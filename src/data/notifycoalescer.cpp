#include "data/notifycoalescer.h"

#include <QPointer>

#include <utility>

#include "base/platform/platform.h"

TQVNotifyCoalescer::TQVNotifyCoalescer(quint32 rtdMs, Tell tell, QObject* owner)
    : QObject(owner), rtd_(rtdMs), tell_(std::move(tell)) {}

void TQVNotifyCoalescer::Changed(int handle) {
    const quint32 now = Platform::Clock().Ticks();
    const auto [found, first] = handles_.try_emplace(handle);
    HandleState& state = found->second;
    if (state.waitingFor != 0) {
        return;  // the trailing telling reads the bars as they are then
    }
    // Measured as elapsed time, so that the wrap of the tick counter does no harm.
    if (first || now - state.lastTold >= rtd_) {
        TellNow(handle, state);
    } else {
        Schedule(handle, state);
    }
}

void TQVNotifyCoalescer::Forget(int handle) {
    handles_.erase(handle);
}

bool TQVNotifyCoalescer::Waiting(int handle) const {
    const auto found = handles_.find(handle);
    return found != handles_.end() && found->second.waitingFor != 0;
}

void TQVNotifyCoalescer::TellNow(int handle, HandleState& state) {
    // Set before the telling, because the data source may process events and the changes
    // arriving meanwhile must wait; and again once it is over, so that RTD separates the end of
    // one telling from the start of the next, however long the telling took.
    state.lastTold = Platform::Clock().Ticks();
    state.waitingFor = 0;
    const QPointer<TQVNotifyCoalescer> self(this);
    tell_(handle);
    if (!self) {
        return;  // the telling freed the interface, and this with it
    }
    const auto found = handles_.find(handle);
    if (found != handles_.end()) {
        found->second.lastTold = Platform::Clock().Ticks();
    }
}

void TQVNotifyCoalescer::Schedule(int handle, HandleState& state) {
    const quint64 token = ++lastToken_;
    state.waitingFor = token;
    Platform::Clock().CallAt(state.lastTold + rtd_, this,
                             [this, handle, token] { Trailing(handle, token); });
}

void TQVNotifyCoalescer::Trailing(int handle, quint64 token) {
    const auto found = handles_.find(handle);
    if (found == handles_.end() || found->second.waitingFor != token) {
        return;
    }
    HandleState& state = found->second;
    if (Platform::Clock().Ticks() - state.lastTold < rtd_) {
        Schedule(handle, state);  // a timer that ran early: rtd is never cut short
        return;
    }
    TellNow(handle, state);
}
