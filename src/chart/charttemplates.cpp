// A chart window's template: choosing, listing, applying, saving and deleting templates.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

#include "chart/chartdialogs.h"
#include "chart/defaulttemplate.h"
#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/qvcolor.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "widgets/chartwindowlist.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

// Length of the ".xml" ending, cut by count from each listed file name, so "Trend.xml" is offered
// as "Trend".
constexpr int kExtensionLength = 4;  // ".xml"

// Wraps a name in double quotes for the message boxes, e.g. Swing becomes "Swing".
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

void TfrmChart::ConnectTemplateCommands() {
    connect(cmd_.cbTemplates, &QComboBox::activated, this, &TfrmChart::TemplateChosen);
    // Refresh only redraws the chart and refits its ranges; it does not read the template file
    // again.
    connect(cmd_.btnTemplateRefresh, &QAction::triggered, this, [this] {
        view_->UpdateView();
        view_->RefitRanges();
    });
    connect(cmd_.btnTemplateDefault, &QAction::triggered, this, &TfrmChart::MakeTemplateDefault);
    connect(cmd_.btnTemplateDelete, &QAction::triggered, this, &TfrmChart::DeleteTemplate);
    connect(cmd_.btnTemplateSave, &QAction::triggered, this, &TfrmChart::SaveTemplate);
}

void TfrmChart::SelectTemplate(const QString& file) {
    // A template drawn by a stand-in is read again: it may have been mended.
    if (file == templateFile_ && !templateStandIn_) {
        return;
    }
    // The choice is taken before the file is checked. A file gone from the folder turns the choice
    // into the default template, so the chart is never left choosing a name that has no file.
    templateFile_ = file;
    if (!QFileInfo::exists(env_.TemplatePath() + QLatin1Char('/') + templateFile_)) {
        templateFile_ = env_.DefTemplate();
    }
    LoadTemplateFile(templateFile_);
    ListTemplates();
}

void TfrmChart::LoadTemplateFile(const QString& file) {
    // templateStandIn_ records that the chosen file failed. SelectTemplate and TemplateChosen
    // check it so that picking the same name again tries that file once more.
    templateStandIn_ = !ReadTemplate(file);
    if (!templateStandIn_) {
        return;
    }
    // The chart keeps its choice, which the workspace stores and which applies again once the
    // file is mended; the default template draws meanwhile, or, when that cannot be read either,
    // the layout it was made from.
    if (file == env_.DefTemplate() || !ReadTemplate(env_.DefTemplate())) {
        // Reached when the failed file was the default itself, which the short-circuit keeps from
        // being read twice, or when the default also fails after another file did. Example:
        // Mine.xml fails and Default.xml reads, so template_ holds the default while templateFile_
        // stays Mine.xml.
        template_ = std::make_unique<TQVTemplate>(DefaultTemplate(env_.TemplatePath()));
    }
}

bool TfrmChart::ReadTemplate(const QString& file) {
    const QString path = env_.TemplatePath() + QLatin1Char('/') + file;
    // True only when template_ last held another file. The notes warning below then shows once per
    // file, not on every fresh read of the same file.
    const bool read = template_->FileName() != path;
    try {
        // A TQVTemplateError becomes one error box and a false result. The box names the fallback
        // that LoadTemplateFile then uses.
        template_->LoadTemplate(path);
    } catch (const TQVTemplateError& error) {
        env_.Boxes().Show(MessageKind::Error,
                          QStringLiteral("The chart template %1 could not be read: %2\n\n%3")
                              .arg(Quoted(file), QString::fromUtf8(error.what()),
                                   file == env_.DefTemplate()
                                       ? QStringLiteral("The built-in layout is used instead.")
                                       : QStringLiteral("The default template is used instead.")),
                          MessageButtons::Ok);
        return false;
    }
    if (read && !template_->LoadNotes().isEmpty()) {
        const QString text =
            QStringLiteral("The chart template %1 asks for more than a chart draws: ")
                .arg(Quoted(file)) +
            template_->LoadNotes().join(QStringLiteral("; ")) + QLatin1Char('.');
        env_.Log(QStringLiteral("Chart Template"), text);
        env_.Boxes().Show(MessageKind::Warning, text, MessageButtons::Ok);
    }
    return true;
}

void TfrmChart::ListTemplates() {
    QDir folder(env_.TemplatePath());
    // Hidden and system files are listed too, so every .xml file in the folder is offered.
    QStringList files =
        folder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System);
    // Names are sorted without regard to case. stable_sort keeps names that differ only in case in
    // the order the folder listing gave them.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QComboBox* list = cmd_.cbTemplates;
    // Signals are held while the list is cleared and refilled, then restored to their former
    // state, so the refill reaches none of the list's handlers.
    const bool blocked = list->blockSignals(true);
    list->clear();
    for (const QString& file : files) {
        // The entry is the name; the file keeps the case of its extension.
        list->addItem(file.chopped(kExtensionLength), file);
    }
    // indexOf gives -1 when the chart's file is not in the folder, e.g. after another chart
    // deleted it. The list then has no entry chosen.
    list->setCurrentIndex(files.indexOf(templateFile_));
    list->blockSignals(blocked);
    UpdateTemplateDefaultButton();
}

