// The editors of a chart window's selected indicator: colour, width, period, hiding, removing
// and hiding all boxes, and the editors of each kind. The kinds' editors change the line's
// function, pens and title; only the period editor every kind shares and the two cycles lists
// also write into the indicator's definition, which is what a saved template holds.

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <functional>
#include <tuple>
#include <utility>

#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvfunctionseries.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

namespace {

void SetPenWidth(TQVSeries* line, int width) {
    if (line != nullptr) {
        TQVPen pen = line->Pen();
        pen.Width = width;
        line->SetPen(pen);
    }
}

void SetLineColor(TQVSeries* line, const QColor& color) {
    if (line != nullptr) {
        line->SetColor(color);
    }
}

TQVSeries* CompanionOf(const TQVIndic* record, TQVCompanion which) {
    return record != nullptr && record->Series() != nullptr ? record->Series()->Companion(which)
                                                            : nullptr;
}

int PenWidthOf(const TQVSeries* line) {
    return line != nullptr ? line->Pen().Width : 0;
}

}  // namespace

void TfrmChart::ConnectKindEditors() {
    // Every kind.
    connect(cmd_.cbColorIndic, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        if (TQVIndic* record = SelectedRecord()) {
            SetLineColor(record->Series(), color);
            SetLineColor(CompanionOf(record, TQVCompanion::LowerBand), color);
        }
    });
    ConnectRangeEditor(
        this, cmd_.spinWidthIndic,
        [this] {
            const TQVIndic* record = SelectedRecord();
            return record != nullptr ? PenWidthOf(record->Series()) : 0;
        },
        [this](int width) {
            if (TQVIndic* record = SelectedRecord()) {
                SetPenWidth(record->Series(), width);
                SetPenWidth(CompanionOf(record, TQVCompanion::LowerBand), width);
            }
        });
    ConnectRangeEditor(
        this, cmd_.spinPeriodIndic,
        [this] {
            const TQVIndic* record = SelectedRecord();
            return record != nullptr ? record->Settings().Period : 0;
        },
        [this](int period) { SetPeriodIndic(period); });
    connect(cmd_.btnVisIndic, &QAction::triggered, this, &TfrmChart::ToggleSelectedVisible);
    connect(cmd_.btnRemoveIndic, &QAction::triggered, this, &TfrmChart::RemoveSelected);
    connect(cmd_.btnVisAllIndics, &QAction::triggered, this, &TfrmChart::ToggleAllBoxes);

    // Changes the settings of the selected record of a kind.
    const auto edit = [this](int code, const std::function<void(TQVIndicator&)>& change) {
        TQVIndic* record = SelectedRecord(code);
        if (record == nullptr) {
            return;
        }
        TQVIndicator settings = record->Settings();
        change(settings);
        record->ApplySettings(settings);
        SettingsEdited(*record);
    };
    const auto settingOf = [this](int code, const std::function<int(const TQVIndicator&)>& read) {
        return [this, code, read] {
            const TQVIndic* record = SelectedRecord(code);
            return record != nullptr ? read(record->Settings()) : 0;
        };
    };

    // Moving average.
    ConnectRangeEditor(this, cmd_.spinPeriodMA,
                       settingOf(qvitMovingAverage, [](const TQVIndicator& s) { return s.Period; }),
                       [edit](int period) {
                           edit(qvitMovingAverage,
                                [period](TQVIndicator& s) { s.Period = period; });
                       });
    connect(cmd_.cbAvgMA, &QComboBox::activated, this, [edit](int entry) {
        edit(qvitMovingAverage, [entry](TQVIndicator& s) {
            s.Weighted = entry == 1 ? 1 : 0;
            s.WeightedIndex = entry == 2 ? 1 : 0;
        });
    });

    // Bollinger bands.
    ConnectRangeEditor(this, cmd_.spinPeriodBB,
                       settingOf(qvitBollinger, [](const TQVIndicator& s) { return s.Period; }),
                       [edit](int period) {
                           edit(qvitBollinger, [period](TQVIndicator& s) { s.Period = period; });
                       });
    connect(cmd_.spinDeviationBB, &QDoubleSpinBox::valueChanged, this, [edit](double deviation) {
        edit(qvitBollinger, [deviation](TQVIndicator& s) { s.SetDeviation(deviation); });
    });
    connect(cmd_.spinDeviationBB, &QDoubleSpinBox::editingFinished, this, [this] {
        if (const TQVIndic* record = SelectedRecord(qvitBollinger)) {
            const QSignalBlocker blocker(cmd_.spinDeviationBB);
            cmd_.spinDeviationBB->setValue(record->Settings().Deviation());
        }
    });
    connect(cmd_.cbAvgBB, &QComboBox::activated, this, [edit](int entry) {
        edit(qvitBollinger, [entry](TQVIndicator& s) { s.Exponential = entry == 1 ? 1 : 0; });
    });

    // The cycle kinds: the definition keeps the cycles chosen.
    for (const auto& [list, code] : {std::pair{cmd_.cbCyclesTrig, qvitCyclesTrig},
                                     std::pair{cmd_.cbCyclesArray, qvitCyclesArray}}) {
        connect(list, &QComboBox::activated, this, [this, edit, code = code](int entry) {
            edit(code, [entry](TQVIndicator& s) { s.SetCycles(static_cast<std::uint8_t>(entry)); });
            if (TQVIndic* record = SelectedRecord(code); record && record->Indicator()) {
                record->Indicator()->SetCycles(record->Settings().Cycles());
                UpdateView();
                FitBoxPanes();
            }
        });
    }
    connect(cmd_.cbColorArrayFourier, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        SetLineColor(CompanionOf(SelectedRecord(qvitCyclesArray), TQVCompanion::Smooth), color);
    });
    ConnectRangeEditor(
        this, cmd_.spinWidthArrayFourier,
        [this] {
            return PenWidthOf(CompanionOf(SelectedRecord(qvitCyclesArray), TQVCompanion::Smooth));
        },
        [this](int width) {
            SetPenWidth(CompanionOf(SelectedRecord(qvitCyclesArray), TQVCompanion::Smooth), width);
        });
    connect(cmd_.btnVisArrayFourier, &QAction::triggered, this,
            [this] { ToggleCompanion(TQVCompanion::Smooth); });

    // MACD.
    ConnectRangeEditor(
        this, cmd_.spinBigPeriodMACD,
        settingOf(qvitMACD, [](const TQVIndicator& s) { return s.Period; }),
        [edit](int period) { edit(qvitMACD, [period](TQVIndicator& s) { s.Period = period; }); });
    ConnectRangeEditor(
        this, cmd_.spinSmallPeriodMACD,
        settingOf(qvitMACD, [](const TQVIndicator& s) { return s.Small; }),
        [edit](int period) { edit(qvitMACD, [period](TQVIndicator& s) { s.Small = period; }); });
    ConnectRangeEditor(
        this, cmd_.spinSignalPeriodMACD,
        settingOf(qvitMACD, [](const TQVIndicator& s) { return s.Signal; }),
        [edit](int period) { edit(qvitMACD, [period](TQVIndicator& s) { s.Signal = period; }); });
    for (const auto& [color, width, which] :
         {std::tuple{cmd_.cbColorMACDHisto, cmd_.spinWidthMACDHisto, TQVCompanion::Histogram},
          std::tuple{cmd_.cbColorMACDExp, cmd_.spinWidthMACDExp, TQVCompanion::Signal}}) {
        connect(color, &TQVColorBox::ColorChosen, this, [this, which = which](const QColor& c) {
            SetLineColor(CompanionOf(SelectedRecord(qvitMACD), which), c);
        });
        ConnectRangeEditor(
            this, width,
            [this, which = which] {
                return PenWidthOf(CompanionOf(SelectedRecord(qvitMACD), which));
            },
            [this, which = which](int w) {
                SetPenWidth(CompanionOf(SelectedRecord(qvitMACD), which), w);
            });
    }
    connect(cmd_.btnVisMACDHisto, &QAction::triggered, this,
            [this] { ToggleCompanion(TQVCompanion::Histogram); });
    connect(cmd_.btnVisMACDExp, &QAction::triggered, this,
            [this] { ToggleCompanion(TQVCompanion::Signal); });
}

