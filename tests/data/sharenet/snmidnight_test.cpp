// Live prices and heartbeats around South African midnight at the end of a month, for users in
// Sydney (nine hours ahead) and New York (seven hours behind), on a wall clock the test sets.

#include "barvalues.h"
#include "sharenetfixture.h"

namespace {

// The South African moment as UTC.
QDateTime SouthAfrican(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::OffsetFromUTC, 2 * 3600).toUTC();
}

struct MidnightCase {
    const char* zone;
    int hoursAheadOfSouthAfrica;
};

class MidnightTest : public SharenetTest, public ::testing::WithParamInterface<MidnightCase> {
  protected:
    MidnightTest() { Platform::Install(&clock_); }
    ~MidnightTest() override { Platform::Install(static_cast<TickClock*>(nullptr)); }

    BarValues Newest(int handle) {
        PriceBar bar;
        Interface().GetBar(handle, 0, bar);
        return BarValues(bar);
    }
    // A South African wall-clock moment as the user's local bar date-time.
    double Local(const QDate& date, const QTime& time) const {
        return ToBarDateTime(
            QDateTime(date, time).addSecs(3600 * GetParam().hoursAheadOfSouthAfrica));
    }
    static double Day(const QDate& date) { return ToBarDateTime(QDateTime(date, QTime(0, 0))); }
    // Sends a ping, whose heartbeat goes to every history, and waits for its answer.
    void Heartbeat() {
        const qsizetype answered = Received(QStringLiteral("POK")).size();
        Sim().Feed().SendToAll("PIN");
        ASSERT_TRUE(WaitFor([&] { return Received(QStringLiteral("POK")).size() > answered; }));
    }
    // Sends a price of EURUSD stamped with a South African time and waits until it has moved the
    // bars of the listener's handle.
    void Price(const char* price, const char* time, const RecordingListener& listener) {
        const size_t changed = listener.changed.size();
        Sim().Feed().SendToAll(
            PriceLine("FOREX", "EURUSD.X", price, "1", QString::fromLatin1(time)));
        ASSERT_TRUE(WaitFor([&] { return listener.changed.size() > changed; }));
    }

    ShiftedWallClock clock_;
};

TEST_P(MidnightTest, PricesKeepTheirDayAndHeartbeatsFollowTheSouthAfricanCalendar) {
    const QDate january31(2012, 1, 31);
    const QDate february1(2012, 2, 1);
    qvsim::SimOptions options = Options();
    options.historyEndMinute = market::SastMinuteFromCivil(2012, 1, 31, 23, 59);
    Start(options);
    const ScopedTimeZone user(GetParam().zone);
    clock_.SetNowUtc(SouthAfrican(january31, QTime(23, 59, 30)));
    TQVInterfaceSNet& sn = Connect();
    ASSERT_TRUE(sn.IsEntitled());
    const int minutes =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), qviMin1, 10);
    const int days =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), qviDaily, 10);
    const int quiet =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("USDCAD"), qviDaily, 10);
    const int months =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("USDCAD"), qviMonthly, 3);
    ASSERT_EQ(Newest(minutes).dateTime, Local(january31, QTime(23, 59)));
    ASSERT_EQ(Newest(days).dateTime, Day(january31));
    ASSERT_EQ(Newest(months).dateTime, Day(QDate(2012, 1, 1)));
    RecordingListener minuteBars;
    RecordingListener dayBars;
    sn.AttachDataSource(minutes, &minuteBars);
    sn.AttachDataSource(days, &dayBars);
    Wait(1200);  // the histories go live

    // 23:59:30 in South Africa: a heartbeat adds nothing, whatever the date where the user is.
    clock_.SetNowUtc(SouthAfrican(january31, QTime(23, 59, 30)));
    Heartbeat();
    EXPECT_EQ(sn.GetNumBars(minutes), 10);
    EXPECT_EQ(sn.GetNumBars(days), 10);
    EXPECT_EQ(sn.GetNumBars(quiet), 10);
    EXPECT_EQ(sn.GetNumBars(months), 3);

    // Just after midnight, a price stamped just before it still belongs to 31 January.
    clock_.SetNowUtc(SouthAfrican(february1, QTime(0, 0, 1)));
    Price("1.31000", "23:59:59", minuteBars);
    ASSERT_TRUE(WaitFor([&] { return !dayBars.changed.empty(); }));
    EXPECT_EQ(sn.GetNumBars(minutes), 10);
    EXPECT_EQ(Newest(minutes).dateTime, Local(january31, QTime(23, 59)));
    EXPECT_EQ(Newest(minutes).close, 1.31);
    EXPECT_EQ(sn.GetNumBars(days), 10);
    EXPECT_EQ(Newest(days).close, 1.31);

    // The first price of the new day opens its bars.
    Price("1.32000", "00:00:02", minuteBars);
    ASSERT_TRUE(WaitFor([&] { return dayBars.changed.size() == 2; }));
    EXPECT_EQ(sn.GetNumBars(minutes), 11);
    EXPECT_EQ(Newest(minutes),
              (BarValues{Local(february1, QTime(0, 0)), 1.32, 1.32, 1.32, 1.32, 1}));
    EXPECT_EQ(sn.GetNumBars(days), 11);
    EXPECT_EQ(Newest(days), (BarValues{Day(february1), 1.32, 1.32, 1.32, 1.32, 1}));

    // A heartbeat a minute later adds a flat bar where no price came, and the new day and
    // month where none did.
    clock_.SetNowUtc(SouthAfrican(february1, QTime(0, 1, 30)));
    const BarValues quietDay = Newest(quiet);
    Heartbeat();
    EXPECT_EQ(sn.GetNumBars(minutes), 12);
    EXPECT_EQ(Newest(minutes),
              (BarValues{Local(february1, QTime(0, 1)), 1.32, 1.32, 1.32, 1.32, 0}));
    EXPECT_EQ(sn.GetNumBars(days), 11);
    EXPECT_EQ(sn.GetNumBars(quiet), 11);
    EXPECT_EQ(Newest(quiet), (BarValues{Day(february1), quietDay.close, quietDay.close,
                                        quietDay.close, quietDay.close, 0}));
    EXPECT_EQ(sn.GetNumBars(months), 4);
    EXPECT_EQ(Newest(months).dateTime, Day(february1));
}

INSTANTIATE_TEST_SUITE_P(Users, MidnightTest,
                         ::testing::Values(MidnightCase{"Australia/Sydney", 9},
                                           MidnightCase{"America/New_York", -7}),
                         [](const auto& info) {
                             return std::string(info.param.hoursAheadOfSouthAfrica > 0 ? "Sydney"
                                                                                       : "NewYork");
                         });

}  // namespace
