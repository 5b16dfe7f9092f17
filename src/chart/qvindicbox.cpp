/*
 * Extends the overlay record into a box with its own pane. CreateParts makes the caption label,
 * the line and two custom axes, and then sets the line on those axes. ReleaseParts removes the
 * axes through the chart by their stored ids, and the destructor does the same. BindFunction
 * resets the value axis for each kind before binding. SetVisible and SetTitle also carry the axes
 * and the label along with the line.
 */
#include "chart/qvindicbox.h"

#include <QFont>
#include <QMenu>

#include "chart/indicatorkinds.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvplot.h"

namespace {

// Value format for kinds that show up to four decimals.
const QString FourDecimals = QStringLiteral("###0.####");

}  // namespace

TQVIndicBox::TQVIndicBox(int id) : TQVIndic(id) {}

TQVIndicBox::~TQVIndicBox() {
    ReleaseBoxParts();
    // The line goes with the overlay's part of the destruction.
}

TQVAnnotation* TQVIndicBox::Label() const {
    return label_;
}

TQVAxis* TQVIndicBox::HorizAxis() const {
    return horizAxis_;
}

TQVAxis* TQVIndicBox::VertAxis() const {
    return vertAxis_;
}

QMenu* TQVIndicBox::Menu() const {
    return menu_;
}

void TQVIndicBox::SetMenu(QMenu* menu) {
    menu_ = menu;
}

void TQVIndicBox::CreateParts(const TQVIndicator& def) {
    CreateLabel();
    CreateSeries(def);
    CreateAxes();
}

void TQVIndicBox::ReleaseParts() {
    ReleaseBoxParts();
    TQVIndic::ReleaseParts();
}

// Deleting a null QPointer does nothing, so this is harmless before Build. The axes are deleted by
// id only while the chart exists. Resetting the ids to -1 stops a later call, such as the one in
// the destructor after a rebuild, from deleting them twice.
void TQVIndicBox::ReleaseBoxParts() {
    delete label_.data();
    if (TQVPlot* chart = Chart()) {
        if (vertAxisId_ >= 0) {
            chart->DeleteCustomAxis(vertAxisId_);
        }
        if (horizAxisId_ >= 0) {
            chart->DeleteCustomAxis(horizAxisId_);
        }
    }
    vertAxisId_ = horizAxisId_ = -1;
}

// The label's name and text come from the id plus one, so the box with Id 0 reads "Indic1" until
// it is titled. The label stays inactive until SetVisible. The connection's context is this, so it
// ends with the box.
void TQVIndicBox::CreateLabel() {
    label_ = new TQVAnnotation(*Chart());
    label_->setObjectName(QStringLiteral("Indic%1").arg(Id() + 1));
    label_->SetBackground(Qt::red);
    label_->SetTextColor(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    label_->SetFont(font);
    label_->SetAlignment(Qt::AlignHCenter);
    label_->SetText(QStringLiteral("Indic%1").arg(Id() + 1));
    label_->SetActive(false);
    connect(label_, &TQVAnnotation::Clicked, this, [this] { emit LabelClick(this); });
}

// Must follow CreateSeries, because Series() is dereferenced at the end.
void TQVIndicBox::CreateAxes() {
    TQVPlot& chart = *Chart();
    horizAxis_ = chart.AddCustomAxis(Qt::Horizontal);
    horizAxisId_ = horizAxis_->Id();
    horizAxis_->SetGridVisible(false);
    horizAxis_->SetLineWidth(2);
    horizAxis_->SetLabelStyle(TQVLabelStyle::None);
    horizAxis_->SetVisible(false);

    vertAxis_ = chart.AddCustomAxis(Qt::Vertical);
    vertAxisId_ = vertAxis_->Id();
    // The format of a fresh axis, taken before any kind changes it. BindFunction restores it for
    // kinds without four-decimal values.
    defaultFormat_ = vertAxis_->ValueFormat();
    vertAxis_->SetOtherSide(false);
    vertAxis_->SetLineWidth(1);
    vertAxis_->SetLabelStyle(TQVLabelStyle::Values);
    vertAxis_->SetLabelsInside(false);
    vertAxis_->SetMinimumOffset(3);
    vertAxis_->SetMaximumOffset(3);
    vertAxis_->SetVisible(false);

    Series()->SetHorizontalAxis(horizAxis_);
    Series()->SetVerticalAxis(vertAxis_);
}

// The check comes before the base call, which updates Visible(). Axes and label therefore change
// only on a real change of state.
void TQVIndicBox::SetVisible(bool visible) {
    if (visible == Visible()) {
        return;
    }
    TQVIndic::SetVisible(visible);
    for (TQVAxis* axis : {horizAxis_.data(), vertAxis_.data()}) {
        if (axis != nullptr) {
            axis->SetVisible(visible);
        }
    }
    if (label_ != nullptr) {
        label_->SetActive(visible);
    }
}

// Unlike an overlay, a box titles every kind.
QString TQVIndicBox::Title() const {
    return Kind().Title(Settings());
}

void TQVIndicBox::SetTitle(const QString& title) {
    TQVIndic::SetTitle(title);
    if (label_ != nullptr) {
        // Padded with one space on each side, so "MACD (26:12:9)" shows as " MACD (26:12:9) ".
        label_->SetText(QStringLiteral(" ") + title + QStringLiteral(" "));
    }
}

// The axis is reset even when binding fails, so a kind without a function gets a plain automatic
// axis. An overlay kind fails the pane test, and ApplySettings then removes the function.
bool TQVIndicBox::BindFunction(const TQVIndicator& settings) {
    const TQVIndicatorKind& kind = TQVIndicatorKinds::Of(settings.Function);
    if (vertAxis_ != nullptr) {
        // What a previous function wrote on the axis (a unit, band labels) is not this one's.
        vertAxis_->ClearCustomLabels();
        vertAxis_->SetAutomatic(true);
        vertAxis_->SetValueFormat(kind.FourDecimalAxis() ? FourDecimals : defaultFormat_);
        vertAxis_->SetGridVisible(kind.AxisGrid());
    }
    return kind.Pane() == TQVIndicatorPane::Box && kind.Bind(*Series(), settings);
}
