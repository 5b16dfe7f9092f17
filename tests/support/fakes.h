#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "base/platform/platform.h"
#include "base/platform/realplatform.h"
#include "mainwindow/mainframe.h"

// A tick clock that tests move by hand. Every pass of a message-processing wait handles the
// pending events without blocking and then moves the clock on by one step, so a 30-second
// wait finishes at once. Actions can be scheduled at a tick. The wall clock is the real one
// until a test sets it; from then on it moves with the ticks. Like the real counter, the ticks
// wrap at 2^32; actions keep their distance across the wrap.
class FakeClock : public TickClock {
  public:
    explicit FakeClock(quint32 start = 1000000, quint32 step = 100) : now_(start), step_(step) {}

    quint32 Ticks() override { return now_; }
    void ProcessEvents(int maxWaitMs) override;
    void CallAt(quint32 tick, QObject* context, std::function<void()> action) override;
    QDateTime NowUtc() override;

    void Advance(quint32 ms);
    // Runs action once the clock reaches tick; After counts from now.
    void At(quint32 tick, std::function<void()> action);
    void After(quint32 ms, std::function<void()> action) { At(now_ + ms, std::move(action)); }
    quint32 Now() const { return now_; }
    // The wall-clock time at the present tick.
    void SetNowUtc(const QDateTime& utc);

  private:
    void RunDueActions();

    quint32 now_;
    quint32 step_;
    qint64 moved_ = 0;  // milliseconds moved since creation, which never wrap
    std::multimap<qint64, std::function<void()>> actions_;
    QDateTime wallAtSet_;
    quint32 tickAtSet_ = 0;
};

// The real tick clock with a wall clock set by the test, moving on in real time: for tests of
// date and time handling that also need real sockets.
class ShiftedWallClock : public TickClock {
  public:
    quint32 Ticks() override { return real_.Ticks(); }
    void ProcessEvents(int maxWaitMs) override { real_.ProcessEvents(maxWaitMs); }
    void CallAt(quint32 tick, QObject* context, std::function<void()> action) override {
        real_.CallAt(tick, context, std::move(action));
    }
    QDateTime NowUtc() override;

    void SetNowUtc(const QDateTime& utc);

  private:
    RealTickClock real_;
    QDateTime wallAtSet_;
    quint32 tickAtSet_ = 0;
};

// Records every box and answers from a queue (Yes for questions, OK otherwise, when empty).
class RecordingMessageBoxes : public MessageBoxes {
  public:
    struct Shown {
        MessageKind kind;
        QString text;
        MessageButtons buttons;
    };

    MessageAnswer Show(MessageKind kind, const QString& text, MessageButtons buttons) override;

    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<Shown>& Boxes() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); }
    // Runs while a box is "open", as if the user were looking at it.
    std::function<void(const Shown&)> onShow;

  private:
    std::vector<Shown> shown_;
    std::deque<MessageAnswer> answers_;
};

class RecordingShell : public Shell {
  public:
    bool Open(const QString& target) override {
        opened.append(target);
        return opens;
    }
    QStringList opened;
    bool opens = true;  // whether a handler could be started
};

class FixedSystemInfo : public SystemInfo {
  public:
    QString ComputerName() override { return QStringLiteral("TESTHOST"); }
    QString UserName() override { return QStringLiteral("trader"); }
    QString RegisteredOwner() override { return QStringLiteral("A Trader"); }
    QString RegisteredOrganization() override { return QStringLiteral("Trading Desk"); }
    std::optional<VolumeInfo> Volume(const QString&) override { return volume; }
    bool IsOnline() override { return online; }

    std::optional<VolumeInfo> volume =
        VolumeInfo{QStringLiteral("DATA"), 0x0A1BC2D3u, QStringLiteral("ext4")};
    bool online = true;
};

class CountingBeeper : public Beeper {
  public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// Answers folder questions from a queue (cancelled, an empty answer, when the queue is empty)
// and records what was asked.
class ScriptedFolderPicker : public FolderPicker {
  public:
    struct Asked {
        QString caption;
        QString start;
    };
    QString Pick(const QString& caption, const QString& start) override {
        asked.push_back({caption, start});
        if (answers.empty()) {
            return {};
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    std::vector<Asked> asked;
};

// Records the feed indicators and status texts the engine and interfaces set, by data source.
class RecordingMainFrame : public TQVMainFrame {
  public:
    void SetFeedState(TQVDataSource source, FeedState state) override {
        states[source].push_back(state);
    }
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void SetLoginVisible(TQVDataSource source, bool visible) override {
        loginVisible[source] = visible;
    }
    void ReloadCharts(TQVDataSource source) override {
        reloaded.push_back(source);
        if (onReload) {
            onReload(source);
        }
    }

    std::vector<FeedState> states[kDataSourceCount];
    QStringList statusTexts;
    bool loginVisible[kDataSourceCount] = {};
    std::vector<TQVDataSource> reloaded;
    // Reloads the charts, as the main window would.
    std::function<void(TQVDataSource)> onReload;
};

// Installs the fake services for the lifetime of the object (the real data folder stays: it
// follows XDG_DATA_HOME, see TempDataHome).
class ScopedFakePlatform {
  public:
    ScopedFakePlatform();
    ~ScopedFakePlatform();
    ScopedFakePlatform(const ScopedFakePlatform&) = delete;
    ScopedFakePlatform& operator=(const ScopedFakePlatform&) = delete;

    FakeClock clock;
    RecordingMessageBoxes boxes;
    RecordingShell shell;
    FixedSystemInfo info;
    CountingBeeper beeper;
    ScriptedFolderPicker picker;
};
