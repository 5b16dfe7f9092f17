// The panes on the QCustomPlot surface: one axis rectangle per vertical axis, placed by the
// plot's own geometry, with the QCustomPlot axes that draw and map each TQVAxis.
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

// Ticks and labels of one axis: its custom labels while it has any, the point labels of its
// label series for PointText, its formatted values otherwise.
class TQVAxisTicker : public QCPAxisTicker {
  public:
    // One ticker may be shared by both side axes of a pane, so it keeps no state of its own and
    // reads the axis each time.
    TQVAxisTicker(const TQVPlotPrivate& d, const TQVAxis& axis) : d_(d), axis_(axis) {}

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override {
        ticks.clear();
        if (subTicks != nullptr) {
            subTicks->clear();
        }
        if (tickLabels != nullptr) {
            tickLabels->clear();
        }
        if (!axis_.customLabels_.isEmpty()) {
            CustomTicks(range, ticks, tickLabels);
        } else if (!axis_.IsVertical() && axis_.labelStyle_ == TQVLabelStyle::PointText) {
            PointTicks(range, ticks, tickLabels);
        } else {
            // Subticks are not requested, matching PlainAxis, which turns them off.
            QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, nullptr,
                                    tickLabels);
            // The range may reach past the axis minimum and maximum by the axis offsets; ticks in
            // that margin are dropped.
            if (axis_.labelsInside_) {
                KeepInside(ticks, tickLabels);
            }
        }
    }

  protected:
    // The base generator labels its ticks through this method, so they use the axis' own
    // formatting; the locale, format and precision are ignored.
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return axis_.FormatValue(tick);
    }

  private:
    // The labels themselves are drawn by the plot, in their own colours.
    void CustomTicks(const QCPRange& range, QVector<double>& ticks, QVector<QString>* labels) {
        // Only labels inside the visible range get a tick, and they are sorted because custom
        // labels are kept in any order.
        for (const TQVAxisLabel& label : axis_.customLabels_) {
            if (range.contains(label.Value)) {
                ticks.append(label.Value);
            }
        }
        std::sort(ticks.begin(), ticks.end());
        if (labels != nullptr) {
            // One empty text per tick places the tick while drawing no text.
            labels->fill(QString(), ticks.size());
        }
    }

    void PointTicks(const QCPRange& range, QVector<double>& ticks, QVector<QString>* labels) {
        const TQVSeries* source = d_.LabelSource(axis_);
        if (source == nullptr) {
            return;
        }
        // A step below 1 would never advance the loop.
        const int step = std::max(axis_.labelStep_, 1);
        double lo = std::ceil(range.lower);
        double hi = std::floor(range.upper);
        if (axis_.labelsInside_) {
            lo = std::max(lo, std::ceil(axis_.minimum_));
            hi = std::min(hi, std::floor(axis_.maximum_));
        }
        // Ticks fall on whole multiples of the step, so they stay put while the view scrolls. With
        // range 3.4 to 17.8 and step 5: lo 4, hi 17, start ceil(4/5)*5 = 5, so the ticks are 5, 10
        // and 15.
        for (double x = std::ceil(lo / step) * step; x <= hi; x += step) {
            const int index = source->LocateX(x);
            // A negative index means the label series has no point at that x; no tick is made for
            // it.
            if (index < 0) {
                continue;
            }
            ticks.append(x);
            if (labels != nullptr) {
                labels->append(source->Label(index));
            }
        }
    }

    void KeepInside(QVector<double>& ticks, QVector<QString>* labels) const {
        QVector<double> keptTicks;
        QVector<QString> keptLabels;
        // Ticks and labels are filtered together, so each label stays with its tick.
        for (int i = 0; i < ticks.size(); ++i) {
            if (ticks[i] >= axis_.minimum_ && ticks[i] <= axis_.maximum_) {
                keptTicks.append(ticks[i]);
                if (labels != nullptr) {
                    keptLabels.append(labels->at(i));
                }
            }
        }
        ticks = keptTicks;
        if (labels != nullptr) {
            *labels = keptLabels;
        }
    }

    const TQVPlotPrivate& d_;
    const TQVAxis& axis_;
};

