// A chart window's template: choosing, listing, applying, saving and deleting templates.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

#include "chart/chartdialogs.h"
#include "chart/defaulttemplate.h"
#include "chart/qvchart.h"
#include "chart/qvcolor.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

constexpr int kExtensionLength = 4;  // ".xml"

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

void TfrmChart::ConnectTemplateCommands() {
    connect(cmd_.cbTemplates, &QComboBox::activated, this, &TfrmChart::TemplateChosen);
    connect(cmd_.btnTemplateRefresh, &QAction::triggered, this, [this] {
        UpdateView();
        RefitRanges();
    });
    connect(cmd_.btnTemplateDefault, &QAction::triggered, this, &TfrmChart::MakeTemplateDefault);
    connect(cmd_.btnTemplateDelete, &QAction::triggered, this, &TfrmChart::DeleteTemplate);
    connect(cmd_.btnTemplateSave, &QAction::triggered, this, &TfrmChart::SaveTemplate);
}

void TfrmChart::SelectTemplate(const QString& file) {
    if (file == templateFile_) {
        return;
    }
    templateFile_ = file;
    if (!QFileInfo::exists(env_.TemplatePath() + QLatin1Char('/') + templateFile_)) {
        templateFile_ = env_.DefTemplate();
    }
    LoadTemplateFile(templateFile_);
    ListTemplates();
}

void TfrmChart::LoadTemplateFile(const QString& file) {
    const QString path = env_.TemplatePath() + QLatin1Char('/') + file;
    try {
        template_->LoadTemplate(path);
        return;
    } catch (const TQVTemplateError& error) {
        const bool isDefault = file == env_.DefTemplate();
        env_.Boxes().Show(
            MessageKind::Error,
            QStringLiteral("The chart template %1 could not be read: %2\n\n%3")
                .arg(Quoted(file), QString::fromUtf8(error.what()),
                     isDefault ? QStringLiteral("The built-in layout is used instead.")
                               : QStringLiteral("The default template is used instead.")),
            MessageButtons::Ok);
        if (!isDefault) {
            templateFile_ = env_.DefTemplate();
            LoadTemplateFile(templateFile_);
            return;
        }
    }
    // The default template itself cannot be read: the layout it was made from stands in.
    template_ = std::make_unique<TQVTemplate>(DefaultTemplate(env_.TemplatePath()));
}

void TfrmChart::ListTemplates() {
    QDir folder(env_.TemplatePath());
    QStringList files =
        folder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System);
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QComboBox* list = cmd_.cbTemplates;
    const bool blocked = list->blockSignals(true);
    list->clear();
    for (const QString& file : files) {
        // The entry is the name; the file keeps the case of its extension.
        list->addItem(file.chopped(kExtensionLength), file);
    }
    list->setCurrentIndex(files.indexOf(templateFile_));
    list->blockSignals(blocked);
    UpdateTemplateDefaultButton();
}

QString TfrmChart::SelectedTemplateFile() const {
    return cmd_.cbTemplates->currentData().toString();
}

void TfrmChart::UpdateTemplateDefaultButton() {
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

void TfrmChart::TemplateChosen(int index) {
    if (cmd_.cbTemplates->count() == 0 || index < 0) {
        return;
    }
    cmd_.cbTemplates->setCurrentIndex(index);
    UpdateTemplateDefaultButton();
    const QString file = SelectedTemplateFile();
    if (file != templateFile_) {
        SelectTemplate(file);
        RebuildFromTemplate();
    }
}

void TfrmChart::MakeTemplateDefault() {
    const QString file = SelectedTemplateFile();
    if (file.isEmpty()) {
        return;
    }
    env_.SetDefTemplate(file);
    UpdateTemplateDefaultButton();
}

void TfrmChart::DeleteTemplate() {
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
    if (templateFile_ != env_.DefTemplate()) {
        SelectTemplate(env_.DefTemplate());
        RebuildFromTemplate();
    }
    ListTemplates();
}

void TfrmChart::SaveTemplate() {
    TQVChartDialogs& dialogs = TQVChartDialogs::Get();
    const QPointer<TfrmChart> self(this);
    QString name;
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
        name = entered->trimmed();
        if (name.isEmpty()) {
            break;
        }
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
        if (answer == MessageAnswer::Yes && QFile::remove(path)) {
            break;
        }
    }
    if (!name.isEmpty()) {
        SaveTemplateAs(name);
    }
}

