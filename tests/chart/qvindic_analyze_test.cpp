// A box's cycle line, computed on the chart from the candle series, equals what the command-line
// analyser prints for the same bars, the 80 projected points included.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "chart/qvindics.h"
#include "indicfixture.h"

namespace {

// One parameter set: the chart's indicator code and cycle mode, paired with the names that the
// analyser's command line takes for the same function and mode.
struct AnalyzeCase {
    std::uint8_t code;
    qv::TQVCycles mode;
    const char* function;  // qvanalyze's name of the function
    const char* modeName;  // and of the mode
};

class IndicAnalyzeTest : public IndicChartFixture,
                         public ::testing::WithParamInterface<AnalyzeCase> {
  protected:
    // Writes the bars as CSV with every digit of the values.
    static QString WriteCsv(const QString& path, const std::vector<TestBar>& bars) {
        // Returns an empty string when the file cannot be opened, and the test checks for that
        // before it goes on. On success it returns the path it was given, so it can also rewrite
        // the existing CSV later.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return {};
        }
        QByteArray text = "Date,Open,High,Low,Close,Volume\n";
        // Seventeen significant digits let each double survive the trip through text, so the
        // analyser reads exactly the values the chart computes from.
        auto number = [](double value) { return QByteArray::number(value, 'g', 17); };
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const TestBar& bar = bars[i];
            // The date column holds the bar's index, counting up from 0.
            text += QByteArray::number(static_cast<qulonglong>(i)) + ',' + number(bar.open) + ',' +
                    number(bar.high) + ',' + number(bar.low) + ',' + number(bar.close) + ',' +
                    number(bar.volume) + '\n';
        }
        file.write(text);
        return path;
    }

    // Runs qvanalyze and returns its JSON report.
    static QJsonObject Analyze(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(QVANALYZE_PATH), arguments);
        // A run that does not finish within 60 seconds, or that exits with a nonzero code, is
        // reported with the tool's error output. The empty object returned then makes the
        // following point-count check fail.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << "qvanalyze failed: " << process.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

    static void ExpectPoints(const TQVSeries& line, const QJsonArray& points) {
        // Each JSON point is an [x, y] pair. The ASSERTs stop this comparison at the first
        // mismatch, so one error is not repeated for every later point.
        ASSERT_EQ(line.Count(), points.size());
        for (int i = 0; i < line.Count(); ++i) {
            const QJsonArray point = points[i].toArray();
            ASSERT_DOUBLE_EQ(line.X(i), point[0].toDouble()) << i;
            ASSERT_DOUBLE_EQ(line.Y(i), point[1].toDouble()) << i;
        }
    }
};

TEST_P(IndicAnalyzeTest, TheBoxLineEqualsTheCommandLineAnalysis) {
    const AnalyzeCase& c = GetParam();
    // 400 bars give 400 computed points plus the 80 projected past the last bar, so the final x is
    // 399 + 80.
    const std::vector<TestBar> bars = WavyBars(400);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = WriteCsv(folder.filePath(QStringLiteral("bars.csv")), bars);
    ASSERT_FALSE(csv.isEmpty());
    FillCandles(bars);

    TQVIndicator def = Definition(c.code);
    def.SetCycles(c.mode);
    TQVIndicBoxes boxes;
    TQVIndicBox& box = boxes.Add();
    box.SetChart(&plot);
    box.Build(def);
    // The line is compared only after Settle() returns, once the source has been given to the
    // built series.
    box.Series()->SetSource(candles);
    Settle();

    const QJsonObject report = Analyze({QStringLiteral("--mode"), QString::fromUtf8(c.modeName),
                                        QString::fromUtf8(c.function), csv});
    const QJsonArray points = report.value(QStringLiteral("points")).toArray();
    ASSERT_EQ(points.size(), 400 + 80);
    ExpectPoints(*box.Series(), points);
    EXPECT_DOUBLE_EQ(box.Series()->X(box.Series()->Count() - 1), 399 + 80);
    // Only the array kind has a Smooth companion, which the analyser reports under "smooth".
    if (c.code == qvitCyclesArray) {
        ExpectPoints(*box.Series()->Companion(TQVCompanion::Smooth),
                     report.value(QStringLiteral("smooth")).toArray());
    }

    // A new bar: the line follows it, still as the analyser computes it.
    std::vector<TestBar> more = WavyBars(401);
    // The new bar is the 401st bar of a fresh 401-bar series. The CSV is then rewritten with the
    // whole series, so the analyser and the chart see the same bars.
    candles->AddOhlc(400, {more[400].open, more[400].high, more[400].low, more[400].close},
                     QStringLiteral("bar 400"));
    Settle();
    WriteCsv(csv, more);
    ExpectPoints(*box.Series(), Analyze({QStringLiteral("--mode"), QString::fromUtf8(c.modeName),
                                         QString::fromUtf8(c.function), csv})
                                    .value(QStringLiteral("points"))
                                    .toArray());
}

// Two modes of the trig function and one mode of the array function run through the same
// comparison.
INSTANTIATE_TEST_SUITE_P(
    CycleKinds, IndicAnalyzeTest,
    ::testing::Values(AnalyzeCase{qvitCyclesTrig, qv::qvcAll, "cycles-trig", "all"},
                      AnalyzeCase{qvitCyclesTrig, qv::qvcBartTrade, "cycles-trig", "bartels-trade"},
                      AnalyzeCase{qvitCyclesArray, qv::qvcAll, "cycles-array", "all"}));

}  // namespace
