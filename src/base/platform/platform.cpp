/*
 * Gives each platform service a process-wide slot that returns an installed replacement when one
 * is set and the real implementation otherwise. Install only swaps the pointer, and installing
 * null returns to the real implementation. The caller keeps ownership and must keep the
 * replacement alive while it is installed. PumpUntil polls a condition while processing events
 * through the clock service.
 */
#include "base/platform/platform.h"

#include "base/platform/realplatform.h"

namespace {

// One service: the installed implementation, or the real one when none is installed.
template <typename Service, typename Real>
struct Slot {
    Real real;
    Service* installed = nullptr;
    Service& Get() { return installed ? *installed : real; }
};

// A function-local static, so each slot, with its real implementation, is built on first use.
template <typename Service, typename Real>
Slot<Service, Real>& SlotOf() {
    static Slot<Service, Real> slot;
    return slot;
}

}  // namespace

TickClock& Platform::Clock() {
    return SlotOf<TickClock, RealTickClock>().Get();
}
MessageBoxes& Platform::Boxes() {
    return SlotOf<MessageBoxes, RealMessageBoxes>().Get();
}
Shell& Platform::ShellOpen() {
    return SlotOf<Shell, RealShell>().Get();
}
SystemInfo& Platform::Info() {
    return SlotOf<SystemInfo, RealSystemInfo>().Get();
}
Beeper& Platform::Beep() {
    return SlotOf<Beeper, RealBeeper>().Get();
}
DataFolder& Platform::Folder() {
    return SlotOf<DataFolder, RealDataFolder>().Get();
}
FolderPicker& Platform::Picker() {
    return SlotOf<FolderPicker, RealFolderPicker>().Get();
}

void Platform::Install(TickClock* clock) {
    SlotOf<TickClock, RealTickClock>().installed = clock;
}
void Platform::Install(MessageBoxes* boxes) {
    SlotOf<MessageBoxes, RealMessageBoxes>().installed = boxes;
}
void Platform::Install(Shell* shell) {
    SlotOf<Shell, RealShell>().installed = shell;
}
void Platform::Install(SystemInfo* info) {
    SlotOf<SystemInfo, RealSystemInfo>().installed = info;
}
void Platform::Install(Beeper* beeper) {
    SlotOf<Beeper, RealBeeper>().installed = beeper;
}
void Platform::Install(DataFolder* folder) {
    SlotOf<DataFolder, RealDataFolder>().installed = folder;
}
void Platform::Install(FolderPicker* picker) {
    SlotOf<FolderPicker, RealFolderPicker>().installed = picker;
}

// Checks done() before any waiting, so an already-true condition returns true without pumping.
// Returns false once timeoutMs have passed.
bool PumpUntil(const std::function<bool()>& done, quint32 timeoutMs) {
    // Bounded passes keep the loop responsive to a done() that no event announces.
    constexpr quint32 kLongestPass = 50;
    TickClock& clock = Platform::Clock();
    const quint32 start = clock.Ticks();
    for (;;) {
        if (done()) {
            return true;
        }
        // Unsigned 32-bit subtraction keeps the elapsed time right even when the tick counter
        // wraps between the two readings.
        const quint32 elapsed = clock.Ticks() - start;
        if (elapsed >= timeoutMs) {
            return false;
        }
        // Each pass waits at most 50 ms or the time left, whichever is less. For example, with 120
        // ms left it waits 50; with 30 left it waits 30.
        clock.ProcessEvents(static_cast<int>(qMin(timeoutMs - elapsed, kLongestPass)));
    }
}