bool TfrmChart::SaveTemplateAs(const QString& name) {
    TQVTemplate saved(env_.TemplatePath());
    saved.PriceStyle = static_cast<std::uint8_t>(view_.priceStyle);
    saved.LineColor = FromQColor(series_.line->Color());
    saved.LineWidth = series_.line->Pen().Width;
    saved.UpColor = FromQColor(series_.candle->UpColor());
    saved.DownColor = FromQColor(series_.candle->DownColor());
    saved.FourierVisible = view_.fourierVisible;
    saved.FourierColor = FromQColor(series_.fourier->Color());
    saved.FourierWidth = series_.fourier->Pen().Width;
    saved.VolumeVisible = view_.volumeVisible;
    saved.VolumeColor = FromQColor(series_.volume->Color());
    saved.VolumeWidth = 1;
    // Boxes first, then overlays, each as its definition stands with the line's pen.
    const auto capture = [&saved](const TQVIndic& record) {
        if (!record.Indicator()) {
            return;
        }
        TQVIndicator& def = saved.Indicators.Add();
        def = *record.Indicator();
        if (const TQVSeries* line = record.Series()) {
            def.Color = FromQColor(line->Color());
            def.Width = line->Pen().Width;
            if (def.Function == qvitBollinger) {
                if (const TQVSeries* band = record.Series()->Companion(TQVCompanion::LowerBand)) {
                    def.SetSubColor(FromQColor(band->Color()));
                    def.SetSubWidth(band->Pen().Width);
                }
            }
        }
    };
    for (int i = 0; i < boxes_.Count(); ++i) {
        capture(boxes_.Item(i));
    }
    for (int i = 0; i < indics_.Count(); ++i) {
        capture(indics_.Item(i));
    }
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
        templateFile_.clear();
    }
    SelectTemplate(file);
    return true;
}

void TfrmChart::ApplyTemplate() {
    if (rebuildIndicators_) {
        ClearIndicators();
        definitions_ = template_->Indicators;
        for (int i = 0; i < definitions_.Count(); ++i) {
            TQVIndicator& def = definitions_.Item(i);
            if (def.Function == qvitNone) {
                continue;
            }
            if (IsOverlayType(def.Function)) {
                AddOverlayRecord(def);
            } else {
                AddBoxRecord(def);
            }
        }
        const TQVTemplate& t = *template_;
        series_.volume->SetColor(ToQColor(t.VolumeColor));
        SetVolumeVisible(t.VolumeVisible);
        series_.line->SetPen({ToQColor(t.LineColor), std::max(1, t.LineWidth), Qt::SolidLine});
        series_.candle->SetUpColor(ToQColor(t.UpColor));
        series_.candle->SetDownColor(ToQColor(t.DownColor));
        upCandleColor_ = ToQColor(t.UpColor);
        SelectStyle(t.PriceStyle);
        series_.fourier->SetPen(
            {ToQColor(t.FourierColor), std::max(1, t.FourierWidth), Qt::SolidLine});
        SetFourierVisible(t.FourierVisible);
        UpdatePriceEditors();
        RebuildIndicatorList(0);
        host_.Ribbon().SetTabVisible(QStringLiteral("Edit"), true);
        cmd_.btnDataRefresh->setEnabled(true);
        cmd_.btnDataExport->setEnabled(true);
        rebuildIndicators_ = false;
    } else {
        for (int i = 0; i < indics_.Count(); ++i) {
            if (TQVFunctionSeries* line = indics_.Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        for (int i = 0; i < boxes_.Count(); ++i) {
            if (TQVFunctionSeries* line = boxes_.Item(i).Series()) {
                line->RecomputeNow();
            }
        }
        LayoutPanes();
        ApplyAutoZoom();
    }
    UpdateView();
    RefitRanges();
}
