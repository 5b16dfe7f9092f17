#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <map>
#include <type_traits>

#include "plot/plotgeometry.h"
#include "plot/plottypes.h"

class QCPAxis;
class QCPAxisRect;
class TQVPlot;
class TQVPlotPrivate;
class TQVSeries;

// One axis of a plot: the standard bottom and right axes, which always exist, and the custom
// axes the chart adds and deletes by identifier (TQVPlot::AddCustomAxis). The plot owns them.
//
// A vertical axis is a pane: it spans StartPercent to EndPercent of the plotting area's height
// (0 = top), and the series drawn against it are clipped to that span. Vertical axes with the
// same span share a pane. A horizontal axis spans the plotting area's width; a custom one draws
// its line at PositionPercent from the top (a box's separator) and no labels: the standard
// bottom axis labels the bottom-most shown pane. Values map onto the axis' pixels less
// MinimumOffset pixels at the minimum's end and MaximumOffset pixels at the maximum's end.
//
// Every setter takes effect at the next draw; the geometry getters (Minimum, ValueToPixel,
// StartPixel, ...) always answer for the current settings and data.
class TQVAxis : public QObject {
    Q_OBJECT
  public:
    static constexpr double DefaultMinimumSpan = 1e-4;

    // The identifier of a custom axis; -1 for the standard axes.
    int Id() const { return id_; }
    bool IsCustom() const { return id_ >= 0; }
    Qt::Orientation Orientation() const { return orientation_; }
    bool IsVertical() const { return orientation_ == Qt::Vertical; }
    TQVPlot& Plot() const;

    // Limits. SetMinMax takes them in either order, switches Automatic off, and widens a range
    // narrower than MinimumSpan by that span (half at each end); limits that stay as they were
    // ask for no redraw. An automatic axis spans the
    // values of its shown series: a vertical one those within their horizontal axis' range.
    double Minimum() const;
    double Maximum() const;
    void SetMinMax(double first, double second);
    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool automatic);
    double MinimumSpan() const { return minimumSpan_; }
    void SetMinimumSpan(double span);

    // Placement. Percentages are of the plotting area's height, from its top.
    double StartPercent() const { return startPercent_; }
    double EndPercent() const { return endPercent_; }
    void SetStartPercent(double percent);
    void SetEndPercent(double percent);
    double PositionPercent() const { return positionPercent_; }  // custom horizontal axes
    void SetPositionPercent(double percent);
    // Pixels the axis line is moved in from the plotting area's edge on its side.
    int PositionOffset() const { return positionOffset_; }
    void SetPositionOffset(int pixels);
    // A vertical axis on the left instead of the right.
    bool OtherSide() const { return otherSide_; }
    void SetOtherSide(bool otherSide);
    int MinimumOffset() const { return minimumOffset_; }
    int MaximumOffset() const { return maximumOffset_; }
    void SetMinimumOffset(int pixels);
    void SetMaximumOffset(int pixels);

    // Appearance.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool GridVisible() const { return gridVisible_; }
    void SetGridVisible(bool visible);
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int width);
    TQVLabelStyle LabelStyle() const { return labelStyle_; }
    void SetLabelStyle(TQVLabelStyle style);
    // The series whose point labels PointText shows; by default the first shown series drawn
    // against this axis that has labels.
    TQVSeries* LabelSeries() const;
    void SetLabelSeries(TQVSeries* series);
    // Only labels at values within Minimum .. Maximum are written.
    bool LabelsInside() const { return labelsInside_; }
    void SetLabelsInside(bool inside);
    // Pixels reserved beside the plotting area for this axis' value labels; 0 = as wide as the
    // labels are.
    int LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int pixels);
    // A float format pattern for the value labels (see FormatFloat).
    QString ValueFormat() const { return valueFormat_; }
    void SetValueFormat(const QString& pattern);
    QString FormatValue(double value) const;

    // Labels at given values, drawn in place of the automatic value labels while any exist.
    const QList<TQVAxisLabel>& CustomLabels() const { return customLabels_; }
    void AddCustomLabel(const TQVAxisLabel& label);
    void ClearCustomLabels();

    // Widget pixels. StartPixel and EndPixel are the axis' first and last pixel: left and right
    // column of a horizontal axis, top and bottom row of a vertical one.
    double ValueToPixel(double value) const;
    double PixelToValue(double pixel) const;
    int StartPixel() const;
    int EndPixel() const;
    // The pane of a vertical axis, the plotting area's width for a horizontal one.
    QRect PaneRect() const;
    // The column of a vertical axis' line, the row of a horizontal axis' line.
    int LinePixel() const;

  private:
    friend class TQVPlotPrivate;
    friend class TQVAxisTicker;
    TQVAxis(TQVPlotPrivate& plot, Qt::Orientation orientation, int id);
    ~TQVAxis() override;
    void Changed(bool geometry = true);
    // Stores value and redraws; a setting set again to what it was changes nothing.
    template <typename T>
    void Update(T& field, const std::type_identity_t<T>& value, bool geometry = true) {
        if (field == value) {
            return;
        }
        field = value;
        Changed(geometry);
    }
    // Stores a range in order, widened to MinimumSpan, without touching Automatic.
    void StoreRange(double first, double second);

    TQVPlotPrivate& d_;
    const Qt::Orientation orientation_;
    const int id_;
    double minimum_ = 0;
    double maximum_ = 100;
    bool automatic_ = true;
    double minimumSpan_ = DefaultMinimumSpan;
    double startPercent_ = 0;
    double endPercent_ = 100;
    double positionPercent_ = 100;
    int positionOffset_ = 0;
    bool otherSide_ = false;
    int minimumOffset_ = 0;
    int maximumOffset_ = 0;
    bool visible_ = true;
    bool gridVisible_ = false;
    int lineWidth_ = 1;
    TQVLabelStyle labelStyle_ = TQVLabelStyle::Values;
    QPointer<TQVSeries> labelSeries_;
    bool labelsInside_ = false;
    int labelWidth_ = 0;
    QString valueFormat_ = QStringLiteral("0.####");
    QList<TQVAxisLabel> customLabels_;

    // Computed by the plot from the settings above.
    QRect paneRect_;
    TQVAxisScale scale_;
    int labelStep_ = 1;  // bars between two point-text labels

    // Drawing objects of a vertical axis: its pane's rectangle, the axis on each side, and the
    // horizontal axes its series are drawn against, keyed by the horizontal axis.
    QCPAxisRect* rect_ = nullptr;
    QCPAxis* right_ = nullptr;
    QCPAxis* left_ = nullptr;
    std::map<const TQVAxis*, QCPAxis*> keyAxes_;
};
