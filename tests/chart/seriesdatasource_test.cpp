// The series data source on the desktop data application's interface and its stand-in: fills,
// the back-test cut-off, live bars, the busy mark and the failures the user is told about.

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "chart/seriesdatasource.h"
#include "data/bardatetext.h"
#include "esignal/esignalfixture.h"
#include "viewrecorder.h"

namespace {

// Positions first..last.
std::vector<double> Positions(int first, int last) {
    std::vector<double> positions(static_cast<size_t>(last - first + 1));
    std::iota(positions.begin(), positions.end(), first);
    return positions;
}

// A source on an entitled interface, bound to three series in memory, for one-minute bars of a
// currency pair whose market stands still until a test moves it.
class SeriesDataSourceTest : public ESignalTest {
  protected:
    SeriesDataSourceTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CreateEntitled();
    }
    ~SeriesDataSourceTest() override {
        source_.reset();
        QLocale::setDefault(QLocale::system());
    }

    TQVSeriesDataSource& Bind(int bars) {
        source_ = std::make_unique<TQVSeriesDataSource>(
            bars, [this](const QString& title, const QString& text, int level) {
                logged_.push_back({title, text, level});
            });
        price_.Watch(source_->Store().PriceView());
        volume_.Watch(source_->Store().VolumeView());
        line_.Watch(source_->Store().CloseView());
        source_->SetDataInterface(interface_.data());
        source_->SetSymbol(QStringLiteral("EURUSD"));
        source_->SetInterval(qviMin1);
        for (auto [signal, count] :
             {std::pair{&TQVSeriesDataSource::OnBeforeAddBars, &beforeAddBars_},
              std::pair{&TQVSeriesDataSource::OnAfterAddBars, &afterAddBars_},
              std::pair{&TQVSeriesDataSource::OnBeforeAddBar, &beforeAddBar_},
              std::pair{&TQVSeriesDataSource::OnAfterAddBar, &afterAddBar_},
              std::pair{&TQVSeriesDataSource::OnBeforeChangeBar, &beforeChangeBar_},
              std::pair{&TQVSeriesDataSource::OnAfterChangeBar, &afterChangeBar_}}) {
            QObject::connect(source_.get(), signal, [count](TQVSeriesDataSource* sender) {
                EXPECT_TRUE(sender);
                ++*count;
            });
        }
        return *source_;
    }

    // Opens the source and waits until the application has delivered the history.
    void OpenFilled() {
        source_->OpenSource();
        ASSERT_TRUE(Pump([this] { return source_->LastHistory() > 0; }));
    }

    int Handle() const { return source_->FeedHandle(); }
    int HeldBars() { return interface_->GetNumBars(Handle()); }
    // The bar the interface holds at position x.
    PriceBar BarAt(int x) {
        PriceBar bar;
        interface_->GetBar(Handle(), x - (HeldBars() - 1), bar);
        return bar;
    }
    // Moves the market on and lets the application bring its histories up to date.
    void Stream(int seconds) {
        marketTime_ = marketTime_.addSecs(seconds);
        Hooks().StreamNow();
    }