QString TfrmChart::SelectedTemplateFile() const {
    // The item data holds the file name with its extension, not the shown name. It is empty when
    // no entry is chosen.
    return cmd_.cbTemplates->currentData().toString();
}

void TfrmChart::UpdateTemplateDefaultButton() {
    QAction* button = cmd_.btnTemplateDefault;
    // With no entry chosen, the button keeps whatever state it last had.
    if (cmd_.cbTemplates->currentIndex() < 0) {
        return;
    }
    const bool isDefault = SelectedTemplateFile() == env_.DefTemplate();
    button->setText(isDefault ? QStringLiteral("Default Template")
                              : QStringLiteral("Set as Default Template"));
    // For the default template the button is shown pressed and disabled, so the default moves only
    // when another template is set as default.
    button->setChecked(isDefault);
    button->setEnabled(!isDefault);
}

void TfrmChart::TemplateChosen(int index) {
    // Guards against an empty list or a cleared choice, either of which would leave no file to
    // load.
    if (cmd_.cbTemplates->count() == 0 || index < 0) {
        return;
    }
    cmd_.cbTemplates->setCurrentIndex(index);
    UpdateTemplateDefaultButton();
    const QString file = SelectedTemplateFile();
    if (file != templateFile_ || templateStandIn_) {
        SelectTemplate(file);
        RebuildFromTemplate();
    }
}

void TfrmChart::MakeTemplateDefault() {
    const QString file = SelectedTemplateFile();
    if (file.isEmpty()) {
        return;
    }
    // Only the stored setting moves. The chart keeps drawing what it already draws.
    env_.SetDefTemplate(file);
    UpdateTemplateDefaultButton();
}

void TfrmChart::DeleteTemplate() {
    const QString file = SelectedTemplateFile();
    if (file.isEmpty()) {
        return;
    }
    // The default is the fallback of every chart whose file fails, so it is refused here.
    if (file == env_.DefTemplate()) {
        env_.Boxes().Show(MessageKind::Information,
                          QStringLiteral("Cannot delete the Default Template!"),
                          MessageButtons::Ok);
        return;
    }
    const QString name = cmd_.cbTemplates->currentText();
    // The box waits for an answer. If the window is destroyed meanwhile, the pointer turns null
    // and the method stops before touching the chart.
    const QPointer<TfrmChart> self(this);
    const MessageAnswer answer = env_.Boxes().Show(
        MessageKind::Confirmation,
        QStringLiteral("Delete the chart template named ") + Quoted(name) + QLatin1Char('?'),
        MessageButtons::YesNo);
    if (!self || answer != MessageAnswer::Yes) {
        return;
    }
    if (!QFile::remove(env_.TemplatePath() + QLatin1Char('/') + file)) {
        env_.Boxes().Show(MessageKind::Error,
                          QStringLiteral("The chart template ") + Quoted(name) +
                              QStringLiteral(" could not be deleted."),
                          MessageButtons::Ok);
        return;
    }
    // A chart that is not on the default template switches to it and rebuilds. A chart already on
    // the default only relists.
    if (templateFile_ != env_.DefTemplate()) {
        SelectTemplate(env_.DefTemplate());
        RebuildFromTemplate();
    }
    ListTemplates();
    // The other chart windows relist as well. One whose file was just deleted keeps the template
    // it has loaded, and its list shows no entry.
    RefreshOtherTemplateLists();
}

void TfrmChart::RefreshOtherTemplateLists() {
    // qobject_cast skips windows in the chart list that are not TfrmChart.
    for (QMdiSubWindow* window : host_.ChartList().Windows()) {
        auto* other = qobject_cast<TfrmChart*>(window);
        if (other && other != this) {
            other->ListTemplates();
        }
    }
}

void TfrmChart::SaveTemplate() {
    TQVChartDialogs& dialogs = TQVChartDialogs::Get();
    const QPointer<TfrmChart> self(this);
    QString name;
    // Asks until a name is settled. Cancelled or blank input ends with no save. A refused name, or
    // a No to overwriting, asks again with the last text filled in. Example: Swing exists, and
    // answering No reopens the dialog showing Swing.
    for (;;) {
        const std::optional<QString> entered = dialogs.InputText(
            this, QStringLiteral("Save As Template"),
            QStringLiteral("Please enter a descriptive name for the template:"), name);
        if (!self) {
            return;
        }
        if (!entered) {
            name.clear();
            break;
        }
        // Surrounding spaces are dropped, so "  Swing " is saved as Swing.xml.
        name = entered->trimmed();
        if (name.isEmpty()) {
            break;
        }
        // A name that would reach beyond the template folder, or that no file can have, is
        // refused before any file is looked at.
        if (const QString fault = TemplateNameFault(name); !fault.isEmpty()) {
            env_.Boxes().Show(MessageKind::Warning,
                              QStringLiteral("The template cannot be saved under this name. ") +
                                  fault + QLatin1Char('.'),
                              MessageButtons::Ok);
            if (!self) {
                return;
            }
            continue;
        }
        // Only the existence of the file is checked here. The overwrite prompt below decides
        // whether an existing file is replaced.
        const QString path = env_.TemplatePath() + QLatin1Char('/') + name + QStringLiteral(".xml");
        if (!QFileInfo::exists(path)) {
            break;
        }
        const MessageAnswer answer = env_.Boxes().Show(
            MessageKind::Confirmation,
            QStringLiteral("A template with named ") + Quoted(name) +
                QStringLiteral(" already exists. Overwrite the existing template?"),
            MessageButtons::YesNoCancel);
        if (!self) {
            return;
        }
        if (answer == MessageAnswer::Cancel) {
            name.clear();
            break;
        }
        // The save replaces the file in one step: a failed write keeps the old template.
        if (answer == MessageAnswer::Yes) {
            break;
        }
    }
    if (!name.isEmpty()) {
        SaveTemplateAs(name);
    }
}

