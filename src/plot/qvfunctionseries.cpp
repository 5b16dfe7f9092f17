#include "plot/qvfunctionseries.h"

#include <QDebug>
#include <QTimer>
#include <exception>

#include "plot/analysiscalculation.h"
#include "plot/functioncalculation.h"
#include "plot/plotprivate.h"
#include "plot/qvvolumeseries.h"

TQVFunctionSeries::TQVFunctionSeries(TQVPlot& plot) : TQVLineSeries(plot) {}

TQVFunctionSeries::~TQVFunctionSeries() = default;

void TQVFunctionSeries::SetSource(TQVSeries* source) {
    // Drops the old source's connections first, so the previous source no longer triggers
    // recomputes.
    disconnect(sourceChanged_);
    disconnect(sourceDestroyed_);
    source_ = source;
    clearLines_ = true;
    if (source != nullptr) {
        sourceChanged_ =
            connect(source, &TQVSeries::DataChanged, this, &TQVFunctionSeries::ScheduleRecompute);
        sourceDestroyed_ =
            connect(source, &QObject::destroyed, this, &TQVFunctionSeries::ScheduleRecompute);
    }
    ScheduleRecompute();
}

qv::TQVFunction& TQVFunctionSeries::SetAnalysis(const AnalysisFactory& factory, bool smoothLine) {
    auto calculation = std::make_unique<TQVAnalysisCalculation>(*this, factory);
    // The reference is taken before the move; moving a unique_ptr keeps the object's address, so
    // it stays valid.
    qv::TQVFunction& function = calculation->Function();
    QList<TQVCompanion> companions;
    if (smoothLine) {
        companions.append(TQVCompanion::Smooth);
    }
    SetCalculation(std::move(calculation), companions);
    return function;
}

qv::TQVFunction* TQVFunctionSeries::Analysis() const {
    // Only analysis calculations expose a function; computations yield nullptr.
    const auto* analysis = dynamic_cast<const TQVAnalysisCalculation*>(calculation_.get());
    return analysis != nullptr ? &analysis->Function() : nullptr;
}

void TQVFunctionSeries::SetComputation(Computation compute, const QList<TQVCompanion>& companions) {
    SetCalculation(std::make_unique<TQVComputedCalculation>(*this, std::move(compute)), companions);
}

void TQVFunctionSeries::SetUpdatingComputation(UpdatingComputation update,
                                               const QList<TQVCompanion>& companions) {
    SetCalculation(std::make_unique<TQVUpdatingCalculation>(*this, std::move(update)), companions);
}

void TQVFunctionSeries::RemoveFunction() {
    SetCalculation(nullptr, {});
}

void TQVFunctionSeries::SetCalculation(std::unique_ptr<TQVFunctionCalculation> calculation,
                                       const QList<TQVCompanion>& companions) {
    if (recomputing_) {
        // The running calculation is still executing below us on the stack. Destroying it here
        // would free it mid-call, so it is parked until RecomputeNow ends. Outside a computation,
        // the old calculation is destroyed by the assignment below.
        retired_ = std::move(calculation_);  // still on the stack: it goes when it returns
    }
    calculation_ = std::move(calculation);
    clearLines_ = true;

    // Companions missing from the new list are removed. Those kept retain their pens, and an entry
    // may already be null if its series was deleted elsewhere.
    for (auto it = companions_.begin(); it != companions_.end();) {
        if (companions.contains(it->first)) {
            ++it;
            continue;
        }
        if (TQVSeries* line = it->second) {
            // The series is hidden at once so it leaves the next draw, while deleteLater defers
            // its deletion to the event loop.
            line->SetVisible(false);
            line->deleteLater();
        }
        it = companions_.erase(it);
    }
    for (TQVCompanion which : companions) {
        if (companions_.count(which) != 0) {
            continue;
        }
        // A Histogram gets a volume series (bars); every other role gets a line series. Each one
        // is parented to this series and shares its axes.
        TQVSeries* line = which == TQVCompanion::Histogram
                              ? static_cast<TQVSeries*>(new TQVVolumeSeries(Plot()))
                              : new TQVLineSeries(Plot());
        line->setParent(this);
        line->SetHorizontalAxis(HorizontalAxis());
        line->SetVerticalAxis(VerticalAxis());
        switch (which) {
            case TQVCompanion::LowerBand:
                // LowerBand copies the output's pen as it is at creation.
                line->SetPen(Pen());
                break;
            case TQVCompanion::Signal:
                line->SetPen({Qt::red, 1, Qt::SolidLine});
                break;
            case TQVCompanion::Histogram:
                line->SetPen({Qt::gray, 1, Qt::SolidLine});
                break;
            case TQVCompanion::Smooth:
                line->SetPen({Qt::blue, 1, Qt::SolidLine});
                break;
        }
        companions_[which] = line;
    }
    AppearanceChanged();  // a function draws its own reference lines, in full at the next draw
    ScheduleRecompute();
}

