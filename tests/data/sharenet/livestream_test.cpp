// A stream of live prices at the settings a new settings file holds (RTD 200 ms): three symbols
// at 20 prices a second each for 30 seconds, from the simulator over loopback. Every price
// reaches its bar, and each series data source is told at most once per RTD, the last price
// always included.

#include <QDateTime>

#include <algorithm>
#include <map>
#include <vector>

#include "base/platform/platform.h"
#include "chart/seriesdatasource.h"
#include "sharenetfixture.h"
#include "viewrecorder.h"

namespace {

// A series data source that notes when it is told, and the close it shows after each telling.
class TellingSource : public TQVSeriesDataSource {
  public:
    TellingSource() : TQVSeriesDataSource(kBars, {}) {
        price.Watch(Store().PriceView());
        volume.Watch(Store().VolumeView());
        line.Watch(Store().CloseView());
    }
    void BarsChanged(int handle) override {
        told.push_back(Platform::Clock().Ticks());
        TQVSeriesDataSource::BarsChanged(handle);
        toldClose.push_back(price.Count() == 0 ? 0 : price.Last().ohlc.Close);
    }

    static constexpr int kBars = 100;
    TQVViewRecorder price;
    TQVViewRecorder volume;
    TQVViewRecorder line;
    std::vector<quint32> told;
    std::vector<double> toldClose;
};

// One price message as the simulator sent it.
struct Sent {
    qint64 sastSecond;
    double price;
    double volume;
};

// The bar of one minute, joined from the prices sent in it.
BarValues JoinedBar(qint64 minute, const std::vector<Sent>& prices) {
    const market::CivilTime t = market::CivilFromSastMinute(minute);
    BarValues bar(EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, 0), 0, 0, 0, 0, 0);
    bool first = true;
    for (const Sent& sent : prices) {
        if (sent.sastSecond / 60 != minute) {
            continue;
        }
        if (first) {
            bar.open = bar.high = bar.low = sent.price;
            first = false;
        }
        bar.high = std::max(bar.high, sent.price);
        bar.low = std::min(bar.low, sent.price);
        bar.close = sent.price;
        bar.volume += sent.volume;
    }
    return bar;
}

using LiveStreamTest = SharenetTest;

TEST_F(LiveStreamTest, EveryPriceReachesItsBarAndEachChartIsToldAtMostOncePerRtd) {
    constexpr int kSymbols = 3;
    constexpr int kSeconds = 30;
    constexpr quint32 kRtd = 200;
    qvsim::SimOptions options = Options();
    options.rate = 20 * kSymbols;  // one session, shared round robin by its subscriptions
    options.streamSeconds = kSeconds;
    options.streamStartMs = 3000;  // once the histories are in and their prices are taken
    Start(options);

    // The settings the program writes itself, with the feed switched on.
    ASSERT_TRUE(ConnectFromSettings());
    ASSERT_EQ(Engine().RTDValue(), static_cast<int>(kRtd));

    // What the simulator sends, by symbol.
    std::map<QString, std::vector<Sent>> sent;
    QObject::connect(&Sim().Feed(), &qvsim::FeedServer::PriceSent, [&sent](const QByteArray& line) {
        const QList<QByteArray> fields = line.split(',');
        const QList<QByteArray> time = fields[12].split(':');
        // The line carries the time of day; its date is today's in South Africa.
        const qint64 now = market::SastSecondFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
        qint64 second =
            now / 86400 * 86400 + time[0].toInt() * 3600 + time[1].toInt() * 60 + time[2].toInt();
        if (second > now + 3600) {
            second -= 86400;  // sent just before midnight, read just after it
        }
        QString symbol = QString::fromLatin1(fields[2]);
        symbol.chop(2);  // ".X"
        sent[symbol].push_back({second, fields[3].toDouble(), fields[6].toDouble()});
    });

    const QString symbols[kSymbols] = {QStringLiteral("EURUSD"), QStringLiteral("GBPUSD"),
                                       QStringLiteral("USDJPY")};
    TellingSource sources[kSymbols];
    for (int i = 0; i < kSymbols; ++i) {
        sources[i].SetDataInterface(interface_);
        sources[i].SetSecuritySource(QStringLiteral("FOREX"));
        sources[i].SetSymbol(symbols[i]);
        sources[i].SetInterval(qviMin1);
        sources[i].OpenSource();
        ASSERT_EQ(sources[i].LastHistory(), TellingSource::kBars) << symbols[i].toStdString();
    }
    bool finished = false;
    QObject::connect(&Sim().Feed(), &qvsim::FeedServer::StreamFinished,
                     [&finished] { finished = true; });
    ASSERT_TRUE(WaitFor([&finished] { return finished; }, (kSeconds + 15) * 1000));
    Wait(static_cast<int>(kRtd) + 800);  // the last lines, and the trailing tellings

    const qint64 historyEnd = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
    for (int i = 0; i < kSymbols; ++i) {
        SCOPED_TRACE(symbols[i].toStdString());
        const std::vector<Sent>& prices = sent[symbols[i]];
        ASSERT_EQ(prices.size(), static_cast<size_t>(20 * kSeconds));
        const market::Instrument& instrument =
            *Sim().Model().Find("FOREX", symbols[i].toStdString());
        for (const Sent& price : prices) {
            ASSERT_EQ(price.price, Sim().Model().PriceAtSecond(instrument, price.sastSecond));
        }

        // The interface's bars: the history as the model has it, then one bar for every minute
        // of the stream, joined from every price sent in it.
        std::vector<qint64> minutes;
        for (const Sent& price : prices) {
            if (minutes.empty() || minutes.back() != price.sastSecond / 60) {
                minutes.push_back(price.sastSecond / 60);
            }
        }
        const int handle = sources[i].FeedHandle();
        const int held = interface_->GetNumBars(handle);
        ASSERT_EQ(held, TellingSource::kBars + static_cast<int>(minutes.size()));
        std::vector<BarValues> expected;
        for (const market::Bar& bar : Sim().Model().History(instrument, market::BarKind::Minutes, 1,
                                                            TellingSource::kBars, historyEnd)) {
            expected.push_back(ModelBar(bar));
        }
        for (const qint64 minute : minutes) {
            expected.push_back(JoinedBar(minute, prices));
        }
        for (int index = -(held - 1); index <= 0; ++index) {
            PriceBar bar;
            interface_->GetBar(handle, index, bar);
            EXPECT_EQ(BarValues(bar), expected[static_cast<size_t>(held - 1 + index)]) << index;
        }

        // The chart's series show the newest bars.
        const TellingSource& source = sources[i];
        ASSERT_EQ(source.price.Count(), TellingSource::kBars);
        for (int p = 0; p < TellingSource::kBars; ++p) {
            const BarValues& bar = expected[expected.size() - TellingSource::kBars + p];
            EXPECT_EQ(source.price.At(p).ohlc, (TQVOhlc{bar.open, bar.high, bar.low, bar.close}))
                << p;
        }

        // Told at most once per RTD, so at most five times in any second, and often enough to
        // follow the stream; the last telling brought the last price sent.
        const std::vector<quint32>& told = source.told;
        ASSERT_GE(told.size(), static_cast<size_t>(2 * kSeconds));
        for (size_t t = 1; t < told.size(); ++t) {
            EXPECT_GE(told[t] - told[t - 1], kRtd) << t;
        }
        for (size_t t = 5; t < told.size(); ++t) {
            EXPECT_GE(told[t] - told[t - 5], 1000u) << t;
        }
        EXPECT_EQ(source.toldClose.back(), prices.back().price);
    }
}

}  // namespace
