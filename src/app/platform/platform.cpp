/*
 * Gives each platform service a real implementation and lets tests install a replacement, which
 * Get prefers while it is set. Installing null goes back to the real one. Each slot is a
 * function-local static, built on first use. PumpUntil polls a condition while processing events
 * on whichever clock is current.
 */
#include "app/platform/platform.h"

#include "app/platform/realplatform.h"

namespace {

template <typename Service, typename Real>
struct Slot {
    Real real;
    Service* installed = nullptr;
    // The installed object is not owned here and must stay alive for as long as it is installed.
    Service& Get() { return installed ? *installed : real; }
};

Slot<TickClock, RealTickClock>& ClockSlot() {
    static Slot<TickClock, RealTickClock> slot;
    return slot;
}
Slot<MessageBoxes, RealMessageBoxes>& BoxesSlot() {
    static Slot<MessageBoxes, RealMessageBoxes> slot;
    return slot;
}
Slot<Shell, RealShell>& ShellSlot() {
    static Slot<Shell, RealShell> slot;
    return slot;
}
Slot<SystemInfo, RealSystemInfo>& InfoSlot() {
    static Slot<SystemInfo, RealSystemInfo> slot;
    return slot;
}
Slot<Beeper, RealBeeper>& BeeperSlot() {
    static Slot<Beeper, RealBeeper> slot;
    return slot;
}
Slot<DataFolder, RealDataFolder>& FolderSlot() {
    static Slot<DataFolder, RealDataFolder> slot;
    return slot;
}

}  // namespace

TickClock& Platform::Clock() {
    return ClockSlot().Get();
}
MessageBoxes& Platform::Boxes() {
    return BoxesSlot().Get();
}
Shell& Platform::ShellOpen() {
    return ShellSlot().Get();
}
SystemInfo& Platform::Info() {
    return InfoSlot().Get();
}
Beeper& Platform::Beep() {
    return BeeperSlot().Get();
}
DataFolder& Platform::Folder() {
    return FolderSlot().Get();
}

void Platform::Install(TickClock* clock) {
    ClockSlot().installed = clock;
}
void Platform::Install(MessageBoxes* boxes) {
    BoxesSlot().installed = boxes;
}
void Platform::Install(Shell* shell) {
    ShellSlot().installed = shell;
}
void Platform::Install(SystemInfo* info) {
    InfoSlot().installed = info;
}
void Platform::Install(Beeper* beeper) {
    BeeperSlot().installed = beeper;
}
void Platform::Install(DataFolder* folder) {
    FolderSlot().installed = folder;
}

bool PumpUntil(const std::function<bool()>& done, quint32 timeoutMs) {
    // Bounded passes keep the loop responsive to a done() that no event announces.
    constexpr quint32 kLongestPass = 50;
    TickClock& clock = Platform::Clock();
    const quint32 start = clock.Ticks();
    for (;;) {
        // Checked before any waiting, so a condition that is already true returns at once, even
        // with a zero timeout.
        if (done()) {
            return true;
        }
        // Unsigned subtraction gives the right elapsed time even when the tick count wraps around.
        const quint32 elapsed = clock.Ticks() - start;
        if (elapsed >= timeoutMs) {
            return false;
        }
        // Each pass waits at most 50 ms or the time left, so a 120 ms timeout gives passes of up
        // to 50, 50 and 20 ms.
        clock.ProcessEvents(static_cast<int>(qMin(timeoutMs - elapsed, kLongestPass)));
    }
}