TQVSeries* TQVFunctionSeries::Companion(TQVCompanion which) const {
    const auto found = companions_.find(which);
    return found == companions_.end() ? nullptr : found->second.data();
}

void TQVFunctionSeries::ScheduleRecompute() {
    // pending_ is always set, but only one timer is outstanding at a time. For example, three
    // DataChanged signals in one pass give one recompute.
    pending_ = true;
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        // PrepareDraw or RecomputeNow may already have done the work and cleared pending_, in
        // which case the timer does nothing.
        if (pending_) {
            RecomputeNow();
        }
    });
}

void TQVFunctionSeries::RecalculationRequested() {
    // Ignored during a computation, so a function changing its own settings while it runs cannot
    // trigger itself again.
    if (!recomputing_) {
        AppearanceChanged();  // new settings may move the function's reference lines
        ScheduleRecompute();
    }
}

void TQVFunctionSeries::PrepareDraw() {
    if (pending_) {
        RecomputeNow();
    }
}

void TQVFunctionSeries::RecomputeNow() {
    if (recomputing_) {
        return;
    }
    pending_ = false;
    // busy sets recomputing_ while it lives, which the re-entry checks read.
    qv::BusyMark busy(recomputing_);
    // The output comes first, then the companions in map order, so the count lists from successive
    // calls line up.
    QList<QPointer<TQVSeries>> lines{this};
    for (const auto& [which, line] : companions_) {
        lines.append(line);
    }
    // Lines changed from outside since the last computation (a back test empties them) make an
    // updating computation start again.
    const bool changedOutside = LinePoints(lines) != linePoints_;
    const bool clear = calculation_ == nullptr || !calculation_->KeepsLines() || clearLines_ ||
                       changedOutside || source_ == nullptr || source_->Count() == 0;
    for (const auto& line : lines) {
        if (line) {
            line->BeginUpdate();
            if (clear) {
                line->Clear();
            }
        }
    }
    // LinesCleared tells the calculation that it restarts. clearLines_ is reset only here, once a
    // clear has happened.
    if (clear && calculation_ != nullptr) {
        calculation_->LinesCleared();
        clearLines_ = false;
    }
    if (calculation_ != nullptr && source_ != nullptr) {
        // The count includes runs that throw.
        ++recomputeCount_;
        try {
            calculation_->Recompute(*source_);
        } catch (const std::exception& error) {
            qWarning().noquote() << "Chart function failed:" << error.what();
            clearLines_ = true;  // the lines may be half written
        }
    }
    // Counts are recorded after this run, so the next run compares against what this calculation
    // left.
    linePoints_ = LinePoints(lines);
    for (const auto& line : lines) {
        if (line) {
            line->EndUpdate();
        }
    }
    // The parked calculation is freed only here, after its Recompute has returned.
    retired_.reset();
}

std::vector<int> TQVFunctionSeries::LinePoints(const QList<QPointer<TQVSeries>>& lines) {
    std::vector<int> points;
    points.reserve(static_cast<std::size_t>(lines.size()));
    for (const auto& line : lines) {
        // -1 marks a deleted companion, so its deletion also counts as an outside change.
        points.push_back(line ? line->Count() : -1);
    }
    return points;
}

void TQVFunctionSeries::PaintBefore(QPainter& painter) {
    if (calculation_ != nullptr) {
        calculation_->PaintBefore(painter);
    }
}

void TQVFunctionSeries::AxesChanged() {
    for (const auto& [which, line] : companions_) {
        if (line) {
            line->SetHorizontalAxis(HorizontalAxis());
            line->SetVerticalAxis(VerticalAxis());
        }
    }
}

void TQVFunctionSeries::PostBeep() {
    // Posted to the event loop so the hook runs after the computation. An unset hook is skipped.
    QTimer::singleShot(0, this, [this] {
        if (const auto& hook = PlotPrivate().beepHook) {
            hook();
        }
    });
}

void TQVFunctionSeries::PostError(const QString& text) {
    // text is captured by value because the caller's string may be gone when the timer fires.
    QTimer::singleShot(0, this, [this, text] {
        if (const auto& hook = PlotPrivate().errorHook) {
            hook(text);
        }
    });
}
