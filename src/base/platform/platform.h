#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The operating-system services the program uses, each behind a small interface so that
// tests can drive long waits and modal boxes instantly. `Platform` hands out the installed
// implementation of each service; the real ones are installed until a test replaces them.

class TickClock {
  public:
    virtual ~TickClock() = default;
    // Milliseconds since a fixed start (system boot for the real clock); wraps at 2^32.
    virtual quint32 Ticks() = 0;
    // Processes pending window messages, waiting at most maxWaitMs for one to arrive.
    virtual void ProcessEvents(int maxWaitMs) = 0;
    // Runs action from the event loop once the clock reaches tick, unless context is gone by
    // then. Replaces a timer that would otherwise poll the clock.
    virtual void CallAt(quint32 tick, QObject* context, std::function<void()> action) = 0;
    // The wall-clock time now, in UTC.
    virtual QDateTime NowUtc() { return QDateTime::currentDateTimeUtc(); }
};

enum class MessageKind { Information, Warning, Error, Confirmation, Plain };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button the user chose.
    virtual MessageAnswer Show(MessageKind kind, const QString& text,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

class Shell {
  public:
    virtual ~Shell() = default;
    // Opens a web link or "mailto:" link with the desktop's default handler.
    virtual bool Open(const QString& target) = 0;
};

struct VolumeInfo {
    QString name;
    quint32 serial = 0;
    QString fileSystem;
};

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    virtual QString ComputerName() = 0;
    virtual QString UserName() = 0;
    virtual QString RegisteredOwner() = 0;
    virtual QString RegisteredOrganization() = 0;
    // Facts of the filesystem holding path; nothing when they cannot be read.
    virtual std::optional<VolumeInfo> Volume(const QString& path) = 0;
    virtual bool IsOnline() = 0;
};

class Beeper {
  public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

class DataFolder {
  public:
    virtual ~DataFolder() = default;
    // The per-user application-data folder (the XDG data home).
    virtual QString UserDataHome() = 0;
};

class FolderPicker {
  public:
    virtual ~FolderPicker() = default;
    // Asks the user to choose an existing folder, starting at start; empty when cancelled.
    virtual QString Pick(const QString& caption, const QString& start) = 0;
};

class Platform {
  public:
    static TickClock& Clock();
    static MessageBoxes& Boxes();
    static Shell& ShellOpen();
    static SystemInfo& Info();
    static Beeper& Beep();
    static DataFolder& Folder();
    static FolderPicker& Picker();

    // Replace one service; nullptr puts the real implementation back. The caller keeps
    // ownership and must restore the service before destroying its object.
    static void Install(TickClock* clock);
    static void Install(MessageBoxes* boxes);
    static void Install(Shell* shell);
    static void Install(SystemInfo* info);
    static void Install(Beeper* beeper);
    static void Install(DataFolder* folder);
    static void Install(FolderPicker* picker);
};

// Processes window messages until done() holds or timeoutMs have passed on the tick clock.
// done() is tested before every pass, so a condition that already holds returns at once.
// Returns whether done() held.
bool PumpUntil(const std::function<bool()>& done, quint32 timeoutMs);
