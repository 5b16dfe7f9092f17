#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "analysis/qvfunction.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "plot/qvlineseries.h"

class TQVFunctionCalculation;

// The extra lines a function may draw beside its output, by their role: a lower band, a signal
// line, a histogram (bars from zero) and a smoothing line. Which a function draws is its
// owner's choice.
enum class TQVCompanion { LowerBand, Signal, Histogram, Smooth };

// A line series computed from a source series: an analysis function (Fourier, Cycles-Trig,
// Cycles-Array, Trendic, TrueOBOS), for which the series is the host, or a computation the owner
// hands over, which reads the source's value lists and writes the output and its companions:
// anew each time (SetComputation), or by updating what it wrote before (SetUpdatingComputation).
// The series knows no particular indicator.
//
// The output is recomputed whenever the source changes (its DataChanged) or the function asks
// for it, at most once per event-loop pass and always before the next draw; RecomputeNow does it
// at once. A recomputation first clears the output and its companions; for an updating
// computation it does so only on its first call after a new binding, after SetSource, and
// whenever the source is empty, so nothing of another binding or source survives. Re-entry is
// safe: a request made while computing is ignored (the running computation's output stands), and
// a function replaced or removed while computing lives until the computation ends. The
// function's beeps and error messages reach the plot's hooks from the event loop, after the
// computation.
//
// Companion lines are series of their own, owned by this one, drawn against its axes (they
// follow SetHorizontalAxis/SetVerticalAxis); they are shown or hidden and given pens separately.
// Analysis functions may write more points than the source has (projections beyond the last bar).
class TQVFunctionSeries : public TQVLineSeries {
    Q_OBJECT
  public:
    using AnalysisFactory = std::function<std::unique_ptr<qv::TQVFunction>(
        qv::FunctionHost& host, qv::SmoothLineHost& smoothLine)>;
    // Writes the output (and the companions) anew from the source; the lines start empty.
    using Computation = std::function<void(const TQVSeries& source, TQVFunctionSeries& output)>;
    // Brings the output (and the companions) up to date with the source. restart: the lines
    // were emptied; otherwise they hold what the previous call left in them.
    using UpdatingComputation =
        std::function<void(const TQVSeries& source, TQVFunctionSeries& output, bool restart)>;

    explicit TQVFunctionSeries(TQVPlot& plot);
    ~TQVFunctionSeries() override;

    TQVSeries* Source() const { return source_; }
    void SetSource(TQVSeries* source);

    // Binds a new analysis function of type F to this series and returns it for its settings.
    // A function taking a SmoothLineHost (Cycles-Array) gets the Smooth companion.
    template <class F>
    F& SetAnalysis() {
        constexpr bool smooth = std::is_constructible_v<F, qv::FunctionHost&, qv::SmoothLineHost&>;
        return static_cast<F&>(SetAnalysis(
            [](qv::FunctionHost& host,
               [[maybe_unused]] qv::SmoothLineHost& line) -> std::unique_ptr<qv::TQVFunction> {
                if constexpr (smooth) {
                    return std::make_unique<F>(host, line);
                } else {
                    return std::make_unique<F>(host);
                }
            },
            smooth));
    }
    qv::TQVFunction& SetAnalysis(const AnalysisFactory& factory, bool smoothLine);
    // The analysis function, or nullptr (no function or a standard indicator).
    qv::TQVFunction* Analysis() const;

    // Binds a computation that draws these companion lines beside the output (companions it
    // already had keep their pens; the others go).
    void SetComputation(Computation compute, const QList<TQVCompanion>& companions = {});
    void SetUpdatingComputation(UpdatingComputation update,
                                const QList<TQVCompanion>& companions = {});

    void RemoveFunction();
    bool HasFunction() const { return calculation_ != nullptr; }
    TQVSeries* Companion(TQVCompanion which) const;

    void RecomputeNow();
    bool RecomputePending() const { return pending_; }
    int RecomputeCount() const { return recomputeCount_; }

  protected:
    void PaintBefore(QPainter& painter) override;
    void AxesChanged() override;
    void PrepareDraw() override;

  private:
    friend class TQVAnalysisCalculation;
    static std::vector<int> LinePoints(const QList<QPointer<TQVSeries>>& lines);
    void ScheduleRecompute();
    void RecalculationRequested();
    void PostBeep();
    void PostError(const QString& text);
    void SetCalculation(std::unique_ptr<TQVFunctionCalculation> calculation,
                        const QList<TQVCompanion>& companions);

    QPointer<TQVSeries> source_;
    QMetaObject::Connection sourceChanged_;
    QMetaObject::Connection sourceDestroyed_;
    std::unique_ptr<TQVFunctionCalculation> calculation_;
    std::unique_ptr<TQVFunctionCalculation> retired_;  // replaced while computing
    std::map<TQVCompanion, QPointer<TQVSeries>> companions_;
    bool pending_ = false;
    bool scheduled_ = false;
    bool recomputing_ = false;
    bool clearLines_ = false;      // an updating computation starts again at the next call
    std::vector<int> linePoints_;  // points of the output and companions after the last computation
    int recomputeCount_ = 0;
};
