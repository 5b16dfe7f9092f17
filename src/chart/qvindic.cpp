#include "chart/qvindic.h"

#include <QLocale>
#include <map>

#include "analysis/qvfunctioncycles.h"
#include "plot/qvplot.h"

namespace {

// A mode beyond the table reads as All Cycles, as the cycle functions take it.
QString CyclesText(std::uint8_t mode) {
    const std::string_view name =
        qv::CyclesName(mode <= qv::qvcCustom ? static_cast<qv::TQVCycles>(mode) : qv::qvcAll);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The shortest decimal text that reads back as the value: 2 is "2", 2.5 is "2.5".
QString ShortestText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

qv::AverageKind AverageKindOf(const TQVIndicator& def) {
    if (def.Weighted != 0) {
        return qv::AverageKind::Weighted;
    }
    return def.WeightedIndex != 0 ? qv::AverageKind::WeightedIndex : qv::AverageKind::Simple;
}

// The settings field that holds a companion line's own shown state; nullptr for a line that has
// none.
template <class Settings>
auto ShownSwitch(Settings& settings, TQVCompanion which) -> decltype(&settings.SubVisible) {
    const std::uint8_t code = settings.Function;
    if ((which == TQVCompanion::Smooth && code == qvitCyclesArray) ||
        (which == TQVCompanion::Signal && code == qvitMACD)) {
        return &settings.SubVisible;
    }
    if (which == TQVCompanion::Histogram && code == qvitMACD) {
        return &settings.Exponential;
    }
    return nullptr;
}

}  // namespace

QString IndicatorTitle(const TQVIndicator& def) {
    const QString name = IndicatorTypeName(def.Function);
    const QString period = QString::number(def.Period);
    switch (def.Function) {
        case qvitMovingAverage:
        case qvitExpMovingAverage:
        case qvitTrendic:
        case qvitRSI:
        case qvitStochastic:
        case qvitCCI:
            return name + QStringLiteral(" (") + period + QStringLiteral(")");
        case qvitBollinger:
            return name + QStringLiteral(" (") + period + QStringLiteral(":") +
                   ShortestText(def.Deviation()) + QStringLiteral(")");
        case qvitCyclesTrig:
        case qvitCyclesArray:
            return name + QStringLiteral(" (") + CyclesText(def.Cycles()) + QStringLiteral(")");
        case qvitTrueOBOS:
            return name;
        case qvitMACD:
            return name + QStringLiteral(" (") + period + QStringLiteral(":") +
                   QString::number(def.Small) + QStringLiteral(":") + QString::number(def.Signal) +
                   QStringLiteral(")");
        default:
            return {};
    }
}

TQVIndic::TQVIndic(int id) : id_(id) {}

TQVIndic::~TQVIndic() {
    ReleaseSeries();
}

TQVPlot* TQVIndic::Chart() const {
    return chart_;
}

void TQVIndic::SetChart(TQVPlot* chart) {
    chart_ = chart;
}

TQVFunctionSeries* TQVIndic::Series() const {
    return series_;
}

void TQVIndic::Build(TQVIndicator& def) {
    ReleaseParts();
    indicator_ = &def;
    if (chart_ == nullptr) {
        return;
    }
    CreateParts(def);
    ApplySettings(def);
    SetVisible(def.Active);
}

void TQVIndic::CreateParts(const TQVIndicator& def) {
    CreateSeries(def);
}

void TQVIndic::ReleaseParts() {
    ReleaseSeries();
}

void TQVIndic::CreateSeries(const TQVIndicator& def) {
    series_ = new TQVFunctionSeries(*chart_);
    series_->SetPen({ToQColor(def.Color), def.Width, Qt::SolidLine});
    series_->SetFastDrawing(true);
    series_->SetVisible(false);
    visible_ = false;
}

void TQVIndic::ReleaseSeries() {
    if (series_ != nullptr) {
        series_->RemoveFunction();
        series_->SetSource(nullptr);
        delete series_.data();
    }
    visible_ = false;
}

void TQVIndic::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    if (series_ != nullptr) {
        series_->SetVisible(visible);
    }
    ShowCompanions();
}

void TQVIndic::ApplySettings(const TQVIndicator& settings) {
    settings_ = settings;
    if (series_ == nullptr) {
        return;
    }
    std::map<TQVCompanion, bool> existed;
    for (TQVCompanion which : {TQVCompanion::LowerBand, TQVCompanion::Signal,
                               TQVCompanion::Histogram, TQVCompanion::Smooth}) {
        existed[which] = series_->Companion(which) != nullptr;
    }
    if (!BindFunction(settings)) {
        series_->RemoveFunction();
    }
    auto givePen = [&](TQVCompanion which, TQVColor color, int width) {
        TQVSeries* line = series_->Companion(which);
        if (line != nullptr && !existed[which]) {
            line->SetPen({ToQColor(color), width, Qt::SolidLine});
        }
    };
    givePen(TQVCompanion::LowerBand, settings.SubColor(), settings.SubWidth());
    givePen(TQVCompanion::Smooth, settings.SubColor(), settings.SubWidth());
    givePen(TQVCompanion::Signal, settings.SubColor(), settings.SubWidth());
    givePen(TQVCompanion::Histogram, settings.HistColor, settings.HistWidth());
    ShowCompanions();
    SetTitle(Title());
}

bool TQVIndic::BindFunction(const TQVIndicator& settings) {
    const int period = settings.Period;
    switch (settings.Function) {
        case qvitMovingAverage:
            series_->SetMovingAverage(period, AverageKindOf(settings));
            return true;
        case qvitExpMovingAverage:
            series_->SetExponentialAverage(period);
            return true;
        case qvitBollinger:
            series_->SetBollinger(period, settings.Exponential != 0, settings.Deviation());
            return true;
        default:
            return false;
    }
}

QString TQVIndic::Title() const {
    return IsOverlayType(settings_.Function) ? IndicatorTitle(settings_) : QString();
}

void TQVIndic::SetTitle(const QString& title) {
    if (series_ == nullptr) {
        return;
    }
    series_->SetTitle(title);
    if (TQVSeries* lower = series_->Companion(TQVCompanion::LowerBand)) {
        lower->SetTitle(title);
    }
}

bool TQVIndic::CompanionShown(TQVCompanion which) const {
    const std::uint8_t* shown = ShownSwitch(settings_, which);
    return shown == nullptr || *shown != 0;
}

void TQVIndic::SetCompanionShown(TQVCompanion which, bool shown) {
    if (std::uint8_t* field = ShownSwitch(settings_, which)) {
        *field = shown ? 1 : 0;
        ShowCompanions();
    }
}

void TQVIndic::ShowCompanions() {
    if (series_ == nullptr) {
        return;
    }
    for (TQVCompanion which : {TQVCompanion::LowerBand, TQVCompanion::Signal,
                               TQVCompanion::Histogram, TQVCompanion::Smooth}) {
        if (TQVSeries* line = series_->Companion(which)) {
            line->SetVisible(visible_ && CompanionShown(which));
        }
    }
}
