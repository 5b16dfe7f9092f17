#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

// A shown 800 x 600 plot on the offscreen platform, drawn once.
class PlotFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plot.resize(800, 600);
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        Settle();
    }

    // Runs the event loop until queued draws, recomputations and deletions are done.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The widget that receives the mouse.
    QWidget* Surface() { return plot.childAt(plot.rect().center()); }

    // Fills a series with `count` bars from x = first, closes rising by one per bar.
    static void FillBars(TQVSeries& series, int count, double first = 0) {
        series.BeginUpdate();
        for (int i = 0; i < count; ++i) {
            const double close = 100 + i;
            series.AddOhlc(first + i, {close - 0.5, close + 1, close - 1, close},
                           QStringLiteral("bar %1").arg(first + i));
        }
        series.EndUpdate();
    }

    TQVPlot plot;
};