void TfrmChart::SettingsEdited(TQVIndic& record) {
    if (const int entry = SelectedEntry(); entry >= 0) {
        cmd_.cbIndics->setItemText(entry, record.Series() ? record.Series()->Title() : QString());
    }
    if (selectedIsOverlay_) {
        FitPricePane();
    } else {
        FitBoxPanes();
    }
}

void TfrmChart::SetPeriodIndic(int value) {
    TQVIndic* record = SelectedRecord();
    if (record == nullptr || record->Indicator() == nullptr) {
        return;
    }
    switch (record->Settings().Function) {
        case qvitExpMovingAverage:
        case qvitTrendic:
        case qvitRSI:
        case qvitStochastic:
        case qvitCCI:
            break;
        default:
            return;  // a kind without this editor
    }
    TQVIndicator settings = record->Settings();
    settings.Period = value;
    record->ApplySettings(settings);
    record->Indicator()->Period = value;
    SettingsEdited(*record);
}

void TfrmChart::ToggleSelectedVisible() {
    TQVIndic* record = SelectedRecord();
    if (record == nullptr) {
        return;
    }
    record->SetVisible(!record->Visible());
    if (selectedIsOverlay_) {
        FitPricePane();
    } else {
        LayoutPanes();
        UpdateView();
    }
    UpdateIndicatorEditors();
}

