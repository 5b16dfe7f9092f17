#include "mainwindow/workspacefile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

#include "base/atomicfile.h"
#include "base/xmldocument.h"
#include "chart/chartpanes.h"

namespace {

const QString kRoot = QStringLiteral("QVWorkspace");
const QString kId = QStringLiteral("QVWorkspace-v1.0");
const QString kChart = QStringLiteral("Chart");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// Window places are screen pixels; the limits keep their sums within int.
constexpr int kMaxPoints = 1000000;
constexpr int kMinPlace = -100000;
constexpr int kMaxPlace = 100000;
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
        if (!element_.HasAttribute(name)) {
            if (!fallback) {
                Missing(name);
            }
            return fallback.value_or(low);
        }
        const QString text = element_.Attribute(name);
        bool ok = false;
        const int value = text.toInt(&ok);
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
    void Refuse(const QString& name, const QString& text) {
        Fail(QStringLiteral("%1: %2 \"%3\" cannot be read").arg(where_, name, text));
    }
    bool Ok() const { return error_.isEmpty(); }

  private:
    void Missing(const QString& name) {
        Fail(where_ + QStringLiteral(": ") + name + QStringLiteral(" is missing"));
    }
    void Fail(const QString& reason) {
        if (error_.isEmpty()) {
            error_ = reason;
        }
    }

    const XmlElement& element_;
    QString where_;
    QString& error_;
};

TQVStoredChart ReadChart(const XmlElement& element, int number, QString& error) {
    ElementReader read(element, QStringLiteral("Chart %1").arg(number), error);
    TQVStoredChart chart;
    TQVChartState& s = chart.state;
    s.source = static_cast<TQVDataSource>(read.Int(QStringLiteral("Source"), 0, qvdsNone - 1));
    s.symbol = read.Text(QStringLiteral("Symbol"), true);
    s.group = read.Text(QStringLiteral("Group"));
    s.interval =
        static_cast<TQVInterval>(read.Int(QStringLiteral("Interval"), 0, kIntervalCount - 1));
    s.templateFile = read.Text(QStringLiteral("Template"));
    s.priceStyle = read.Int(QStringLiteral("Style"), -1, kPriceStyleCount - 1, -1);
    s.points = read.Int(QStringLiteral("Points"), 0, kMaxPoints, 0);
    const QString lastShown = read.Text(QStringLiteral("LastShown"));
    if (!lastShown.isEmpty()) {
        s.lastShown = QDateTime::fromString(lastShown, kDateTimeFormat);
        s.atEnd = false;
        if (!s.lastShown.isValid()) {
            read.Refuse(QStringLiteral("LastShown"), lastShown);
        }
    }
    const QString show = read.Text(QStringLiteral("Window"));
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
        chart.geometry = QRect(left, top, width, height);
    }
    return chart;
}

void WriteChart(XmlElement& element, const TQVStoredChart& chart) {
    const TQVChartState& s = chart.state;
    element.SetAttribute(QStringLiteral("Source"), QString::number(s.source));
    element.SetAttribute(QStringLiteral("Symbol"), s.symbol);
    element.SetAttribute(QStringLiteral("Group"), s.group);
    element.SetAttribute(QStringLiteral("Interval"), QString::number(s.interval));
    element.SetAttribute(QStringLiteral("Template"), s.templateFile);
    if (s.priceStyle >= 0) {
        element.SetAttribute(QStringLiteral("Style"), QString::number(s.priceStyle));
    }
    if (s.points > 0) {
        element.SetAttribute(QStringLiteral("Points"), QString::number(s.points));
    }
    if (!s.atEnd && s.lastShown.isValid()) {
        element.SetAttribute(QStringLiteral("LastShown"), s.lastShown.toString(kDateTimeFormat));
    }
    if (!chart.geometry.isEmpty()) {
        element.SetAttribute(QStringLiteral("Window"), kShowNames[static_cast<int>(chart.show)]);
        element.SetAttribute(QStringLiteral("Left"), QString::number(chart.geometry.x()));
        element.SetAttribute(QStringLiteral("Top"), QString::number(chart.geometry.y()));
        element.SetAttribute(QStringLiteral("Width"), QString::number(chart.geometry.width()));
        element.SetAttribute(QStringLiteral("Height"), QString::number(chart.geometry.height()));
    }
}

}  // namespace

std::optional<TQVStoredWorkspace> WorkspaceFile::Read(const QString& fileName, QString* error) {
    QFile file(fileName);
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
    if (root.Name() != kRoot) {
        if (error) {
            *error = QStringLiteral("the file is not a workspace");
        }
        return std::nullopt;
    }
    TQVStoredWorkspace workspace;
    ElementReader read(root, kRoot, failure);
    workspace.restoreCharts = read.Int(QStringLiteral("RestoreCharts"), 0, 1, 1) == 1;
    workspace.layout = static_cast<LayoutMode>(read.Int(QStringLiteral("Layout"), 0, 2, 2));
    int number = 0;
    for (const auto& child : root.Children()) {
        if (child->Name() == kChart) {
            workspace.charts.push_back(ReadChart(*child, ++number, failure));
        }
    }
    workspace.activeChart = read.Int(QStringLiteral("ActiveChart"), -1,
                                     static_cast<int>(workspace.charts.size()) - 1, -1);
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
