#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <vector>

#include "data/esignal/interfaceesignal.h"
#include "dataapp/simhooks.h"
#include "enginefixture.h"
#include "recordinglistener.h"

struct TappedLogEntry {
    QString title;
    QString text;
    int level;
};

// An engine with the fake platform, a stand-in data application whose market stands still at
// noon on a Wednesday and streams only on demand, and a tap on the interface's log entries.
class ESignalTest : public EngineTest {
  protected:
    ESignalTest() : options_(TestOptions()) {
        // The application identifier comes from the vendor configuration.
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                       "[eSignal]\nApplicationId=5F1C8A2E9B7D4036A1E2C3B4D5F60718\n");
        CreateEngine();
    }
    ~ESignalTest() override { delete interface_.data(); }

    static QDateTime MarketStart() { return QDateTime(QDate(2024, 3, 13), QTime(12, 7, 20)); }

    TQVSimHooksOptions TestOptions() {
        TQVSimHooksOptions options;
        options.entitlementDelayMs = 200;
        options.historyDelayMs = 150;
        options.liveIntervalMs = 0;
        options.marketTime = [this] { return marketTime_; };
        options.recordCalls = true;
        return options;
    }

    // Reads the user settings with the given RTD (and no data feed switched on).
    void LoadSettingsWithRtd(int rtd) {
        WriteFileBytes(Engine().SettingsFileName(),
                       QStringLiteral(R"(<QVUserSettings><Defaults RTD="%1" DataSource="4"/>)"
                                      R"(</QVUserSettings>)")
                           .arg(rtd)
                           .toUtf8());
        Engine().InitUserSettings();
        ASSERT_EQ(Engine().RTDValue(), rtd);
    }

    // The engine's services, with every log entry of any level also kept in tapped_ before it
    // goes to the engine's log (which keeps only level 1).
    TQVESignalServices Services() {
        TQVESignalServices services = Engine().ESignalServices();
        services.feed.log = [this, log = services.feed.log](const QString& title,
                                                            const QString& text, int level) {
            tapped_.push_back({title, text, level});
            if (onTapped_) {
                onTapped_(tapped_.back());
            }
            log(title, text, level);
        };
        return services;
    }
    TQVInterfaceESignal& Create() {
        interface_ = new TQVInterfaceESignal(Services(), &Engine());
        return *interface_;
    }
    // Creates the interface and waits for its entitlement.
    TQVInterfaceESignal& CreateEntitled() {
        TQVInterfaceESignal& created = Create();
        EXPECT_TRUE(Pump([&created] { return created.IsEntitled(); }));
        return created;
    }
    TQVSimHooks& Hooks() { return *TQVSimHooks::Of(interface_.data()); }

    static bool Pump(const std::function<bool()>& done) { return PumpUntil(done, 10000); }

    // Requests a history and waits until the stand-in has delivered it.
    int RequestReady(const QString& symbol, TQVInterval interval, int bars,
                     RecordingListener& listener) {
        const int handle = interface_->RequestHistory(QString(), symbol, interval, bars);
        interface_->AttachDataSource(handle, &listener);
        EXPECT_TRUE(Pump([&listener] { return !listener.received.empty(); }));
        return handle;
    }

    bool Tapped(const QString& title, const QString& text, int level) const {
        for (const TappedLogEntry& entry : tapped_) {
            if (entry.title == title && entry.text == text && entry.level == level) {
                return true;
            }
        }
        return false;
    }
    // Level-1 entries as the engine's log kept them: "title|description".
    QStringList Logged() {
        QStringList lines;
        for (const TQVLogEntry& entry : Engine().LogFile().Entries()) {
            lines.append(entry.title.trimmed() + QLatin1Char('|') + entry.description.mid(1));
        }
        return lines;
    }
    TQVScopedSimHooksOptions options_;
    QDateTime marketTime_ = MarketStart();
    QPointer<TQVInterfaceESignal> interface_;
    std::vector<TappedLogEntry> tapped_;
    std::function<void(const TappedLogEntry&)> onTapped_;
};