    // Every price point holds the interface's bar at its position, labelled with its time, and
    // the volume and line series hold the same bars.
    void ExpectBarsAtTheirPositions() {
        for (const auto& point : price_.Points()) {
            const PriceBar bar = BarAt(static_cast<int>(point.x));
            EXPECT_EQ(point.ohlc, (TQVOhlc{bar.Open, bar.High, bar.Low, bar.Close})) << point.x;
            EXPECT_EQ(point.label, BarDateTimeText(bar.DateTime)) << point.x;
        }
        EXPECT_EQ(volume_.Xs(), price_.Xs());
        EXPECT_EQ(line_.Xs(), price_.Xs());
        const auto volumes = volume_.Points();
        const auto lines = line_.Points();
        ASSERT_EQ(volumes.size(), price_.Points().size());
        ASSERT_EQ(volumes.size(), lines.size());
        for (size_t i = 0; i < volumes.size(); ++i) {
            const PriceBar bar = BarAt(static_cast<int>(volumes[i].x));
            EXPECT_EQ(volumes[i].ohlc.Close, static_cast<double>(bar.Volume)) << i;
            EXPECT_EQ(lines[i].ohlc.Close, static_cast<double>(bar.Close)) << i;
            EXPECT_EQ(lines[i].label, BarDateTimeText(bar.DateTime)) << i;
        }
    }
    void ExpectBracketsClosed() {
        EXPECT_EQ(price_.OpenBrackets(), 0);
        EXPECT_EQ(volume_.OpenBrackets(), 0);
        EXPECT_EQ(line_.OpenBrackets(), 0);
        EXPECT_EQ(price_.maxDepth, 1);
        EXPECT_EQ(volume_.maxDepth, 1);
        EXPECT_EQ(line_.maxDepth, 1);
    }
    bool Logged(const QString& title, const QString& text, int level) const {
        for (const TappedLogEntry& entry : logged_) {
            if (entry.title == title && entry.text == text && entry.level == level) {
                return true;
            }
        }
        return false;
    }
    int Requests() { return Hooks().Calls().filter(QStringLiteral("RequestHistory(")).size(); }

    TQVViewRecorder price_;
    TQVViewRecorder volume_;
    TQVViewRecorder line_;
    std::unique_ptr<TQVSeriesDataSource> source_;
    std::vector<TappedLogEntry> logged_;
    int beforeAddBars_ = 0, afterAddBars_ = 0, beforeAddBar_ = 0, afterAddBar_ = 0;
    int beforeChangeBar_ = 0, afterChangeBar_ = 0;
};

TEST_F(SeriesDataSourceTest, FillsTheBarsAtTheirPositionsFromTheOldest) {
    TQVSeriesDataSource& source = Bind(500);
    EXPECT_EQ(source.DataSourceType(), qvdsESignal);
    source.OpenSource();
    EXPECT_TRUE(source.Active());
    EXPECT_FALSE(source.Busy());  // waiting for the history
    EXPECT_EQ(source.LastHistory(), 0);
    ASSERT_TRUE(Pump([&source] { return source.LastHistory() > 0; }));

    ASSERT_EQ(HeldBars(), 500);
    EXPECT_EQ(source.MaxPos(), 499);
    EXPECT_EQ(price_.Xs(), Positions(0, 499));
    EXPECT_EQ(volume_.Xs(), Positions(0, 499));
    EXPECT_EQ(line_.Xs(), Positions(0, 499));
    ExpectBarsAtTheirPositions();
    EXPECT_EQ(price_.Last().label, QStringLiteral("13/03/2024 12:07:00"));
    EXPECT_EQ(beforeAddBars_, 1);
    EXPECT_EQ(afterAddBars_, 1);
    ExpectBracketsClosed();
    EXPECT_EQ(price_.repaints, 1);
    EXPECT_FALSE(source.Busy());
    EXPECT_EQ(Hooks().Calls().filter(QStringLiteral("RequestHistory(")),
              QStringList({"RequestHistory(EURUSD,1,1,500,-1,-1)"}));
    EXPECT_TRUE(Logged("Fill History", "Bars Available=500", 5));
    EXPECT_TRUE(Logged("Fill History", "Bars=500", 4));
    EXPECT_TRUE(Logged("Fill History", "First Bar=-499", 5));
    EXPECT_TRUE(Logged("Fill History", "X=499", 5));
    EXPECT_TRUE(Logged("Fill History", "Bar Time=13/03/2024 12:07:00", 5));
    EXPECT_TRUE(Logged("Fill History", "Last History=500", 4));
}