void TfrmChart::RemoveSelected() {
    if (SelectedRecord() == nullptr) {
        return;
    }
    if (selectedIsOverlay_) {
        indics_.Delete(selectedIndex_);
        FitPricePane();
    } else {
        boxes_.Delete(selectedIndex_);
        changeTarget_ = -1;
        LayoutPanes();
        UpdateView();
    }
    RebuildIndicatorList(0);
}

void TfrmChart::ToggleAllBoxes() {
    if (boxes_.Count() == 0) {
        return;
    }
    QAction* button = cmd_.btnVisAllIndics;
    const bool show = button->text() == QLatin1String("Show All");
    for (int i = 0; i < boxes_.Count(); ++i) {
        boxes_.Item(i).SetVisible(show);
    }
    if (!selectedIsOverlay_) {
        UpdateIndicatorEditors();
    }
    button->setText(show ? QStringLiteral("Hide All") : QStringLiteral("Show All"));
    button->setToolTip(
        show ? QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart")
             : QStringLiteral("Show All Hidden Indicator Boxes"));
    if (host_.ActiveChart() == this) {
        host_.Bars().SetShown(QStringLiteral("Price Chart"), !show);
    }
    LayoutPanes();
    UpdateView();
}

void TfrmChart::ShowCompanionEditors(TQVCompanion which, bool shown) {
    QAction* button = nullptr;
    QWidget* color = nullptr;
    QWidget* width = nullptr;
    QString what;
    switch (which) {
        case TQVCompanion::Smooth:
            button = cmd_.btnVisArrayFourier;
            color = cmd_.cbColorArrayFourier;
            width = cmd_.spinWidthArrayFourier;
            what = QStringLiteral("the Fourier Smooth Line");
            break;
        case TQVCompanion::Histogram:
            button = cmd_.btnVisMACDHisto;
            color = cmd_.cbColorMACDHisto;
            width = cmd_.spinWidthMACDHisto;
            what = QStringLiteral("the Histogram");
            break;
        case TQVCompanion::Signal:
            button = cmd_.btnVisMACDExp;
            color = cmd_.cbColorMACDExp;
            width = cmd_.spinWidthMACDExp;
            what = QStringLiteral("the Exponential Line");
            break;
        case TQVCompanion::LowerBand:
            return;
    }
    button->setChecked(shown);
    button->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
    button->setToolTip((shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + what);
    color->setEnabled(shown);
    width->setEnabled(shown);
}

void TfrmChart::ToggleCompanion(TQVCompanion which) {
    const int code = which == TQVCompanion::Smooth ? qvitCyclesArray : qvitMACD;
    TQVIndic* record = SelectedRecord(code);
    if (record == nullptr) {
        return;
    }
    const bool shown = !record->CompanionShown(which);
    record->SetCompanionShown(which, shown);
    LayoutPanes();
    UpdateView();
    ShowCompanionEditors(which, shown);
}
