#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <cmath>
#include <vector>

#include "chart/indicatorkinds.h"
#include "chart/qvindicator.h"
#include "plot/qvcandleseries.h"
#include "plot/qvplot.h"

// One bar of the test prices.
struct TestBar {
    double open, high, low, close, volume;
};

// Prices with two cycles (20 and 57 bars) over a slow rise, and a little deterministic noise,
// so that the cycle functions find something to draw.
inline std::vector<TestBar> WavyBars(int count) {
    std::vector<TestBar> bars;
    unsigned noise = 12345;
    for (int i = 0; i < count; ++i) {
        noise = noise * 1103515245U + 12345U;
        const double jitter = static_cast<double>((noise >> 16) % 1000) / 1000.0 - 0.5;
        const double close = 100 + 0.05 * i + 5 * std::sin(i * 2 * M_PI / 20) +
                             3 * std::sin(i * 2 * M_PI / 57) + 0.8 * jitter;
        const double open = close - 0.4 * std::cos(i * 0.7);
        bars.push_back({open, std::max(open, close) + 0.6, std::min(open, close) - 0.6, close,
                        1000.0 + 10 * (i % 17)});
    }
    return bars;
}

// A shown 800 x 600 chart on the offscreen platform with a candle series of bars at positions
// 0, 1, 2, ..., the source every indicator line reads.
class IndicChartFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plot.resize(800, 600);
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        candles = new TQVCandleSeries(plot);
        Settle();
    }

    void FillCandles(const std::vector<TestBar>& bars) {
        candles->BeginUpdate();
        candles->Clear();
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const TestBar& bar = bars[i];
            candles->AddOhlc(static_cast<double>(i), {bar.open, bar.high, bar.low, bar.close},
                             QStringLiteral("bar %1").arg(i));
        }
        candles->EndUpdate();
    }

    // Runs the event loop until queued draws, recomputations and deletions are done.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A switched-on definition of a kind with the parameters a new indicator of it gets, drawn
    // in red.
    static TQVIndicator Definition(std::uint8_t code) {
        TQVIndicator def;
        def.Active = true;
        SetKindDefaults(def, code);
        def.Color = qvcolor::Red;
        return def;
    }

    TQVPlot plot;
    TQVCandleSeries* candles = nullptr;
};
