/*
 * Reads and writes the workspace file as XML: a QVWorkspace root holding Chart elements, each with
 * Indicators and TrendLine children. Parse reads attributes through ElementReader objects that
 * share one string keeping the first fault. Reading goes on after a fault with in-range values, so
 * counts and notes still complete, but any fault makes the whole parse fail. Limits cut how many
 * charts, indicators and trend lines are read, and cap widths; these cuts are reported as notes,
 * not faults. Write serializes the workspace and hands the bytes to WriteFileAtomically.
 */
#include "mainwindow/workspacefile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/atomicfile.h"
#include "base/xmldocument.h"
#include "chart/chartpanes.h"
#include "chart/qvtemplate.h"

namespace {

const QString kRoot = QStringLiteral("QVWorkspace");
const QString kId = QStringLiteral("QVWorkspace-v1.0");
const QString kChart = QStringLiteral("Chart");
const QString kIndicators = QStringLiteral("Indicators");
const QString kIndicator = QStringLiteral("Indicator");
const QString kTrendLine = QStringLiteral("TrendLine");
// This format is used for LastShown only and carries no time zone. Trend line times use ISO with
// milliseconds instead.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// Window places are screen pixels; the limits keep their sums within int.
constexpr int kMaxPoints = 1000000;
constexpr int kMinPlace = -100000;
constexpr int kMaxPlace = 100000;
// Indexed by TQVWindowShow, so the order must follow that enum; on reading, the position found is
// cast back to it.
const std::array<QString, 3> kShowNames = {QStringLiteral("Normal"), QStringLiteral("Maximized"),
                                           QStringLiteral("Minimized")};

// Reads the attributes of one element, keeping the first reason a value is refused.
class ElementReader {
  public:
    ElementReader(const XmlElement& element, QString where, QString& error)
        : element_(element), where_(std::move(where)), error_(error) {}

    // An integer within [low, high]; fallback when the attribute is missing, which is refused
    // when there is none.
    int Int(const QString& name, int low, int high, std::optional<int> fallback = std::nullopt) {
        // On a missing attribute with no fallback, the fault is recorded and low is returned, so
        // the caller always gets a value in range.
        if (!element_.HasAttribute(name)) {
            if (!fallback) {
                Missing(name);
            }
            return fallback.value_or(low);
        }
        const QString text = element_.Attribute(name);
        bool ok = false;
        const int value = text.toInt(&ok);
        // A non-numeric or out-of-range value also returns low. Example: Hidden "2" with range 0
        // to 1 records a fault and gives 0.
        if (!ok || value < low || value > high) {
            Refuse(name, text);
            return low;
        }
        return value;
    }
    QString Text(const QString& name, bool required = false) {
        const QString text = element_.Attribute(name);
        if (required && text.isEmpty()) {
            Missing(name);
        }
        return text;
    }
    // A finite number written with a ".".
    double Decimal(const QString& name) {
        const QString text = Text(name, true);
        bool ok = false;
        // The C locale reads a "." whatever the user's locale, matching how WriteChartContent
        // writes numbers.
        const double value = QLocale::c().toDouble(text, &ok);
        // An empty text was already reported as missing by Text, so only a present but bad text is
        // refused. Any failure yields 0.
        if (!text.isEmpty() && (!ok || !std::isfinite(value))) {
            Refuse(name, text);
        }
        return ok && std::isfinite(value) ? value : 0;
    }
    QDateTime DateTime(const QString& name) {
        const QString text = Text(name, true);
        const QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!text.isEmpty() && !value.isValid()) {
            Refuse(name, text);
        }
        return value;
    }
    void Refuse(const QString& name, const QString& text) {
        Fail(QStringLiteral("%1: %2 \"%3\" cannot be read").arg(where_, name, text));
    }
    void Fail(const QString& reason) {
        // Only the first reason is kept, so the error reported points to the earliest fault met in
        // reading order.
        if (error_.isEmpty()) {
            error_ = reason;
        }
    }
    const QString& Where() const { return where_; }

  private:
    void Missing(const QString& name) {
        Fail(where_ + QStringLiteral(": ") + name + QStringLiteral(" is missing"));
    }

    const XmlElement& element_;
    QString where_;
    QString& error_;
};

