/*
 * Scores how a cycle line's projection from the cut bar matched the closes known after it, and
 * shows each score as a label under its indicator box's caption. ScoreCycleLine brings the line up
 * to date, copies its projected values only when the model selected at least one cycle, and passes
 * them with the model's smooth values to ScoreProjection; ProjectionScoreText turns the result
 * into one line. TQVProjectionScorePanels::Update replaces all panels with one per box whose line
 * runs a Cycles-Trig or Cycles-Array model, then Place positions them. Score and Text look a panel
 * up by box pointer, and QPointer fields go null if a box or label is destroyed elsewhere.
 */
#include "chart/projectionscorepanels.h"

#include <vector>

#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "chart/qvindics.h"
#include "plot/qvannotation.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"

namespace {

// Space between the bottom of a box's caption and the top of its score label.
constexpr int kPanelGap = 2;

// The cycles the model selected at its last computation; nullopt for no cycle model.
std::optional<bool> SelectedAny(const qv::TQVFunction* function) {
    // The Trig type is tried first, then the Array type; any other function, or null, gives
    // nullopt.
    if (const auto* trig = dynamic_cast<const qv::TQVFunctionCyclesTrig*>(function)) {
        return !trig->SelectedCycles().empty();
    }
    if (const auto* array = dynamic_cast<const qv::TQVFunctionCyclesArray*>(function)) {
        return !array->SelectedCycles().empty();
    }
    return std::nullopt;
}

// The rate is a fraction: 0.625 becomes qRound(62.5) = 63, shown as "63 %".
QString Percent(double rate) {
    return QString::number(qRound(rate * 100)) + QStringLiteral(" %");
}

}  // namespace

qv::ProjectionScore ScoreCycleLine(TQVFunctionSeries& line, std::span<const double> closes,
                                   int cut) {
    // A pending recomputation runs first, so the Y values and smooth values below match the
    // current closes.
    if (line.RecomputePending()) {
        line.RecomputeNow();
    }
    const qv::TQVFunction* function = line.Analysis();
    const auto* cycles = dynamic_cast<const qv::TQVFunctionCycles*>(function);
    const std::optional<bool> selected = SelectedAny(function);
    std::vector<double> projection;
    // With no cycle selected, or no cycle model, the projection stays empty and only the smooth
    // values are scored.
    if (cycles && selected.value_or(false)) {
        projection.reserve(static_cast<std::size_t>(line.Count()));
        for (int i = 0; i < line.Count(); ++i) {
            projection.push_back(line.Y(i));
        }
    }
    // A line without a cycle model passes an empty span of smooth values.
    const std::span<const double> smooth =
        cycles ? cycles->SmoothValues() : std::span<const double>();
    qv::ProjectionScore score = qv::ScoreProjection(closes, cut, {smooth, projection},
                                                    qv::TQVFunctionCycles::ProjectionBars);
    // Indices 0..cut give cut + 1 bars; with cut 20 and MinCyclePoints 32, 21 < 32 so NoProjection
    // is reported as TooFewBars instead.
    if (cycles && cut + 1 < cycles->MinCyclePoints() &&
        score.status == qv::ScoreStatus::NoProjection) {
        score.status = qv::ScoreStatus::TooFewBars;
    }
    return score;
}

QString ProjectionScoreText(const qv::ProjectionScore& score) {
    // Scored breaks out to the formatted summary; each other status returns its fixed message.
    switch (score.status) {
        case qv::ScoreStatus::Scored:
            break;
        case qv::ScoreStatus::NoBarsKnown:
            return QStringLiteral("Projection: no bars known after the cut yet");
        case qv::ScoreStatus::TooFewBars:
            return QStringLiteral("Projection: too few bars to look for cycles");
        case qv::ScoreStatus::NoProjection:
            return QStringLiteral("Projection: no cycle projected");
    }
    QString text = QStringLiteral("Projection over %1 bars: direction %2, turning points %3 of %4")
                       .arg(score.barsScored)
                       .arg(Percent(score.directionHitRate))
                       .arg(score.matchedTurns)
                       .arg(score.projectedTurns);
    // The correlation shows with two decimals only when bars were correlated; otherwise a dash.
    text += score.correlationBars > 0
                ? QStringLiteral(", correlation ") + QString::number(score.correlation, 'f', 2)
                : QStringLiteral(", correlation -");
    return text;
}

TQVProjectionScorePanels::TQVProjectionScorePanels(TQVPlot& plot) : plot_(plot) {}

// Clear deletes the labels this object created.
TQVProjectionScorePanels::~TQVProjectionScorePanels() {
    Clear();
}

void TQVProjectionScorePanels::Update(const TQVIndicBoxes& boxes, std::span<const double> closes,
                                      int cut) {
    // Each update starts from no panels, so repeated calls never stack labels.
    Clear();
    for (int i = 0; i < boxes.Count(); ++i) {
        TQVIndicBox& box = boxes.Item(i);
        // An optional in a condition tests presence, not its value, so a cycle box with no
        // selected cycle still gets a panel, whose text then explains why nothing was scored.
        if (!box.Series() || !SelectedAny(box.Series()->Analysis())) {
            continue;
        }
        // The score is computed once here; Place and Score only reuse it.
        Panel panel{&box, new TQVAnnotation(plot_), ScoreCycleLine(*box.Series(), closes, cut)};
        panel.label->SetBackground(Qt::transparent);
        panel.label->SetFrame(TQVFrameStyle::None);
        panel.label->SetTextColor(Qt::darkBlue);
        panel.label->SetText(ProjectionScoreText(panel.score));
        panels_.push_back(panel);
    }
    Place();
}

void TQVProjectionScorePanels::Clear() {
    for (Panel& panel : panels_) {
        // A label already destroyed reads as null through the QPointer, and deleting null does
        // nothing.
        delete panel.label.data();
    }
    panels_.clear();
}

void TQVProjectionScorePanels::Place() {
    for (Panel& panel : panels_) {
        if (!panel.label) {
            continue;
        }
        const TQVAnnotation* caption = panel.box ? panel.box->Label() : nullptr;
        // The label is shown only while its box still exists, has a caption and is visible;
        // otherwise it is deactivated and left where it was.
        const bool shown = caption && panel.box->Visible();
        panel.label->SetActive(shown);
        if (shown) {
            panel.label->SetPosition(caption->Left(),
                                     caption->Top() + caption->Height() + kPanelGap);
        }
    }
}

// A linear search by pointer identity that returns the first matching panel.
const TQVProjectionScorePanels::Panel* TQVProjectionScorePanels::Find(
    const TQVIndicBox& box) const {
    for (const Panel& panel : panels_) {
        if (panel.box == &box) {
            return &panel;
        }
    }
    return nullptr;
}

std::optional<qv::ProjectionScore> TQVProjectionScorePanels::Score(const TQVIndicBox& box) const {
    const Panel* panel = Find(box);
    // The stored score is returned as a copy.
    return panel ? std::optional(panel->score) : std::nullopt;
}

QString TQVProjectionScorePanels::Text(const TQVIndicBox& box) const {
    const Panel* panel = Find(box);
    // An empty string when the box has no panel or its label has been destroyed.
    return panel && panel->label ? panel->label->Text() : QString();
}
