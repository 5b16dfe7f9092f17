// The coalescing of bars-changed notifications: at most one telling per RTD for each handle, and
// a trailing telling that brings the last change within RTD of its arrival.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "base/platform/platform.h"
#include "data/notifycoalescer.h"
#include "fakes.h"

namespace {

struct Told {
    int handle;
    quint32 at;   // milliseconds from the start
    bool atOnce;  // told inside the call that brought the change

    bool operator==(const Told&) const = default;
    friend void PrintTo(const Told& t, std::ostream* out) {
        *out << '{' << t.handle << " at " << t.at << (t.atOnce ? " at once}" : " trailing}");
    }
};

struct Step {
    quint32 at;
    int handle;
    bool forget = false;  // the handle is released instead of changed
};

class CoalescerTest : public ::testing::Test {
  protected:
    explicit CoalescerTest(quint32 start = 1000000) : clock_(start), start_(start) {
        Platform::Install(&clock_);
    }
    ~CoalescerTest() override { Platform::Install(static_cast<TickClock*>(nullptr)); }

    quint32 Elapsed() const { return clock_.Now() - start_; }
    // Moves the clock on a millisecond at a time, running the tellings that fall due.
    void RunUntil(quint32 at) {
        while (Elapsed() < at) {
            clock_.Advance(1);
            QCoreApplication::processEvents();
        }
    }
    // Runs the steps on a coalescer, then a second more, and returns what it told.
    std::vector<Told> Run(quint32 rtd, const std::vector<Step>& steps) {
        std::vector<Told> told;
        bool inCall = false;
        TQVNotifyCoalescer coalescer(rtd, [&](int handle) {
            told.push_back({handle, Elapsed(), inCall});
        });
        for (const Step& step : steps) {
            RunUntil(step.at);
            inCall = true;
            if (step.forget) {
                coalescer.Forget(step.handle);
            } else {
                coalescer.Changed(step.handle);
            }
            inCall = false;
        }
        RunUntil(steps.back().at + 1000);
        return told;
    }

    FakeClock clock_;
    quint32 start_;
};

TEST_F(CoalescerTest, EachHandleIsToldAtMostOncePerRtdAndItsLastChangeWithinRtd) {
    struct Case {
        const char* what;
        quint32 rtd;
        std::vector<Step> steps;
        std::vector<Told> told;
    };
    std::vector<Step> everyFiftyMs;
    for (quint32 at = 0; at < 1000; at += 50) {
        everyFiftyMs.push_back({at, 1});
    }
    const Case cases[] = {
        {"no RTD tells every change at once",
         0,
         {{0, 1}, {0, 1}, {1, 1}, {5, 1}},
         {{1, 0, true}, {1, 0, true}, {1, 1, true}, {1, 5, true}}},
        {"a change 1 ms inside RTD waits for the trailing telling",
         200,
         {{0, 1}, {199, 1}},
         {{1, 0, true}, {1, 200, false}}},
        {"a change RTD after the last telling is told at once",
         200,
         {{0, 1}, {200, 1}},
         {{1, 0, true}, {1, 200, true}}},
        {"changes waiting together are told once",
         200,
         {{0, 1}, {10, 1}, {20, 1}, {150, 1}},
         {{1, 0, true}, {1, 200, false}}},
        {"a stream is told every RTD, its last change at the end",
         200,
         everyFiftyMs,
         {{1, 0, true},
          {1, 200, false},
          {1, 400, false},
          {1, 600, false},
          {1, 800, false},
          {1, 1000, false}}},
        {"each handle keeps its own time",
         200,
         {{0, 1}, {50, 2}, {100, 1}, {120, 2}},
         {{1, 0, true}, {2, 50, true}, {1, 200, false}, {2, 250, false}}},
        {"a released handle's waiting change is not told",
         200,
         {{0, 1}, {100, 1}, {150, 1, true}},
         {{1, 0, true}}},
        {"a handle released and used again starts afresh",
         200,
         {{0, 1}, {100, 1}, {150, 1, true}, {160, 1}, {170, 1}},
         {{1, 0, true}, {1, 160, true}, {1, 360, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_ = clock_.Now();
        EXPECT_EQ(Run(c.rtd, c.steps), c.told);
    }
}

class WrappingCoalescerTest : public CoalescerTest {
  protected:
    WrappingCoalescerTest() : CoalescerTest(0xFFFFFF00u) {}
};

TEST_F(WrappingCoalescerTest, TheWrapOfTheTickCounterKeepsTheRtd) {
    // 256 ms before the counter wraps: the trailing telling falls after the wrap.
    EXPECT_EQ(Run(500, {{0, 7}, {100, 7}, {700, 7}}),
              (std::vector<Told>{{7, 0, true}, {7, 500, false}, {7, 1000, false}}));
}

TEST_F(CoalescerTest, AChangeDuringATellingWaitsForTheTrailingOne) {
    // The data source processes events while it is told, and more prices arrive meanwhile.
    std::vector<quint32> told;
    TQVNotifyCoalescer* self = nullptr;
    TQVNotifyCoalescer coalescer(200, [&](int handle) {
        told.push_back(Elapsed());
        if (told.size() == 1) {
            self->Changed(handle);
            EXPECT_TRUE(self->Waiting(handle));
        }
    });
    self = &coalescer;
    coalescer.Changed(3);
    EXPECT_EQ(told, std::vector<quint32>{0});
    RunUntil(199);
    EXPECT_EQ(told.size(), 1u);
    RunUntil(200);
    EXPECT_EQ(told, (std::vector<quint32>{0, 200}));
    EXPECT_FALSE(coalescer.Waiting(3));
}

TEST_F(CoalescerTest, ATellingThatFreesTheCoalescerEndsIt) {
    TQVNotifyCoalescer* coalescer = nullptr;
    coalescer = new TQVNotifyCoalescer(0, [&](int) { delete coalescer; });
    coalescer->Changed(1);  // must not touch the freed object
    SUCCEED();
}

}  // namespace