namespace {

// These must equal the sizes the layout reserves label room with, or the drawn labels would
// overrun or fall short of that room.
constexpr int TickLength = 4;
constexpr int TickLabelPadding = 2;

// Lays the pane rectangles out where the plot's geometry puts them, and brings that geometry up
// to date for the size being drawn (the widget's, or an export's) before anything is measured.
class PaneLayout : public QCPLayout {
  public:
    // Margins are off because every pane rectangle comes whole from the plot's geometry.
    explicit PaneLayout(TQVPlotPrivate& d) : d_(d) { setAutoMargins(QCP::msNone); }

    // Adopting makes the layout the pane's parent element, so QCustomPlot reaches it through the
    // methods below.
    void Add(QCPAxisRect* rect, TQVAxis* axis) {
        adoptElement(rect);
        panes_.append({rect, axis});
    }

    void update(UpdatePhase phase) override {
        // The geometry is computed and pushed into the axis ranges before the base update lays out
        // and updates the panes, so every pane is measured with the current ranges.
        if (phase == upPreparation) {
            d_.EnsureGeometry();
            d_.PushGeometry();
        }
        QCPLayout::update(phase);
    }

    int elementCount() const override { return static_cast<int>(panes_.size()); }
    QCPLayoutElement* elementAt(int index) const override {
        return index >= 0 && index < panes_.size() ? panes_[index].rect : nullptr;
    }
    // Releasing hands the element back to the caller, which then owns it.
    QCPLayoutElement* takeAt(int index) override {
        if (index < 0 || index >= panes_.size()) {
            return nullptr;
        }
        QCPLayoutElement* element = panes_.takeAt(index).rect;
        releaseElement(element);
        return element;
    }
    bool take(QCPLayoutElement* element) override {
        for (int i = 0; i < panes_.size(); ++i) {
            if (panes_[i].rect == element) {
                takeAt(i);
                return true;
            }
        }
        return false;
    }

  protected:
    // The outer rectangle equals the pane because the panes have no margins.
    void updateLayout() override {
        for (const Pane& pane : panes_) {
            pane.rect->setOuterRect(pane.axis->PaneRect());
        }
    }

  private:
    struct Pane {
        QCPAxisRect* rect;
        TQVAxis* axis;
    };
    TQVPlotPrivate& d_;
    QList<Pane> panes_;
};

// Zero padding and offset leave the axis exactly at its pane edge, so only positionOffset_ moves
// it.
void PlainAxis(QCPAxis* axis) {
    axis->setLayer(QStringLiteral("axes"));
    axis->grid()->setLayer(QStringLiteral("grid"));
    axis->setLowerEnding(QCPLineEnding());
    axis->setUpperEnding(QCPLineEnding());
    axis->setSubTicks(false);
    axis->setTickLength(0, TickLength);
    axis->setTickLabelPadding(TickLabelPadding);
    axis->setPadding(0);
    axis->setOffset(0);
    axis->grid()->setSubGridVisible(false);
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->grid()->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
}

QPen LinePen(int width) {
    // A width of 0 or less hides the line; flat caps keep its ends from overrunning the pane.
    return width > 0 ? QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap) : QPen(Qt::NoPen);
}

void ShowParts(QCPAxis* axis, bool visible, bool labelled, bool grid, const QPen& line) {
    // Ticks and tick labels are switched together.
    axis->setVisible(visible);
    axis->setTicks(labelled);
    axis->setTickLabels(labelled);
    axis->grid()->setVisible(grid);
    axis->setBasePen(line);
}

}  // namespace

void TQVPlotPrivate::CreatePaneLayout() {
    auto* layout = new PaneLayout(*this);
    // One element in the main layout's first cell holds every pane.
    qcp->plotLayout()->addElement(0, 0, layout);
    paneLayout = layout;
}

void TQVPlotPrivate::CreateAxisDrawing(TQVAxis& axis) {
    // The plot handles the mouse itself, so range dragging and zooming are turned off.
    auto* rect = new QCPAxisRect(qcp, /*setupDefaultAxes=*/false);
    rect->setAutoMargins(QCP::msNone);
    rect->setMargins(QMargins());
    rect->setMinimumSize(0, 0);
    rect->setRangeDrag({});
    rect->setRangeZoom({});
    axis.rect_ = rect;
    // Both sides are made, so otherSide_ can switch the side without rebuilding; they share one
    // ticker.
    axis.right_ = rect->addAxis(QCPAxis::atRight);
    axis.left_ = rect->addAxis(QCPAxis::atLeft);
    const QSharedPointer<QCPAxisTicker> ticker(new TQVAxisTicker(*this, axis));
    for (QCPAxis* side : {axis.right_, axis.left_}) {
        PlainAxis(side);
        side->setTicker(ticker);
        side->setTickLabelFont(plot.font());
    }
    // This relies on CreatePaneLayout having run first.
    static_cast<PaneLayout*>(paneLayout)->Add(rect, &axis);
}

