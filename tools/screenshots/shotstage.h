#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

#include "base/platform/realplatform.h"

class QAction;
class QWidget;

// The real tick clock with the wall clock stopped at one moment, so that every time the
// program shows or logs is the same on every run.
class StoppedWallClock : public RealTickClock {
  public:
    explicit StoppedWallClock(QDateTime utc) : utc_(std::move(utc)) {}
    QDateTime NowUtc() override { return utc_; }

  private:
    QDateTime utc_;
};

// The facts of a demonstration machine, in place of this one's (the support log shows them).
class DemoSystemInfo : public SystemInfo {
  public:
    QString ComputerName() override { return QStringLiteral("TRADING-DESK"); }
    QString UserName() override { return QStringLiteral("trader"); }
    QString RegisteredOwner() override { return QStringLiteral("trader"); }
    QString RegisteredOrganization() override { return {}; }
    std::optional<VolumeInfo> Volume(const QString&) override {
        return VolumeInfo{QStringLiteral("DATA"), 0x2026C0DEu, QStringLiteral("ext4")};
    }
    bool IsOnline() override { return true; }
};

// Message boxes that never wait for a user: each message is written to standard error and
// kept, and counts as a failure of the run unless it was expected.
class ReportingBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind kind, const QString& text, MessageButtons buttons) override;
    const QStringList& Messages() const { return messages_; }

  private:
    QStringList messages_;
};

// What the scenes do to the program and how they save what it shows.
class ShotStage {
  public:
    explicit ShotStage(QString folder) : folder_(std::move(folder)) {}

    // Serves events until done holds; false, with a note of what was awaited, after timeoutMs.
    bool Await(const QString& what, const std::function<bool()>& done, int timeoutMs = 30000);
    // Serves events for ms milliseconds: timers that coalesce redraws and layouts run out.
    static void Settle(int ms = 600);
    // Saves what widget shows as <name>.png in the folder, once quiet holds (when set); only
    // the part in area when one is given.
    bool Save(QWidget& widget, const QString& name, const QRect& area = {});
    // Saves what widget shows now, serving no event.
    bool SaveAsIs(QWidget& widget, const QString& name, const QRect& area = {});
    void SetQuiet(std::function<bool()> quiet) { quiet_ = std::move(quiet); }
    bool Quiet() const { return !quiet_ || quiet_(); }
    // The first action below root whose caption is text; nullptr (and a failure) when none.
    QAction* Action(const QWidget& root, const QString& text);
    // Runs what happens while a modal window is open: then, once the window is up, and closes
    // it afterwards; open opens the window and returns when it has closed.
    bool WhileModal(const QString& what, const std::function<void()>& open,
                    const std::function<void(QWidget&)>& then);

    void Fail(const QString& problem);
    bool Failed() const { return !failures_.isEmpty(); }
    const QStringList& Saved() const { return saved_; }

  private:
    QString folder_;
    std::function<bool()> quiet_;
    QStringList saved_;
    QStringList failures_;
};
