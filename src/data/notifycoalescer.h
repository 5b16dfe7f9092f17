#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <map>

// Limits how often the series data source of a handle is told that its bars changed, never what
// reaches the bars: the interface applies every change, and only the telling is coalesced. A
// change is told at once when the handle's last telling ended at least rtd ms before; otherwise
// it waits, with every change after it, for one trailing telling rtd ms after that end. So a
// handle is told at most once per rtd ms, and its newest change reaches it within rtd ms of its
// arrival (or of the end of a telling in progress then). An rtd of 0 tells every change at once.
// Times are the platform clock's.
class TQVNotifyCoalescer : public QObject {
  public:
    using Tell = std::function<void(int handle)>;

    TQVNotifyCoalescer(quint32 rtdMs, Tell tell, QObject* owner = nullptr);

    // The handle's bars changed.
    void Changed(int handle);
    // The handle was released: a telling still waiting for it is dropped.
    void Forget(int handle);
    // A change of the handle waits for its trailing telling.
    bool Waiting(int handle) const;

  private:
    struct HandleState {
        quint32 lastTold = 0;
        // The trailing telling that is due, named so that an earlier one left scheduled for a
        // forgotten handle of the same number does nothing.
        quint64 waitingFor = 0;
    };

    void TellNow(int handle, HandleState& state);
    void Schedule(int handle, HandleState& state);
    void Trailing(int handle, quint64 token);

    quint32 rtd_;
    Tell tell_;
    std::map<int, HandleState> handles_;
    quint64 lastToken_ = 0;
};