// The chart's indicators, at most as many as a chart draws.
std::vector<TQVStoredIndicator> ReadIndicators(const XmlElement& indicators, ElementReader& chart,
                                               QStringList& notes, bool& limitedWidths,
                                               QString& error) {
    std::vector<TQVStoredIndicator> read;
    int count = 0;
    for (const auto& child : indicators.Children()) {
        if (child->Name() != kIndicator) {
            continue;
        }
        // Indicators past the limit still raise count, so the note gives the true total.
        if (++count > kMaxChartIndicators) {
            continue;  // counted, not read
        }
        const QString where = chart.Where() + QStringLiteral(": Indicator %1").arg(count);
        TQVStoredIndicator stored;
        QString fault;
        bool limited = false;
        // A fault in an indicator element is reported through the chart's reader, prefixed with
        // chart and indicator numbers. The indicator is still added.
        if (!ReadIndicatorElement(*child, stored.settings, QLocale::c(), &fault, &limited)) {
            chart.Fail(where + QStringLiteral(": ") + fault);
        }
        limitedWidths = limitedWidths || limited;
        // Hidden is optional and defaults to 0. A separate reader gives messages the indicator's
        // own place while sharing the same error string.
        stored.hidden = ElementReader(*child, where, error).Int(QStringLiteral("Hidden"), 0, 1, 0);
        read.push_back(stored);
    }
    if (count > kMaxChartIndicators) {
        notes.append(chart.Where() + QStringLiteral(": ") + IndicatorCountNote(count));
    }
    return read;
}

TQVStoredTrendLine ReadTrendLine(const XmlElement& element, const QString& where,
                                 bool& limitedWidths, QString& error) {
    ElementReader read(element, where, error);
    TQVStoredTrendLine line;
    // Pane has no fallback, so a missing pane is a fault. It may range from 0 up to
    // kMaxChartIndicators.
    line.pane = read.Int(QStringLiteral("Pane"), 0, kMaxChartIndicators);
    const QString color = read.Text(QStringLiteral("Color"), true);
    // A color HexToColor cannot read is refused, while an empty one was already reported missing.
    // In both cases line.color is not assigned.
    if (const std::optional<TQVColor> value = HexToColor(color)) {
        line.color = *value;
    } else if (!color.isEmpty()) {
        read.Refuse(QStringLiteral("Color"), color);
    }
    // Any positive width is accepted and then capped, so a wide line is noted rather than refused.
    // Example: were the cap 10, a Width of 40 would be stored as 10 and set limitedWidths.
    const int width = read.Int(QStringLiteral("Width"), 1, std::numeric_limits<int>::max());
    line.width = std::min(width, kMaxLineWidth);
    limitedWidths = limitedWidths || width > kMaxLineWidth;
    line.start = read.DateTime(QStringLiteral("Start"));
    line.startValue = read.Decimal(QStringLiteral("StartValue"));
    line.end = read.DateTime(QStringLiteral("End"));
    line.endValue = read.Decimal(QStringLiteral("EndValue"));
    return line;
}

// The indicators and trend lines stored inside a chart element.
void ReadChartContent(const XmlElement& element, ElementReader& chart, TQVChartState& state,
                      QStringList& notes, QString& error) {
    bool limitedWidths = false;
    // Without an Indicators element, state.indicators is not assigned. A present element, even an
    // empty one, assigns a list.
    if (const XmlElement* indicators = element.FirstChild(kIndicators)) {
        state.indicators = ReadIndicators(*indicators, chart, notes, limitedWidths, error);
    }
    int lines = 0;
    for (const auto& child : element.Children()) {
        // The counter only rises for TrendLine elements; those past the limit are counted but not
        // read.
        if (child->Name() != kTrendLine || ++lines > WorkspaceFile::kMaxTrendLines) {
            continue;
        }
        state.trendLines.push_back(
            ReadTrendLine(*child, chart.Where() + QStringLiteral(": TrendLine %1").arg(lines),
                          limitedWidths, error));
    }
    if (lines > WorkspaceFile::kMaxTrendLines) {
        notes.append(chart.Where() +
                     QStringLiteral(": it holds %1 trend lines, of which the first %2 are restored")
                         .arg(lines)
                         .arg(WorkspaceFile::kMaxTrendLines));
    }
    // One note per chart covers every capped width, from indicators and trend lines together.
    if (limitedWidths) {
        notes.append(chart.Where() + QStringLiteral(": ") + LineWidthNote());
    }
}

