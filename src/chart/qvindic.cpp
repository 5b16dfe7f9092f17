/*
 * Builds and drives an overlay: one function line on the price pane with its companion lines.
 * Build frees the previous parts, creates the hidden series, applies settings and then sets
 * visibility. ApplySettings binds the kind's function and calls ApplyPens, which sets pens and
 * companion visibility. settings_ is the working copy that pens, titles and companion switches are
 * read from. visible_ and each companion's switch together decide whether a companion line is
 * drawn.
 */
#include "chart/qvindic.h"

#include <algorithm>

#include "chart/indicatorkinds.h"
#include "plot/qvplot.h"

namespace {

// The companion slots that ShowCompanions walks whatever the kind is; a slot without a line is
// skipped.
constexpr TQVCompanion kCompanions[] = {TQVCompanion::LowerBand, TQVCompanion::Signal,
                                        TQVCompanion::Histogram, TQVCompanion::Smooth};

}  // namespace

QString IndicatorTitle(const TQVIndicator& def) {
    return TQVIndicatorKinds::Of(def.Function).Title(def);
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

// ReleaseParts runs first so that a rebuild never leaves the previous build's line on the chart.
// Without a chart, settings_ and visible_ keep their earlier values.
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

// visible_ is reset along with the hidden series so that the SetVisible(def.Active) that Build
// calls next is not cut short by its equality check.
void TQVIndic::CreateSeries(const TQVIndicator& def) {
    series_ = new TQVFunctionSeries(*chart_);
    series_->SetPen({ToQColor(def.Color), def.Width, Qt::SolidLine});
    series_->SetFastDrawing(true);
    series_->SetVisible(false);
    visible_ = false;
}

// Deleting through the QPointer leaves series_ null, so Series() and the null checks elsewhere see
// the release. The later release in the destructor then skips the delete.
void TQVIndic::ReleaseSeries() {
    if (series_ != nullptr) {
        series_->RemoveFunction();
        series_->SetSource(nullptr);
        delete series_.data();
    }
    visible_ = false;
}

// A call that matches the current state does nothing, companions included.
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

const TQVIndicatorKind& TQVIndic::Kind() const {
    return TQVIndicatorKinds::Of(settings_.Function);
}

// Every pen is raised to at least one pixel. A Width of 0 becomes 1, and 3 stays 3. Companion pens
// are read and written back through the kind, because their fields differ from kind to kind.
TQVIndicator TQVIndic::Drawable(const TQVIndicator& settings) const {
    TQVIndicator drawn = settings;
    drawn.Width = std::max(drawn.Width, 1);
    const TQVIndicatorKind& kind = TQVIndicatorKinds::Of(settings.Function);
    for (TQVCompanion which : kind.Companions()) {
        TQVPen pen = kind.CompanionPen(which, drawn);
        pen.Width = std::max(pen.Width, 1);
        kind.SetCompanionPen(which, drawn, pen);
    }
    return drawn;
}

// Without a line the settings are stored as given, not clamped. When the kind is not drawn in this
// pane or its Bind fails, the function is removed so that the line does not keep running the
// previous one.
void TQVIndic::ApplySettings(const TQVIndicator& settings) {
    settings_ = series_ != nullptr ? Drawable(settings) : settings;
    if (series_ == nullptr) {
        return;
    }
    if (!BindFunction(settings_)) {
        series_->RemoveFunction();
    }
    ApplyPens(settings_);
    SetTitle(Title());
}

// Drawable runs again here as well; it changes nothing on settings that are already clamped.
void TQVIndic::ApplyPens(const TQVIndicator& settings) {
    if (series_ == nullptr) {
        settings_ = settings;
        return;
    }
    settings_ = Drawable(settings);
    series_->SetPen({ToQColor(settings_.Color), settings_.Width, Qt::SolidLine});
    const TQVIndicatorKind& kind = Kind();
    for (TQVCompanion which : kind.Companions()) {
        if (TQVSeries* line = series_->Companion(which)) {
            line->SetPen(kind.CompanionPen(which, settings_));
        }
    }
    ShowCompanions();
}

// Bind is reached only for overlay kinds, because && stops at the pane test.
bool TQVIndic::BindFunction(const TQVIndicator& settings) {
    const TQVIndicatorKind& kind = TQVIndicatorKinds::Of(settings.Function);
    return kind.Pane() == TQVIndicatorPane::Overlay && kind.Bind(*series_, settings);
}

// A box kind in an overlay record gets an empty title, to match the line that BindFunction left
// without a function.
QString TQVIndic::Title() const {
    const TQVIndicatorKind& kind = Kind();
    return kind.Pane() == TQVIndicatorPane::Overlay ? kind.Title(settings_) : QString();
}

// Only companions the kind marks as following the main line share its title; the others keep
// theirs.
void TQVIndic::SetTitle(const QString& title) {
    if (series_ == nullptr) {
        return;
    }
    series_->SetTitle(title);
    const TQVIndicatorKind& kind = Kind();
    for (TQVCompanion which : kind.Companions()) {
        TQVSeries* line = series_->Companion(which);
        if (line != nullptr && kind.FollowsMainLine(which)) {
            line->SetTitle(title);
        }
    }
}

// The copy is needed because CompanionSwitch takes a mutable definition. A kind with no switch for
// this companion returns null, and the companion then always counts as shown.
bool TQVIndic::CompanionShown(TQVCompanion which) const {
    TQVIndicator settings = settings_;
    const std::uint8_t* shown = Kind().CompanionSwitch(which, settings);
    return shown == nullptr || *shown != 0;
}

// The switch is written into settings_, never into the definition. When the kind has no switch for
// this companion, the call has no effect.
void TQVIndic::SetCompanionShown(TQVCompanion which, bool shown) {
    if (std::uint8_t* field = Kind().CompanionSwitch(which, settings_)) {
        *field = shown ? 1 : 0;
        ShowCompanions();
    }
}

void TQVIndic::ShowCompanions() {
    if (series_ == nullptr) {
        return;
    }
    for (TQVCompanion which : kCompanions) {
        if (TQVSeries* line = series_->Companion(which)) {
            line->SetVisible(visible_ && CompanionShown(which));
        }
    }
}
