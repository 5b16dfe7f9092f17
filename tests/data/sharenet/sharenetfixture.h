#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "app/engine.h"
#include "barvalues.h"
#include "data/interfacedata.h"
#include "data/sharenet/interfacesnet.h"
#include "fakes.h"
#include "loopbacksimulator.h"
#include "recordinglistener.h"
#include "scopedtimezone.h"
#include "tempdatahome.h"

// The real client against the simulator on loopback: a fresh data home whose vendor file points
// the feed and the web server at the simulator, a real engine on the real clock (socket timing
// is real), recorded message boxes and feed states. The process runs in South African time
// unless a test says otherwise, so that the simulator's times read as local times.
class SharenetTest : public ::testing::Test {
  protected:
    SharenetTest();
    ~SharenetTest() override;

    // Test options: ephemeral ports, no price stream, pings only when a test asks for them.
    static qvsim::SimOptions Options();
    // Starts the simulator and the engine; fallbackHost is the vendor's first feed host.
    void Start(const qvsim::SimOptions& options = Options(),
               const QString& fallbackHost = QStringLiteral("127.0.0.1"));
    // Creates the interface and waits until it is entitled (or gives up after five seconds).
    TQVInterfaceSNet& Connect();
    // Starts the engine from a settings file as the program writes it, with the line feed
    // switched on (and RTD changed when rtd is not negative); the engine creates the interface
    // and waits for its entitlement. Nullptr when it did not get it.
    TQVInterfaceSNet* ConnectFromSettings(int rtd = -1);

    qvsim::MarketSimulator& Sim() { return sim_->Sim(); }
    TQVEngine& Engine() { return *engine_; }
    TQVInterfaceSNet& Interface() { return *interface_; }

    // Processes events until done() holds or ms milliseconds have passed.
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000);
    static void Wait(int ms);
    // The descriptions of the log entries with that title, oldest first.
    QStringList Logged(const QString& title) const;
    // Lines the simulator received that start with prefix.
    QStringList Received(const QString& prefix) const;
    // SAST minutes of today's date at the given time.
    static qint64 TodayAt(int hour, int minute);
    // The six values of a bar of the market model, dated as the client dates South African time.
    static BarValues ModelBar(const market::Bar& bar);
    // A price message as the service sends it.
    static QByteArray PriceLine(const char* market, const char* symbol, const char* price,
                                const char* volume, const QString& time,
                                const QByteArray& padding = {});

    ScopedTimeZone zone_{"Africa/Johannesburg"};
    TempDataHome home_;
    RecordingMessageBoxes boxes_;
    FixedSystemInfo info_;
    RecordingMainFrame frame_;
    std::unique_ptr<LoopbackSimulator> sim_;
    std::unique_ptr<TQVEngine> engine_;
    QPointer<TQVInterfaceSNet> interface_;
};