bool TfrmChart::SaveTemplateAs(const QString& name) {
    // A fresh template in the template folder is filled from the chart's current layout, so the
    // file holds what is drawn, not what was last loaded.
    TQVTemplate saved(env_.TemplatePath());
    model_.WriteTemplate(saved);
    QString error;
    if (!saved.SaveTemplate(name, &error)) {
        env_.Boxes().Show(MessageKind::Error,
                          QStringLiteral("The chart template ") + Quoted(name) +
                              QStringLiteral(" could not be saved: ") + error,
                          MessageButtons::Ok);
        return false;
    }
    const QString file = name + QStringLiteral(".xml");
    if (file == templateFile_) {
        // Saved over the chart's own template: it is read anew, the layout as saved.
        template_ = std::make_unique<TQVTemplate>(env_.TemplatePath());
        // Clearing the chart's file name defeats SelectTemplate's early return for an unchanged
        // name, which would otherwise skip the read.
        templateFile_.clear();
    }
    // The chart's choice moves to the saved file and the other lists gain its entry;
    // RebuildFromTemplate is not called.
    SelectTemplate(file);
    RefreshOtherTemplateLists();
    return true;
}

void TfrmChart::ApplyTemplate() {
    // rebuildIndicators_ chooses between a full rebuild from the template and a recompute of the
    // indicators already on the chart. The full rebuild clears the flag, so later calls recompute
    // until the flag is set again.
    if (rebuildIndicators_) {
        ClearIndicators();
        // A chart reopened from the workspace draws the indicators it was closed with.
        const std::optional<std::vector<TQVStoredIndicator>> stored = TakeRestoredIndicators();
        if (stored) {
            for (const TQVStoredIndicator& indicator : *stored) {
                definitions_.Add() = indicator.settings;
            }
        } else {
            definitions_ = template_->Indicators;
        }
        // Every definition stays in definitions_, but only kinds that draw get a record, as an
        // overlay on the price pane or as a box of its own.
        for (int i = 0; i < definitions_.Count(); ++i) {
            TQVIndicator& def = definitions_.Item(i);
            const TQVIndicatorKind& kind = TQVIndicatorKinds::Of(def.Function);
            if (!kind.Draws()) {
                continue;
            }
            // The cast gives both arms of the conditional the same type, TQVIndic&.
            TQVIndic& record = kind.Pane() == TQVIndicatorPane::Overlay
                                   ? AddOverlayRecord(def)
                                   : static_cast<TQVIndic&>(AddBoxRecord(def));
            // The stored entry is read at the same position i, since the definitions were added in
            // stored order. A hidden flag therefore hides the record made for that entry.
            if (stored && (*stored)[static_cast<std::size_t>(i)].hidden) {
                record.SetVisible(false);
            }
        }
        const TQVTemplate& t = *template_;
        model_.ApplyLook(t);
        style_->SetVolumeVisible(t.VolumeVisible);
        style_->SetRisingColor(ToQColor(t.UpColor));
        style_->SelectStyle(t.PriceStyle);
        style_->SetFourierVisible(t.FourierVisible);
        style_->UpdatePriceEditors();
        RebuildIndicatorList(0);
        host_.Ribbon().SetTabVisible(QStringLiteral("Edit"), true);
        source_->EnableCommands(true);
        rebuildIndicators_ = false;
    } else {
        // The recompute path keeps every record and only recomputes the lines of overlays and
        // boxes that have a series, then lays out the panes and applies the zoom rule.
        for (int i = 0; i < model_.Overlays().Count(); ++i) {
            if (TQVFunctionSeries* line = model_.Overlays().Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        for (int i = 0; i < model_.Boxes().Count(); ++i) {
            if (TQVFunctionSeries* line = model_.Boxes().Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        view_->LayoutPanes();
        view_->ApplyAutoZoom();
    }
    // Both paths end by redrawing and refitting the ranges to the new content.
    view_->UpdateView();
    view_->RefitRanges();
}
