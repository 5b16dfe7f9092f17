#pragma once

#include <QPointer>
#include <QString>

#include <optional>
#include <span>
#include <vector>

#include "analysis/projectionscore.h"

class TQVAnnotation;
class TQVFunctionSeries;
class TQVIndicBox;
class TQVIndicBoxes;
class TQVPlot;

// How a cycle line's projection from the cut bar did over the bars known after it. closes are
// the closes its line was computed from (a recomputation still pending runs first) (index 0 .. cut)
// followed by those known after the cut.
qv::ProjectionScore ScoreCycleLine(TQVFunctionSeries& line, std::span<const double> closes,
                                   int cut);
// One line for a score: the direction hit rate, the turning points matched, the correlation
// and the number of bars scored; or why nothing was scored.
QString ProjectionScoreText(const qv::ProjectionScore& score);

// While a chart is back-tested, a small label under the caption of each Cycles-Trig and
// Cycles-Array box shows how its projection did over the bars already known after the cut.
class TQVProjectionScorePanels {
  public:
    explicit TQVProjectionScorePanels(TQVPlot& plot);
    ~TQVProjectionScorePanels();
    TQVProjectionScorePanels(const TQVProjectionScorePanels&) = delete;
    TQVProjectionScorePanels& operator=(const TQVProjectionScorePanels&) = delete;

    // Scores every cycle box anew (see ScoreCycleLine) and shows the panels.
    void Update(const TQVIndicBoxes& boxes, std::span<const double> closes, int cut);
    // Removes every panel (the chart is live again).
    void Clear();
    // Puts each panel under its box's caption and shows it with its box; may run while the
    // chart draws.
    void Place();

    int Count() const { return static_cast<int>(panels_.size()); }
    // The score and text shown for box; nothing when it has no panel.
    std::optional<qv::ProjectionScore> Score(const TQVIndicBox& box) const;
    QString Text(const TQVIndicBox& box) const;

  private:
    struct Panel {
        QPointer<TQVIndicBox> box;
        QPointer<TQVAnnotation> label;
        qv::ProjectionScore score;
    };
    const Panel* Find(const TQVIndicBox& box) const;

    TQVPlot& plot_;
    std::vector<Panel> panels_;
};