void TQVPlotPrivate::DestroyAxisDrawing(TQVAxis& axis) {
    if (axis.IsVertical()) {
        // The key axes belong to the rectangle and go with it, so their map is only cleared.
        delete axis.rect_;  // with its axes; it leaves the layout itself
        axis.rect_ = nullptr;
        axis.right_ = axis.left_ = nullptr;
        axis.keyAxes_.clear();
        return;
    }
    // A horizontal axis has one key axis in each pane that used it; each one is removed.
    for (TQVAxis* vertical : VerticalAxes()) {
        const auto found = vertical->keyAxes_.find(&axis);
        if (found != vertical->keyAxes_.end()) {
            vertical->rect_->removeAxis(found->second);
            vertical->keyAxes_.erase(found);
        }
    }
}

// One key axis per pair of horizontal and vertical axis, made on first use and hidden until
// PushGeometry shows it.
QCPAxis* TQVPlotPrivate::KeyAxis(TQVAxis& horizontal, TQVAxis& vertical) {
    const auto found = vertical.keyAxes_.find(&horizontal);
    if (found != vertical.keyAxes_.end()) {
        return found->second;
    }
    QCPAxis* key = vertical.rect_->addAxis(QCPAxis::atBottom);
    PlainAxis(key);
    key->setTicker(QSharedPointer<QCPAxisTicker>(new TQVAxisTicker(*this, horizontal)));
    key->setTickLabelFont(plot.font());
    ShowParts(key, false, false, false, QPen(Qt::NoPen));
    vertical.keyAxes_[&horizontal] = key;
    return key;
}

void TQVPlotPrivate::PushGeometry() {
    // The lowest pane may have changed, so it is given a key axis for the bottom labels even when
    // no series joins the two.
    KeyAxis(*bottomAxis, *labelPane);  // the bottom labels are drawn in the lowest pane
    for (TQVAxis* vertical : VerticalAxes()) {
        // QCustomPlot maps a vertical range from the bottom row up over the pane's height, a
        // horizontal one from the left column over the width.
        const auto [lower, upper] = vertical->scale_.FullRange(vertical->paneRect_.height());
        // Both sides get the range; the hidden side is still the one that maps when otherSide_ is
        // switched.
        QCPAxis* shown = vertical->otherSide_ ? vertical->left_ : vertical->right_;
        QCPAxis* other = vertical->otherSide_ ? vertical->right_ : vertical->left_;
        for (QCPAxis* side : {shown, other}) {
            side->setRange(lower, upper);
        }
        ShowParts(other, false, false, false, QPen(Qt::NoPen));
        const bool labelled = vertical->labelStyle_ != TQVLabelStyle::None;
        ShowParts(shown, vertical->visible_, labelled, vertical->gridVisible_,
                  LinePen(vertical->lineWidth_));
        // A negative offset draws the axis inward, into the plot, by positionOffset_ pixels.
        shown->setOffset(-vertical->positionOffset_);

        for (const auto& [horizontalAxis, key] : vertical->keyAxes_) {
            const TQVAxis& horizontal = *horizontalAxis;
            const auto [keyLower, keyUpper] =
                horizontal.scale_.FullRange(horizontal.paneRect_.width());
            key->setRange(keyLower, keyUpper);
            // Only the bottom axis in the label pane draws its ticks, labels and line; every other
            // key axis shows at most its grid.
            const bool labelAxis = &horizontal == bottomAxis && vertical == labelPane;
            const bool grid = horizontal.visible_ && horizontal.gridVisible_;
            if (labelAxis) {
                ShowParts(key, horizontal.visible_, horizontal.labelStyle_ != TQVLabelStyle::None,
                          grid, LinePen(horizontal.lineWidth_));
            } else {
                ShowParts(key, grid, false, grid, QPen(Qt::NoPen));
            }
        }
    }
}
