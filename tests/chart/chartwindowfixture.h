#pragma once

#include <QDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "chart/chartdialogs.h"
#include "chart/qvchart.h"
#include "dataapp/simhooks.h"
#include "dataapp/simindex.h"
#include "loopbacksimulator.h"
#include "mainwindowfixture.h"
#include "plot/qvfunctionseries.h"

// What a chart shows of an indicator: its title, pens, companion lines and the settings its
// title leaves out; and of every indicator, overlays first.
inline QString Described(const TQVIndic& record) {
    const TQVFunctionSeries* line = record.Series();
    const TQVIndicator& s = record.Settings();
    QString text = QStringLiteral("%1 shown %2 pen %3/%4 average %5/%6")
                       .arg(line->Title())
                       .arg(record.Visible())
                       .arg(line->Color().name())
                       .arg(line->Pen().Width)
                       .arg(s.Weighted)
                       .arg(s.WeightedIndex);
    if (s.Function == qvitBollinger) {
        text += QStringLiteral(" exponential %1").arg(s.Exponential);
    }
    if (s.Function == qvitCCI) {
        text += QStringLiteral(" constant %1").arg(s.Constant());
    }
    for (const TQVCompanion which : {TQVCompanion::LowerBand, TQVCompanion::Signal,
                                     TQVCompanion::Histogram, TQVCompanion::Smooth}) {
        if (const TQVSeries* companion = line->Companion(which)) {
            text += QStringLiteral(" companion %1 %2/%3 shown %4")
                        .arg(static_cast<int>(which))
                        .arg(companion->Color().name())
                        .arg(companion->Pen().Width)
                        .arg(companion->Visible());
        }
    }
    return text;
}

// A list of texts as one text, a line each, so that a failed comparison shows them.
inline std::string Lines(const QStringList& texts) {
    return texts.join(QLatin1Char('\n')).toStdString();
}

inline QStringList Described(TfrmChart* chart) {
    QStringList described;
    for (int i = 0; i < chart->Model().Overlays().Count(); ++i) {
        described.append(Described(chart->Model().Overlays().Item(i)));
    }
    for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
        described.append(Described(chart->Model().Boxes().Item(i)));
    }
    return described;
}

// Answers the chart's dialogs from queues: the input box with the texts queued (cancelled when
// none is left), the file name with the one set, and runs a dialog by calling onExec.
class QueuedChartDialogs : public TQVChartDialogs {
  public:
    std::optional<QString> InputText(QWidget*, const QString& title, const QString& prompt,
                                     const QString& text) override {
        asked.push_back({title, prompt, text});
        if (inputs.empty()) {
            return std::nullopt;
        }
        std::optional<QString> answer = inputs.front();
        inputs.erase(inputs.begin());
        return answer;
    }
    QString SaveFileName(QWidget*, const QString&, const QString& path, const QString&) override {
        offeredPaths.append(path);
        return fileName;
    }
    int Exec(QDialog& dialog) override {
        if (onExec) {
            onExec(dialog);
        }
        return 0;
    }

    struct Asked {
        QString title;
        QString prompt;
        QString text;
    };
    std::vector<std::optional<QString>> inputs;  // nullopt: the user cancels
    std::vector<Asked> asked;
    QString fileName;
    QStringList offeredPaths;
    std::function<void(QDialog&)> onExec;
};

// A main window whose chart dialogs are answered by the test.
class ChartTest : public MainWindowTest {
  protected:
    ChartTest() { TQVChartDialogs::Install(&dialogs_); }
    ~ChartTest() override {
        main_.reset();
        DestroyEngine();
        TQVChartDialogs::Install(nullptr);
    }

    QString TemplatePath() { return DataPath() + QStringLiteral("/Templates"); }

    // Waits until the chart has acted on the history it asked for.
    static bool WaitForHistory(TfrmChart* chart, int timeoutMs = 30000) {
        return QTest::qWaitFor(
            [chart] {
                return !chart->History().IsBusy() &&
                       chart->History().PendingEvent() == TQVPendingEvent::None &&
                       !chart->History().RebuildIndicators();
            },
            timeoutMs);
    }

    QueuedChartDialogs dialogs_;
};

// Charts on both feeds: the line feed against the simulator on loopback and the desktop data
// application's stand-in, on the real clock. The stand-in's market clock is the test's.
class ChartFeedTest : public ChartTest {
  protected:
    ChartFeedTest() {
        Platform::Install(static_cast<TickClock*>(nullptr));
        vendorExtra = QStringLiteral(
                          "[eSignal]\nApplicationId=0123456789ABCDEF0123456789ABCDEF\n"
                          "DataApplication=present\n") +
                      sim_.VendorLines();
    }

    // Starts with both feeds enabled and the symbol indexes of both in the data folder.
    TfrmMain& CreateWithFeeds(TQVDataSource defaultSource = qvdsSNFeed) {
        defaults["DataSource"] = QString::number(defaultSource);
        editSettings = [](TQVUserSettings& settings) {
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Username"),
                                    QStringLiteral("trader"), false);
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("pw"),
                                    true);
            settings.WriteSourceInt(qvdsSNFeed, QStringLiteral("Enabled"), 1);
            settings.WriteSourceInt(qvdsESignal, QStringLiteral("Enabled"), 1);
        };
        WriteSimESignalIndex(DataPath());
        return CreateMain();
    }

    TQVSimHooks* StandIn() { return TQVSimHooks::Of(Engine().ESInterface()); }

    static qvsim::SimOptions WithIndex(const QString& folder) {
        QDir().mkpath(folder);
        qvsim::SimOptions options = LoopbackSimulator::QuietOptions();
        options.dataFolder = folder;
        return options;
    }

    static TQVSimHooksOptions StandInOptions(QDateTime* marketTime) {
        TQVSimHooksOptions options;
        options.entitlementDelayMs = 50;
        options.historyDelayMs = 100;
        options.liveIntervalMs = 0;
        options.marketTime = [marketTime] { return *marketTime; };
        return options;
    }

    // A Wednesday noon, half a minute in.
    QDateTime marketTime_{QDate(2024, 3, 13), QTime(12, 0, 30)};
    TQVScopedSimHooksOptions standIn_{StandInOptions(&marketTime_)};
    LoopbackSimulator sim_{WithIndex(DataPath())};
};