TQVStoredChart ReadChart(const XmlElement& element, int number, QStringList& notes,
                         QString& error) {
    // Messages name the chart by its 1-based position among the Chart elements.
    ElementReader read(element, QStringLiteral("Chart %1").arg(number), error);
    TQVStoredChart chart;
    TQVChartState& s = chart.state;
    // Source and Interval are required and must fall within their enums. A bad value records a
    // fault and becomes 0.
    s.source = static_cast<TQVDataSource>(read.Int(QStringLiteral("Source"), 0, qvdsNone - 1));
    s.symbol = read.Text(QStringLiteral("Symbol"), true);
    s.group = read.Text(QStringLiteral("Group"));
    s.interval =
        static_cast<TQVInterval>(read.Int(QStringLiteral("Interval"), 0, kIntervalCount - 1));
    s.templateFile = read.Text(QStringLiteral("Template"));
    // Style defaults to -1 when absent, the value WriteChart leaves out; Points defaults to 0 the
    // same way.
    s.priceStyle = read.Int(QStringLiteral("Style"), -1, kPriceStyleCount - 1, -1);
    s.points = read.Int(QStringLiteral("Points"), 0, kMaxPoints, 0);
    const QString lastShown = read.Text(QStringLiteral("LastShown"));
    if (!lastShown.isEmpty()) {
        // A LastShown value means the chart was not at its end when stored. atEnd is cleared even
        // when the text cannot be read.
        s.lastShown = QDateTime::fromString(lastShown, kDateTimeFormat);
        s.atEnd = false;
        if (!s.lastShown.isValid()) {
            read.Refuse(QStringLiteral("LastShown"), lastShown);
        }
    }
    const QString show = read.Text(QStringLiteral("Window"));
    // Window and the four place attributes are written together, so Window being present makes
    // Left, Top, Width and Height required.
    if (!show.isEmpty()) {
        const auto found = std::find(kShowNames.cbegin(), kShowNames.cend(), show);
        if (found == kShowNames.cend()) {
            read.Refuse(QStringLiteral("Window"), show);
        } else {
            chart.show = static_cast<TQVWindowShow>(found - kShowNames.cbegin());
        }
        // One after the other, so the first missing one is the one told.
        const int left = read.Int(QStringLiteral("Left"), kMinPlace, kMaxPlace);
        const int top = read.Int(QStringLiteral("Top"), kMinPlace, kMaxPlace);
        const int width = read.Int(QStringLiteral("Width"), 1, kMaxPlace);
        const int height = read.Int(QStringLiteral("Height"), 1, kMaxPlace);
        // Width and height are at least 1 even after a fault, so a chart with a Window attribute
        // never gets an empty geometry.
        chart.geometry = QRect(left, top, width, height);
    }
    ReadChartContent(element, read, s, notes, error);
    return chart;
}

void WriteChartContent(XmlElement& element, const TQVChartState& s) {
    if (s.indicators) {
        XmlElement& indicators = *element.AddChild(kIndicators);
        for (const TQVStoredIndicator& stored : *s.indicators) {
            XmlElement& indicator = *indicators.AddChild(kIndicator);
            WriteIndicatorElement(indicator, stored.settings, QLocale::c());
            if (stored.hidden) {
                indicator.SetAttribute(QStringLiteral("Hidden"), QStringLiteral("1"));
            }
        }
    }
    // Gives the shortest text that reads back to the same double, in the C locale to match
    // Decimal.
    const auto number = [](double value) {
        return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    };
    for (const TQVStoredTrendLine& line : s.trendLines) {
        XmlElement& written = *element.AddChild(kTrendLine);
        written.SetAttribute(QStringLiteral("Pane"), QString::number(line.pane));
        written.SetAttribute(QStringLiteral("Color"), ColorToHex(line.color));
        written.SetAttribute(QStringLiteral("Width"), QString::number(line.width));
        written.SetAttribute(QStringLiteral("Start"), line.start.toString(Qt::ISODateWithMs));
        written.SetAttribute(QStringLiteral("StartValue"), number(line.startValue));
        written.SetAttribute(QStringLiteral("End"), line.end.toString(Qt::ISODateWithMs));
        written.SetAttribute(QStringLiteral("EndValue"), number(line.endValue));
    }
}