TEST_F(SeriesDataSourceTest, BarsTakesEffectAtTheNextFillWhichShowsTheNewestBars) {
    TQVSeriesDataSource& source = Bind(500);
    OpenFilled();
    source.SetBars(300);
    EXPECT_EQ(price_.Count(), 500);
    EXPECT_EQ(Requests(), 1);

    // A position at the newest bar is live again: the refill ends at the newest bar and holds
    // the 300 bars before it, in the line and volume series as in the price series.
    const int clears = price_.clears;
    logged_.clear();
    source.SetBackTestPos(499);
    EXPECT_EQ(source.BackTestPos(), 0);
    EXPECT_EQ(source.MaxPos(), 499);
    EXPECT_EQ(price_.clears, clears + 1);
    EXPECT_EQ(price_.Xs(), Positions(200, 499));
    EXPECT_EQ(volume_.Xs(), Positions(200, 499));
    EXPECT_EQ(line_.Xs(), volume_.Xs());
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();
    EXPECT_EQ(Requests(), 1);
    for (const char* text : {"BackTestPos=0", "Bars=300", "Last Bar=0", "First Bar=-299"}) {
        EXPECT_TRUE(Logged("Fill History", text, 5)) << text;
    }
    EXPECT_TRUE(Logged("Fill History", "Bars=300", 4));
}

TEST_F(SeriesDataSourceTest, BackTestPositionEndsTheFillAndHoldsTheSeriesStill) {
    TQVSeriesDataSource& source = Bind(500);
    OpenFilled();
    source.SetBars(300);
    source.SetBackTestPos(250);
    EXPECT_EQ(source.BackTestPos(), 250);
    EXPECT_EQ(price_.Xs(), Positions(0, 250));
    // The volume is cut with the price: no bar after the cut shows.
    EXPECT_EQ(volume_.Xs(), Positions(0, 250));
    EXPECT_EQ(source.MaxPos(), 499);
    EXPECT_EQ(afterAddBars_, 2);
    ExpectBarsAtTheirPositions();

    // Live bars change nothing while the back-test position is set.
    const auto points = price_.Points();
    const auto volumes = volume_.Points();
    Stream(20);   // the newest bar moves
    Stream(180);  // three new bars
    ASSERT_EQ(HeldBars(), 503);
    EXPECT_EQ(price_.Points().size(), points.size());
    EXPECT_EQ(price_.Xs(), Positions(0, 250));
    EXPECT_EQ(volume_.Points().size(), volumes.size());
    EXPECT_EQ(source.MaxPos(), 499);
    EXPECT_EQ(beforeAddBar_ + beforeChangeBar_, 0);

    // Back to live: the whole window up to the newest bar, and live changes reach the volume of
    // the newest bar, where it is drawn.
    source.SetBackTestPos(0);
    EXPECT_EQ(source.MaxPos(), 502);
    EXPECT_EQ(price_.Xs(), Positions(203, 502));
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();
    Stream(10);  // within the newest bar's minute
    ASSERT_EQ(HeldBars(), 503);
    ExpectBarsAtTheirPositions();
}

