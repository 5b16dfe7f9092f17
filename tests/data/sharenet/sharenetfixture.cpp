/*
 * Sets up and tears down the fixture declared in the header. The constructor installs the
 * recording message boxes and fixed system info into Platform. Start then builds the simulator,
 * writes the vendor file and makes an engine with the test credentials. Connect or
 * ConnectFromSettings come after Start, because both use the engine. The destructor releases these
 * objects in reverse order.
 */
#include "sharenetfixture.h"

#include <QDateTime>

#include "app/usersettings.h"
#include "base/platform/platform.h"
#include "data/sharenet/snfeedtime.h"

SharenetTest::SharenetTest() {
    Platform::Install(&boxes_);
    Platform::Install(&info_);
}

// The interface goes before the engine and the engine before the simulator. The platform hooks are
// removed last, after everything that was built while they were installed.
SharenetTest::~SharenetTest() {
    delete interface_;
    engine_.reset();
    sim_.reset();
    Platform::Install(static_cast<MessageBoxes*>(nullptr));
    Platform::Install(static_cast<SystemInfo*>(nullptr));
}

qvsim::SimOptions SharenetTest::Options() {
    qvsim::SimOptions options = LoopbackSimulator::QuietOptions();
    options.historyEndMinute = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
    return options;
}

// A failed ASSERT here returns from Start only, not from the test. The vendor file is written
// before the engine exists, so the engine is created with the simulator's addresses already on
// disk.
void SharenetTest::Start(const qvsim::SimOptions& options, const QString& fallbackHost) {
    sim_ = std::make_unique<LoopbackSimulator>(options);
    ASSERT_TRUE(sim_->Started()) << sim_->Error().toStdString();
    WriteFileBytes(home_.DataPath() + QStringLiteral("/vendor.ini"),
                   sim_->VendorLines(fallbackHost).toUtf8());
    engine_ = std::make_unique<TQVEngine>();
    engine_->SetMainFrame(&frame_);
    engine_->SetSNUsername(QStringLiteral("trader"));
    engine_->SetSNPassword(QStringLiteral("s3cret"));
}

TQVInterfaceSNet& SharenetTest::Connect() {
    interface_ = new TQVInterfaceSNet(engine_->SharenetServices(), engine_.get());
    WaitFor([this] { return interface_->IsEntitled(); });
    return *interface_;
}

// A negative rtd leaves the default RTD alone. The result is null when the save fails, when the
// engine made no line-feed interface, or when that interface is not entitled.
TQVInterfaceSNet* SharenetTest::ConnectFromSettings(int rtd) {
    TQVUserSettings settings;
    settings.BuildDefaults();
    settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Username"), QStringLiteral("trader"),
                            false);
    settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("s3cret"), true);
    settings.WriteSourceInt(qvdsSNFeed, QStringLiteral("Enabled"), 1);
    if (rtd >= 0) {
        settings.WriteInt(QStringLiteral("Defaults"), QStringLiteral("RTD"), rtd);
    }
    if (!settings.Save(engine_->SettingsFileName())) {
        return nullptr;
    }
    engine_->InitUserSettings();
    interface_ = qobject_cast<TQVInterfaceSNet*>(engine_->SNInterface());
    return interface_ && interface_->IsEntitled() ? interface_.data() : nullptr;
}

bool SharenetTest::WaitFor(const std::function<bool()>& done, int ms) {
    return PumpUntil(done, static_cast<quint32>(ms));
}

// The predicate never holds, so events are pumped for the full ms.
void SharenetTest::Wait(int ms) {
    PumpUntil([] { return false; }, static_cast<quint32>(ms));
}

// Both the title and the descriptions are trimmed, so padded log columns still match.
QStringList SharenetTest::Logged(const QString& title) const {
    QStringList descriptions;
    for (const TQVLogEntry& entry : engine_->LogFile().Entries()) {
        if (entry.title.trimmed() == title) {
            descriptions.append(entry.description.trimmed());
        }
    }
    return descriptions;
}

QStringList SharenetTest::Received(const QString& prefix) const {
    QStringList lines;
    for (const QString& line : sim_->Sim().Feed().ReceivedLines()) {
        if (line.startsWith(prefix)) {
            lines.append(line);
        }
    }
    return lines;
}

qint64 SharenetTest::TodayAt(int hour, int minute) {
    const QDate today = SouthAfricanToday();
    return market::SastMinuteFromCivil(today.year(), today.month(), today.day(), hour, minute);
}

BarValues SharenetTest::ModelBar(const market::Bar& bar) {
    const market::CivilTime t = market::CivilFromSastMinute(bar.startMinute);
    return {EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, 0),
            bar.open,
            bar.high,
            bar.low,
            bar.close,
            bar.volume};
}

// Fields split on commas: 2 is the symbol, 3 the price, 6 the volume and 12 the time. The padding
// is appended inside field 11, so a longer line leaves those indices where they are.
QByteArray SharenetTest::PriceLine(const char* market, const char* symbol, const char* price,
                                   const char* volume, const QString& time,
                                   const QByteArray& padding) {
    return QByteArray("RGP,") + market + ',' + symbol + ',' + price + ",b,o," + volume +
           ",t,p,0,0,c" + padding + ',' + time.toLatin1() + ",seq";
}