void WriteChart(XmlElement& element, const TQVStoredChart& chart) {
    const TQVChartState& s = chart.state;
    element.SetAttribute(QStringLiteral("Source"), QString::number(s.source));
    element.SetAttribute(QStringLiteral("Symbol"), s.symbol);
    element.SetAttribute(QStringLiteral("Group"), s.group);
    element.SetAttribute(QStringLiteral("Interval"), QString::number(s.interval));
    element.SetAttribute(QStringLiteral("Template"), s.templateFile);
    // Defaults write no attribute: a negative style, zero points and a chart at its end. ReadChart
    // restores the same defaults when these attributes are absent.
    if (s.priceStyle >= 0) {
        element.SetAttribute(QStringLiteral("Style"), QString::number(s.priceStyle));
    }
    if (s.points > 0) {
        element.SetAttribute(QStringLiteral("Points"), QString::number(s.points));
    }
    if (!s.atEnd && s.lastShown.isValid()) {
        element.SetAttribute(QStringLiteral("LastShown"), s.lastShown.toString(kDateTimeFormat));
    }
    // An empty geometry writes no Window or place attributes, so the layout places the chart when
    // it is read back.
    if (!chart.geometry.isEmpty()) {
        element.SetAttribute(QStringLiteral("Window"), kShowNames[static_cast<int>(chart.show)]);
        element.SetAttribute(QStringLiteral("Left"), QString::number(chart.geometry.x()));
        element.SetAttribute(QStringLiteral("Top"), QString::number(chart.geometry.y()));
        element.SetAttribute(QStringLiteral("Width"), QString::number(chart.geometry.width()));
        element.SetAttribute(QStringLiteral("Height"), QString::number(chart.geometry.height()));
    }
    WriteChartContent(element, s);
}

}  // namespace

std::optional<TQVStoredWorkspace> WorkspaceFile::Read(const QString& fileName, QString* error) {
    QFile file(fileName);
    // A file that cannot be opened gives the device's error string and no workspace.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    return Parse(file.readAll(), error);
}

std::optional<TQVStoredWorkspace> WorkspaceFile::Parse(const QByteArray& text, QString* error) {
    XmlDocument document;
    QString failure;
    if (!document.Parse(text, &failure)) {
        if (error) {
            *error = failure;
        }
        return std::nullopt;
    }
    const XmlElement& root = *document.Root();
    // A document with a different root element is refused before any attribute is read.
    if (root.Name() != kRoot) {
        if (error) {
            *error = QStringLiteral("the file is not a workspace");
        }
        return std::nullopt;
    }
    TQVStoredWorkspace workspace;
    // failure is shared by every reader below, so it holds the first fault found anywhere in the
    // file.
    ElementReader read(root, kRoot, failure);
    workspace.restoreCharts = read.Int(QStringLiteral("RestoreCharts"), 0, 1, 1) == 1;
    workspace.layout = static_cast<LayoutMode>(read.Int(QStringLiteral("Layout"), 0, 2, 2));
    int number = 0;
    for (const auto& child : root.Children()) {
        // The charts beyond those restored are counted, not read.
        if (child->Name() == kChart && ++number <= WorkspaceFile::kMaxRestoredCharts) {
            workspace.charts.push_back(ReadChart(*child, number, workspace.notes, failure));
        }
    }
    // Read after the loop because its upper bound is the number of Chart elements; -1 means none.
    // Example: 3 charts allow -1 to 2.
    workspace.activeChart = read.Int(QStringLiteral("ActiveChart"), -1, number - 1, -1);
    if (number > WorkspaceFile::kMaxRestoredCharts) {
        workspace.notes.prepend(
            QStringLiteral("it holds %1 charts, of which the first %2 are restored")
                .arg(number)
                .arg(WorkspaceFile::kMaxRestoredCharts));
        // An active chart beyond the restored ones is cleared rather than refused.
        if (workspace.activeChart >= WorkspaceFile::kMaxRestoredCharts) {
            workspace.activeChart = -1;
        }
    }
    // Notes survive only a successful read; any fault discards the whole workspace.
    if (!failure.isEmpty()) {
        if (error) {
            *error = failure;
        }
        return std::nullopt;
    }
    return workspace;
}

QByteArray WorkspaceFile::Serialize(const TQVStoredWorkspace& workspace) {
    XmlDocument document;
    XmlElement* root = document.SetRoot(kRoot);
    root->SetAttribute(QStringLiteral("ID"), kId);
    root->SetAttribute(QStringLiteral("RestoreCharts"),
                       workspace.restoreCharts ? QStringLiteral("1") : QStringLiteral("0"));
    root->SetAttribute(QStringLiteral("Layout"),
                       QString::number(static_cast<int>(workspace.layout)));
    root->SetAttribute(QStringLiteral("ActiveChart"), QString::number(workspace.activeChart));
    for (const TQVStoredChart& chart : workspace.charts) {
        WriteChart(*root->AddChild(kChart), chart);
    }
    return document.Serialize(true);
}

bool WorkspaceFile::Write(const QString& fileName, const TQVStoredWorkspace& workspace,
                          QString* error) {
    return WriteFileAtomically(fileName, Serialize(workspace), error);
}