TEST_F(SeriesDataSourceTest, AnotherSymbolIntervalOrInterfaceEndsTheBackTest) {
    TQVSeriesDataSource& source = Bind(500);
    int told = 0;
    QObject::connect(&source, &TQVSeriesDataSource::BackTestEnded, [&told] { ++told; });
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"symbol", [&source] { source.SetSymbol(QStringLiteral("GBPUSD")); }},
        {"interval", [&source] { source.SetInterval(qviMin5); }},
        {"interface", [&source] { source.SetDataInterface(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        source.SetDataInterface(interface_.data());
        source.SetSymbol(QStringLiteral("EURUSD"));
        source.SetInterval(qviMin1);
        OpenFilled();
        source.SetBackTestPos(250);
        ASSERT_EQ(source.BackTestPos(), 250);
        told = 0;
        c.apply();
        EXPECT_EQ(source.BackTestPos(), 0);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(price_.Count(), 0);
        EXPECT_EQ(volume_.Count(), 0);
        // A refill of the same security keeps the position.
        source.SetDataInterface(interface_.data());
        source.SetSymbol(QStringLiteral("EURUSD"));
        source.SetInterval(qviMin1);
        OpenFilled();
        source.SetBackTestPos(100);
        source.CloseSource();
        OpenFilled();
        EXPECT_EQ(source.BackTestPos(), 100);
        EXPECT_EQ(price_.Xs().back(), 100);
        source.SetBackTestPos(0);
        source.CloseSource();
    }
}

TEST_F(SeriesDataSourceTest, AHistoryTooShortForThePositionEndsTheBackTest) {
    TQVSeriesDataSource& source = Bind(500);
    OpenFilled();
    source.SetBackTestPos(250);
    int told = 0;
    QObject::connect(&source, &TQVSeriesDataSource::BackTestEnded, [&told] { ++told; });
    source.SetBackTestPos(600);
    EXPECT_EQ(source.BackTestPos(), 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(price_.Xs(), Positions(0, 499));
    EXPECT_EQ(volume_.Xs(), Positions(0, 499));
}

TEST_F(SeriesDataSourceTest, NewBarsSlideTheWindow) {
    TQVSeriesDataSource& source = Bind(300);
    OpenFilled();
    ASSERT_EQ(price_.Xs(), Positions(0, 299));
    const int begins = price_.begins;
    const int repaints = price_.repaints;

    Stream(180);  // from 12:07:20 to 12:10:20
    ASSERT_EQ(HeldBars(), 303);
    EXPECT_EQ(source.MaxPos(), 302);
    EXPECT_EQ(source.LastHistory(), 303);
    EXPECT_EQ(price_.Xs(), Positions(3, 302));
    EXPECT_EQ(volume_.Xs(), Positions(3, 302));
    EXPECT_EQ(line_.Xs(), Positions(3, 302));
    // The bar that was the newest is complete now, and shows it.
    ExpectBarsAtTheirPositions();
    EXPECT_EQ(price_.Last().label, QStringLiteral("13/03/2024 12:10:00"));
    EXPECT_EQ(beforeAddBar_, 1);
    EXPECT_EQ(afterAddBar_, 1);
    EXPECT_EQ(price_.begins, begins + 1);
    EXPECT_EQ(price_.repaints, repaints + 1);
    ExpectBracketsClosed();
}

TEST_F(SeriesDataSourceTest, AChangedNewestBarIsRewrittenInPlace) {
    Bind(300);
    OpenFilled();
    const auto before = price_.Points();
    Stream(20);
    ASSERT_EQ(HeldBars(), 300);
    ASSERT_NE(price_.Last().ohlc, before.back().ohlc);
    EXPECT_EQ(beforeChangeBar_, 1);
    EXPECT_EQ(afterChangeBar_, 1);
    EXPECT_EQ(price_.Xs(), Positions(0, 299));
    ExpectBarsAtTheirPositions();
    const auto after = price_.Points();
    EXPECT_EQ(std::vector(after.begin(), after.end() - 1),
              std::vector(before.begin(), before.end() - 1));
    ExpectBracketsClosed();
}

TEST_F(SeriesDataSourceTest, AChangeOfVolumeAloneChangesNothing) {
    Bind(300);
    OpenFilled();
    const auto prices = price_.Points();
    const auto volumes = volume_.Points();
    const auto lines = line_.Points();
    const int begins = price_.begins;
    const int repaints = price_.repaints;
    // One second later the market has traded at the same price.
    Stream(1);
    const PriceBar newest = BarAt(299);
    ASSERT_EQ(prices.back().ohlc, (TQVOhlc{newest.Open, newest.High, newest.Low, newest.Close}));
    ASSERT_NE(volumes.back().ohlc.Close, static_cast<double>(newest.Volume));
    EXPECT_EQ(price_.Points(), prices);
    EXPECT_EQ(volume_.Points(), volumes);
    EXPECT_EQ(line_.Points(), lines);
    EXPECT_EQ(beforeChangeBar_ + afterChangeBar_, 0);
    EXPECT_EQ(price_.begins, begins);
    EXPECT_EQ(price_.repaints, repaints);
    EXPECT_FALSE(source_->Busy());
}

TEST_F(SeriesDataSourceTest, NotificationsWhileBusyAreNotActedOnInsideTheWork) {
    TQVSeriesDataSource& source = Bind(300);
    // The interface's notifications, as they would arrive from a handler that processes events
    // while the source is working.
    int notified = 0;
    const auto notify = [&](TQVSeriesDataSource*) {
        ++notified;
        EXPECT_TRUE(source.Busy());
        source.BarsReceived(Handle());
        source.BarsChanged(Handle());
    };
    for (auto signal :
         {&TQVSeriesDataSource::OnBeforeAddBars, &TQVSeriesDataSource::OnAfterAddBars,
          &TQVSeriesDataSource::OnBeforeAddBar, &TQVSeriesDataSource::OnAfterAddBar,
          &TQVSeriesDataSource::OnBeforeChangeBar, &TQVSeriesDataSource::OnAfterChangeBar}) {
        QObject::connect(&source, signal, notify);
    }
    OpenFilled();
    Stream(60);  // a new bar
    Stream(20);  // the newest bar changes
    EXPECT_EQ(notified, 6);
    EXPECT_EQ(beforeAddBars_ + beforeAddBar_ + beforeChangeBar_, 3);
    EXPECT_EQ(price_.Xs(), Positions(1, 300));
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();
}

TEST_F(SeriesDataSourceTest, AChangeWhileTheSourceIsBusyIsTakenOnceItIsDone) {
    // The interfaces tell a handle at most once per RTD: a telling that finds the source busy
    // may be the last one for a while, so the source looks again by itself.
    TQVSeriesDataSource& source = Bind(300);
    OpenFilled();
    const auto prices = [this] {
        const PriceBar bar = BarAt(HeldBars() - 1);
        return TQVOhlc{bar.Open, bar.High, bar.Low, bar.Close};
    };
    // While the source writes the newest bar, the market moves on until the price differs
    // from the one being written; the application's events for it find the source busy.
    bool nested = false;
    QObject::connect(&source, &TQVSeriesDataSource::OnBeforeChangeBar, [&] {
        if (!nested) {
            nested = true;
            const TQVOhlc writing = prices();
            for (int i = 0; i < 15 && prices() == writing; ++i) {
                Stream(1);
            }
        }
    });
    for (int i = 0; i < 15 && beforeChangeBar_ == 0; ++i) {
        Stream(1);
    }
    ASSERT_EQ(beforeChangeBar_, 1);
    ASSERT_EQ(HeldBars(), 300);
    EXPECT_NE(price_.Last().ohlc, prices());
    EXPECT_EQ(beforeChangeBar_, 1) << "not while the first change is still on the stack";
    ASSERT_TRUE(Pump([this] { return beforeChangeBar_ == 2; }));
    EXPECT_EQ(price_.Last().ohlc, prices());
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();

    // A new bar that arrives while the source ends a fill is added once the fill is done.
    source.SetBackTestPos(250);
    const int before = HeldBars();
    bool streamed = false;
    QObject::connect(&source, &TQVSeriesDataSource::OnAfterAddBars, [&] {
        if (!streamed) {
            streamed = true;
            Stream(60);
        }
    });
    source.SetBackTestPos(0);  // the refill to the newest bar
    ASSERT_TRUE(streamed);
    ASSERT_EQ(HeldBars(), before + 1);
    EXPECT_EQ(price_.Last().x, before - 1);
    ASSERT_TRUE(Pump([this] { return price_.Last().x == HeldBars() - 1; }));
    EXPECT_EQ(price_.Count(), 300);
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();
}

TEST_F(SeriesDataSourceTest, NoHistoryIsReportedAndLeavesTheSeriesEmpty) {
    TQVSeriesDataSource& source = Bind(300);
    source.SetSymbol(QStringLiteral("NOSUCH"));
    source.OpenSource();
    ASSERT_EQ(platform_.boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
    EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform_.boxes.Texts(), QStringList({"No data history available!"}));
    EXPECT_EQ(source.FeedHandle(), 0);
    EXPECT_TRUE(source.Busy());
    EXPECT_EQ(price_.Count(), 0);
}

TEST_F(SeriesDataSourceTest, UnreadableBarsEndTheFill) {
    TQVSeriesDataSource& source = Bind(300);
    Hooks().Options().failingCalls.insert(THooksCall::GetBar);
    OpenFilled();
    EXPECT_EQ(price_.Count(), 0);
    EXPECT_TRUE(Logged("Fill History", "Bar ERROR!", 1));
    EXPECT_EQ(source.LastHistory(), 300);
    EXPECT_EQ(afterAddBars_, 1);
    EXPECT_FALSE(source.Busy());
    ExpectBracketsClosed();
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
}

TEST_F(SeriesDataSourceTest, LiveBarsThatCannotBeReadAreAskedForAgain) {
    TQVSeriesDataSource& source = Bind(300);
    OpenFilled();
    const auto points = price_.Points();
    Hooks().Options().failingCalls.insert(THooksCall::GetBar);
    Stream(20);  // the newest bar changes but cannot be read
    Stream(60);  // a new bar that cannot be read
    EXPECT_EQ(price_.Points(), points);
    EXPECT_EQ(beforeChangeBar_, 0);
    EXPECT_TRUE(Logged("Add Bar Error", "Bar 301", 1));
    EXPECT_EQ(source.LastHistory(), 300);
    EXPECT_EQ(beforeAddBar_, 1);
    EXPECT_EQ(afterAddBar_, 1);  // paired, so that drawing resumes

    Hooks().Options().failingCalls.clear();
    Stream(1);
    EXPECT_EQ(source.LastHistory(), 301);
    EXPECT_EQ(price_.Xs(), Positions(1, 300));
    ExpectBarsAtTheirPositions();
    ExpectBracketsClosed();
}

TEST_F(SeriesDataSourceTest, ClosingReleasesTheFeedAndEmptiesTheSeries) {
    TQVSeriesDataSource& source = Bind(300);
    OpenFilled();
    const int handle = Handle();
    source.CloseSource();
    EXPECT_FALSE(source.Active());
    EXPECT_TRUE(source.Busy());
    EXPECT_EQ(source.FeedHandle(), 0);
    EXPECT_EQ(source.LastHistory(), 0);
    EXPECT_EQ(price_.Count() + volume_.Count() + line_.Count(), 0);
    ExpectBracketsClosed();
    EXPECT_TRUE(Logged("DataSource Close", QStringLiteral("Closing feed #%1").arg(handle), 1));
    EXPECT_TRUE(Hooks().Calls().contains(QStringLiteral("ReleaseHistory(%1)").arg(handle)));
    EXPECT_EQ(interface_->Securities().Find(handle), nullptr);

    // The same symbol and interval change nothing; another symbol, interval or interface
    // closes the source, and opening it again requests a new history.
    source.SetSymbol(QStringLiteral("EURUSD"));
    source.SetInterval(qviMin1);
    OpenFilled();
    EXPECT_EQ(Requests(), 2);
    source.SetSymbol(QStringLiteral("eurusd"));
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(price_.Count(), 0);
    source.SetSymbol(QStringLiteral("EURUSD"));
    OpenFilled();
    source.SetInterval(qviMin5);
    EXPECT_FALSE(source.Active());
    OpenFilled();
    EXPECT_EQ(Hooks().Calls().filter(QStringLiteral("RequestHistory(")).last(),
              QStringLiteral("RequestHistory(EURUSD,5,1,300,-1,-1)"));
    source.SetDataInterface(nullptr);
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(source.DataSourceType(), qvdsNone);
    source.OpenSource();
    EXPECT_FALSE(source.Active());
    EXPECT_EQ(Requests(), 4);
}

TEST_F(SeriesDataSourceTest, DestroyingTheSourceReleasesItsFeed) {
    Bind(300);
    OpenFilled();
    const int handle = Handle();
    source_.reset();
    EXPECT_EQ(interface_->Securities().Find(handle), nullptr);
    Stream(60);  // nothing left to notify
    EXPECT_EQ(price_.Count(), 0);
}

}  // namespace
