// A chart window's templates and export.

#include "chart/templatescontroller.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "base/atomicfile.h"
#include "chart/chartdialogs.h"
#include "chart/chartexport.h"
#include "chart/chartexportdialog.h"
#include "chart/defaulttemplate.h"
#include "chart/indicatorscontroller.h"
#include "chart/qvchart.h"
#include "chart/qvcolor.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "widgets/chartwindowlist.h"
#include "widgets/commandbar.h"
#include "widgets/ribbon.h"

namespace {

// Characters cut from each listed file name to give its entry in the template list, so "Swing.xml"
// shows as "Swing" while the item's data keeps the whole file name.
constexpr int kExtensionLength = 4;  // ".xml"

// Wraps a template or file name in double quotes for the messages below.
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

// The commands are built with the chart window as their owner, and the template starts empty for
// the template folder until SelectTemplate loads a file; the signals are wired only once the
// commands exist.
TQVTemplatesController::TQVTemplatesController(TfrmChart& chart, TQVChartHost& host,
                                               TQVChartEnvironment& env)
    : chart_(chart),
      host_(host),
      env_(env),
      cmd_(TQVTemplateCommands::Create(&chart)),
      template_(std::make_unique<TQVTemplate>(env.TemplatePath())) {
    Connect();
}

TQVTemplatesController::~TQVTemplatesController() = default;

// The list answers only a choice made by the user, as QComboBox::activated is not sent for changes
// made from code; Refresh redraws the view and refits its ranges without reading the template file
// again.
void TQVTemplatesController::Connect() {
    connect(cmd_.cbTemplates, &QComboBox::activated, this, &TQVTemplatesController::TemplateChosen);
    connect(cmd_.btnTemplateRefresh, &QAction::triggered, this, [this] {
        chart_.View().UpdateView();
        chart_.View().RefitRanges();
    });
    connect(cmd_.btnTemplateDefault, &QAction::triggered, this,
            &TQVTemplatesController::MakeTemplateDefault);
    connect(cmd_.btnTemplateDelete, &QAction::triggered, this,
            &TQVTemplatesController::DeleteTemplate);
    connect(cmd_.btnTemplateSave, &QAction::triggered, this, &TQVTemplatesController::SaveTemplate);
}

void TQVTemplatesController::SelectTemplate(const QString& file) {
    // A template drawn by a stand-in is read again: it may have been mended.
    if (file == templateFile_ && !templateStandIn_) {
        return;
    }
    templateFile_ = file;
    if (!QFileInfo::exists(env_.TemplatePath() + QLatin1Char('/') + templateFile_)) {
        templateFile_ = env_.DefTemplate();
    }
    LoadTemplateFile(templateFile_);
    ListTemplates();
}

void TQVTemplatesController::LoadTemplateFile(const QString& file) {
    templateStandIn_ = !ReadTemplate(file);
    if (!templateStandIn_) {
        return;
    }
    // The chart keeps its choice, which the workspace stores and which applies again once the
    // file is mended; the default template draws meanwhile, or, when that cannot be read either,
    // the layout it was made from.
    if (file == env_.DefTemplate() || !ReadTemplate(env_.DefTemplate())) {
        template_ = std::make_unique<TQVTemplate>(DefaultTemplate(env_.TemplatePath()));
    }
}

// Loads the file into the shared template_ object and leaves to the caller what draws after a
// failure. The limit warning is given only when template_ held another path before this load, so
// reading the same file into it again does not repeat the warning.
bool TQVTemplatesController::ReadTemplate(const QString& file) {
    const QString path = env_.TemplatePath() + QLatin1Char('/') + file;
    const bool read = template_->FileName() != path;
    try {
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
    // The notes describe what the file asked for beyond the chart's limits; they go both to the
    // log and to a warning box, joined by semicolons.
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

// Lists every .xml file of the template folder, hidden and system files included, sorted without
// regard to case; stable_sort keeps the folder's order among names that differ only in case.
void TQVTemplatesController::ListTemplates() {
    QDir folder(env_.TemplatePath());
    QStringList files =
        folder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System);
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QComboBox* list = cmd_.cbTemplates;
    // Signals stay blocked while the list is cleared, refilled and pointed at the chart's file,
    // and blockSignals then restores the state it had before rather than unblocking
    // unconditionally.
    const bool blocked = list->blockSignals(true);
    list->clear();
    for (const QString& file : files) {
        // The entry is the name; the file keeps the case of its extension.
        list->addItem(file.chopped(kExtensionLength), file);
    }
    // When the chart's file is not in the folder, indexOf gives -1 and the list shows no
    // selection, which leaves the default button as it was.
    list->setCurrentIndex(files.indexOf(templateFile_));
    list->blockSignals(blocked);
    UpdateTemplateDefaultButton();
}

// The current item's data, the full file name; with no current item the data is empty, which
// MakeTemplateDefault and DeleteTemplate treat as nothing to do.
QString TQVTemplatesController::SelectedTemplateFile() const {
    return cmd_.cbTemplates->currentData().toString();
}

// The default template's button is checked and disabled, so a default can only be replaced by
// choosing another template, not switched off; with no selection the button keeps its previous
// state.
void TQVTemplatesController::UpdateTemplateDefaultButton() {
    QAction* button = cmd_.btnTemplateDefault;
    if (cmd_.cbTemplates->currentIndex() < 0) {
        return;
    }
    const bool isDefault = SelectedTemplateFile() == env_.DefTemplate();
    button->setText(isDefault ? QStringLiteral("Default Template")
                              : QStringLiteral("Set as Default Template"));
    button->setChecked(isDefault);
    button->setEnabled(!isDefault);
}

// Another chart window may have made a different template the default meanwhile; only the button
// is refreshed, as the list of files does not change.
void TQVTemplatesController::Activated() {
    UpdateTemplateDefaultButton();
}

// The default button is left out: its enabled state belongs to UpdateTemplateDefaultButton, which
// disables it for the default template.
void TQVTemplatesController::EnableCommands(bool enabled) {
    for (QAction* command :
         {cmd_.btnTemplateSave, cmd_.btnTemplateRefresh, cmd_.btnTemplateDelete}) {
        command->setEnabled(enabled);
    }
    cmd_.cbTemplates->setEnabled(enabled);
}

void TQVTemplatesController::TemplateChosen(int index) {
    if (cmd_.cbTemplates->count() == 0 || index < 0) {
        return;
    }
    cmd_.cbTemplates->setCurrentIndex(index);
    UpdateTemplateDefaultButton();
    const QString file = SelectedTemplateFile();
    if (file != templateFile_ || templateStandIn_) {
        SelectTemplate(file);
        chart_.History().RebuildFromTemplate();
    }
}

// Only this window's button is updated here; other windows refresh theirs when they become active.
void TQVTemplatesController::MakeTemplateDefault() {
    const QString file = SelectedTemplateFile();
    if (file.isEmpty()) {
        return;
    }
    env_.SetDefTemplate(file);
    UpdateTemplateDefaultButton();
}

// The default template is refused, so it stays in the folder as the fallback for charts whose file
// is gone.
void TQVTemplatesController::DeleteTemplate() {
    const QString file = SelectedTemplateFile();
    if (file.isEmpty()) {
        return;
    }
    if (file == env_.DefTemplate()) {
        env_.Boxes().Show(MessageKind::Information,
                          QStringLiteral("Cannot delete the Default Template!"),
                          MessageButtons::Ok);
        return;
    }
    const QString name = cmd_.cbTemplates->currentText();
    // The confirmation box runs its own event loop, during which the window and this controller
    // can be destroyed; the guarded pointer is checked before any member is used again.
    const QPointer<TQVTemplatesController> self(this);
    const MessageAnswer answer = env_.Boxes().Show(
        MessageKind::Confirmation,
        QStringLiteral("Delete the chart template named ") + Quoted(name) + QLatin1Char('?'),
        MessageButtons::YesNo);
    if (!self || answer != MessageAnswer::Yes) {
        return;
    }
    // A failed removal is reported and leaves the list, the chart and the default as they were.
    if (!QFile::remove(env_.TemplatePath() + QLatin1Char('/') + file)) {
        env_.Boxes().Show(MessageKind::Error,
                          QStringLiteral("The chart template ") + Quoted(name) +
                              QStringLiteral(" could not be deleted."),
                          MessageButtons::Ok);
        return;
    }
    // A chart showing any template other than the default moves to the default and rebuilds from
    // it; the other windows only list the folder again.
    if (templateFile_ != env_.DefTemplate()) {
        SelectTemplate(env_.DefTemplate());
        chart_.History().RebuildFromTemplate();
    }
    ListTemplates();
    RefreshOtherTemplateLists();
}

// Windows that are not chart windows fail the cast and are skipped, and this window is left out as
// its caller rebuilds its list.
void TQVTemplatesController::RefreshOtherTemplateLists() {
    for (QMdiSubWindow* window : host_.ChartList().Windows()) {
        auto* other = qobject_cast<TfrmChart*>(window);
        if (other && other != &chart_) {
            other->Templates().ListTemplates();
        }
    }
}

// Asks for a name until one is usable or the user gives up. The entered name is kept between
// rounds so the dialog shows it again: a refused name or a "No" to overwriting asks again with it,
// while cancelling either dialog or entering only spaces ends without saving. After each box the
// guarded pointer is checked, as the window may have closed meanwhile.
void TQVTemplatesController::SaveTemplate() {
    TQVChartDialogs& dialogs = TQVChartDialogs::Get();
    const QPointer<TQVTemplatesController> self(this);
    QString name;
    for (;;) {
        const std::optional<QString> entered = dialogs.InputText(
            &chart_, QStringLiteral("Save As Template"),
            QStringLiteral("Please enter a descriptive name for the template:"), name);
        if (!self) {
            return;
        }
        if (!entered) {
            name.clear();
            break;
        }
        // Leading and trailing spaces are dropped, so "  Swing " is saved under "Swing".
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
        // The file the name would get; an existing one is replaced only with the user's consent.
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

// The chart's model writes its current layout into a fresh template for the folder, which is then
// saved under the name; on failure its error text is shown and the chart's selection is unchanged.
bool TQVTemplatesController::SaveTemplateAs(const QString& name) {
    TQVTemplate saved(env_.TemplatePath());
    chart_.Model().WriteTemplate(saved);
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
        // Clearing the file name makes SelectTemplate pass its early return and read the saved
        // file.
        templateFile_.clear();
    }
    // The chart now draws the saved file, and the other windows list the folder again so the new
    // template appears in their lists.
    SelectTemplate(file);
    RefreshOtherTemplateLists();
    return true;
}

// Runs one of two ways, chosen by the history's RebuildIndicators flag: a full build from the
// template, after which the flag is cleared so later calls take the second way, or a recompute of
// the lines already on the chart.
void TQVTemplatesController::ApplyTemplate() {
    if (chart_.History().RebuildIndicators()) {
        // A chart reopened from the workspace draws the indicators it was closed with.
        const std::optional<std::vector<TQVStoredIndicator>> stored =
            chart_.Workspace().TakeRestoredIndicators();
        if (stored) {
            // The stored indicators become one definition list with a hidden flag for each at the
            // same index; a build from the template passes no flags.
            TQVIndicators definitions;
            std::vector<bool> hidden;
            for (const TQVStoredIndicator& indicator : *stored) {
                definitions.Add() = indicator.settings;
                hidden.push_back(indicator.hidden);
            }
            chart_.Indicators().Draw(definitions, hidden);
        } else {
            chart_.Indicators().Draw(template_->Indicators, {});
        }
        // The price look and the style settings come from the template whichever indicators were
        // drawn.
        const TQVTemplate& t = *template_;
        chart_.Model().ApplyLook(t);
        TQVStyleController& style = chart_.Style();
        style.SetVolumeVisible(t.VolumeVisible);
        style.SetRisingColor(ToQColor(t.UpColor));
        style.SelectStyle(t.PriceStyle);
        style.SetFourierVisible(t.FourierVisible);
        style.UpdatePriceEditors();
        chart_.Indicators().RebuildIndicatorList(0);
        host_.Ribbon().SetTabVisible(QStringLiteral("Edit"), true);
        chart_.Source().EnableCommands(true);
        chart_.History().SetRebuildIndicators(false);
    } else {
        // Every overlay and box line that has a series is recomputed before the panes are laid out
        // and auto-zoomed.
        const TQVChartModel& model = chart_.Model();
        for (int i = 0; i < model.Overlays().Count(); ++i) {
            if (TQVFunctionSeries* line = model.Overlays().Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        for (int i = 0; i < model.Boxes().Count(); ++i) {
            if (TQVFunctionSeries* line = model.Boxes().Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        chart_.View().LayoutPanes();
        chart_.View().ApplyAutoZoom();
    }
    // Both ways end with a redraw and a refit of the ranges.
    chart_.View().UpdateView();
    chart_.View().RefitRanges();
}

// Builds the export's columns in a fixed order: the candle's open, high, low and close, the
// volume, the Fourier line when the look shows it, then each overlay and each box. The candle
// series and the options are passed on with the columns to ::CsvText.
QString TQVTemplatesController::CsvText(const TQVCsvOptions& options) const {
    using Values = TQVCsvColumn::Values;
    const TQVChartSeries& series = chart_.ChartSeries();
    const TQVSeries* candle = series.candle;
    QList<TQVCsvColumn> columns = {{QStringLiteral("Open"), candle, Values::Open},
                                   {QStringLiteral("High"), candle, Values::High},
                                   {QStringLiteral("Low"), candle, Values::Low},
                                   {QStringLiteral("Close"), candle, Values::Y},
                                   {QStringLiteral("Volume"), series.volume, Values::Y}};
    const TQVChartModel& model = chart_.Model();
    if (model.Look().fourierVisible) {
        columns.append({series.fourier->Title(), series.fourier, Values::Y});
    }
    const struct {
        TQVCompanion which;
        const char* name;
    } companions[] = {{TQVCompanion::LowerBand, "Lower Band"},
                      {TQVCompanion::Signal, "Signal"},
                      {TQVCompanion::Histogram, "Histogram"},
                      {TQVCompanion::Smooth, "Smooth"}};
    // A record adds a column only when it has a visible line with a function, followed by each of
    // its visible companions in the table's order; an overlay titled "MACD" with a visible signal
    // and histogram gives "MACD", "MACD Signal" and "MACD Histogram".
    const auto addRecord = [&](const TQVIndic& record) {
        const TQVFunctionSeries* line = record.Series();
        if (!line || !record.Visible() || !line->HasFunction()) {
            return;
        }
        columns.append({line->Title(), line, Values::Y});
        for (const auto& companion : companions) {
            const TQVSeries* extra = line->Companion(companion.which);
            if (extra && extra->Visible()) {
                columns.append({line->Title() + QLatin1Char(' ') + QLatin1String(companion.name),
                                extra, Values::Y});
            }
        }
    };
    for (int i = 0; i < model.Overlays().Count(); ++i) {
        addRecord(model.Overlays().Item(i));
    }
    for (int i = 0; i < model.Boxes().Count(); ++i) {
        addRecord(model.Boxes().Item(i));
    }
    return ::CsvText(columns, *candle, options);
}

bool TQVTemplatesController::ExportCsv(const QString& fileName, const TQVCsvOptions& options,
                                       QString* error) {
    // The CSV text is encoded as UTF-8 and handed to WriteFileAtomically, whose result and error
    // text are returned unchanged.
    return WriteFileAtomically(fileName, CsvText(options).toUtf8(), error);
}

// The suggested file name is the symbol followed by the interval's short code, or "Chart" without
// a symbol; characters Windows forbids in file names become underscores, so a symbol "EUR/USD"
// starts the name as "EUR_USD". The dialog gets CsvText as a callback, so the values are taken
// when it exports.
void TQVTemplatesController::ShowExport() {
    const QString& symbol = chart_.Model().Security().symbol;
    QString baseName = symbol.isEmpty() ? QStringLiteral("Chart")
                                        : symbol + QLatin1Char(' ') +
                                              IntervalShortCode(chart_.Model().Security().interval);
    baseName.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    TQVExportDialog dialog(
        chart_.Chart(), [this](const TQVCsvOptions& options) { return CsvText(options); },
        env_.Boxes(), baseName, &chart_);
    TQVChartDialogs::Get().Exec(dialog);
}
