/*
 * Declares the Linux implementations of the platform services; each overrides only the pure
 * methods of its interface, so the base NowUtc is inherited unchanged.
 */
#pragma once

#include "base/platform/platform.h"

// The implementations the program uses outside tests.

class RealTickClock : public TickClock {
  public:
    quint32 Ticks() override;
    void ProcessEvents(int maxWaitMs) override;
    void CallAt(quint32 tick, QObject* context, std::function<void()> action) override;
};

class RealMessageBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind kind, const QString& text, MessageButtons buttons) override;
};

class RealShell : public Shell {
  public:
    bool Open(const QString& target) override;
};

class RealSystemInfo : public SystemInfo {
  public:
    QString ComputerName() override;
    QString UserName() override;
    QString RegisteredOwner() override;
    QString RegisteredOrganization() override;
    // Gives nullopt when either the path's storage or its statvfs facts cannot be read.
    std::optional<VolumeInfo> Volume(const QString& path) override;
    bool IsOnline() override;
};

class RealBeeper : public Beeper {
  public:
    void Beep() override;
};

class RealDataFolder : public DataFolder {
  public:
    QString UserDataHome() override;
};

class RealFolderPicker : public FolderPicker {
  public:
    QString Pick(const QString& caption, const QString& start) override;
};
