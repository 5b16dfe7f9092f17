/*
 * Builds the export dialog's two tab pages and carries out their Copy and Save buttons. The
 * constructor records the plot's size at opening in chartSize_. That size seeds the width and
 * height boxes and gives the ratio SizeEdited keeps. Format, PictureSize and CsvOptions read the
 * widgets only when a button runs, so each action uses the current settings. Saving offers a file
 * named from baseName_ in the documents folder, writes through SaveChartPicture or
 * WriteFileAtomically, and shows an error box on failure. An empty file name returns false with no
 * message.
 */
#include "chart/chartexportdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "base/atomicfile.h"
#include "base/platform/platform.h"
#include "chart/chartdialogs.h"
#include "plot/qvplot.h"

namespace {

// The largest width or height a picture may be given; the spin boxes allow 1 to this value.
constexpr int kMaxPictureSide = 10000;

// The order of the format list; each entry's item data holds the enum as an int, which Format
// reads back.
const TQVPictureFormat kFormats[] = {TQVPictureFormat::Png, TQVPictureFormat::Svg,
                                     TQVPictureFormat::Pdf, TQVPictureFormat::Jpeg,
                                     TQVPictureFormat::Bmp};

struct Delimiter {
    const char* name;
    char character;
};
// Each entry's item data is the delimiter as a QChar, which CsvOptions reads back.
const Delimiter kDelimiters[] = {{"Comma", ','}, {"Semicolon", ';'}, {"Tab", '\t'}};

// QSpinBox clamps a starting value outside 1..kMaxPictureSide to that range.
QSpinBox* SideBox(int value) {
    auto* box = new QSpinBox;
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

// The "Copy" and "Save..." buttons at the foot of a page, on the right.
template <class Copy, class Save>
void AddCopySaveRow(QFormLayout* form, TQVExportDialog* dialog, Copy copy, Save save) {
    auto* row = new QHBoxLayout;
    auto* copyButton = new QPushButton(QStringLiteral("Copy"));
    auto* saveButton = new QPushButton(QStringLiteral("Save..."));
    row->addStretch(1);
    row->addWidget(copyButton);
    row->addWidget(saveButton);
    form->addRow(row);
    // The dialog is the context of both connections, so they end with it and the member functions
    // are called on it. The bool that the save functions return is dropped here.
    QObject::connect(copyButton, &QPushButton::clicked, dialog, copy);
    QObject::connect(saveButton, &QPushButton::clicked, dialog, save);
}

}  // namespace

// pages_ is created with this dialog as parent, and the pages are built in the body after
// chartSize_ is set, which BuildChartPage needs.
TQVExportDialog::TQVExportDialog(TQVPlot& plot, CsvSource csv, MessageBoxes& boxes,
                                 const QString& baseName, QWidget* parent)
    : QDialog(parent),
      plot_(plot),
      csv_(std::move(csv)),
      boxes_(boxes),
      baseName_(baseName),
      chartSize_(plot.size()),
      pages_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Quovale Export"));
    pages_->addTab(BuildChartPage(), QStringLiteral("Chart"));
    pages_->addTab(BuildDataPage(), QStringLiteral("Data"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

QWidget* TQVExportDialog::BuildChartPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    format_ = new QComboBox;
    for (TQVPictureFormat format : kFormats) {
        format_->addItem(PictureFormatName(format), static_cast<int>(format));
    }
    form->addRow(QStringLiteral("Format:"), format_);
    // std::max keeps a plot that has no size yet, with width or height 0, at 1 inside the spin box
    // range.
    width_ = SideBox(std::max(chartSize_.width(), 1));
    height_ = SideBox(std::max(chartSize_.height(), 1));
    form->addRow(QStringLiteral("Width:"), width_);
    form->addRow(QStringLiteral("Height:"), height_);
    keepAspect_ = new QCheckBox(QStringLiteral("Keep aspect ratio"));
    keepAspect_->setChecked(true);
    form->addRow(QString(), keepAspect_);
    // Each edited side sets the other. That setValue fires valueChanged again, and sizing_ stops
    // the loop.
    connect(width_, &QSpinBox::valueChanged, this, [this] { SizeEdited(true); });
    connect(height_, &QSpinBox::valueChanged, this, [this] { SizeEdited(false); });

    AddCopySaveRow(form, this, &TQVExportDialog::CopyPicture, &TQVExportDialog::SavePicture);
    return page;
}

QWidget* TQVExportDialog::BuildDataPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    delimiter_ = new QComboBox;
    for (const Delimiter& delimiter : kDelimiters) {
        delimiter_->addItem(QLatin1String(delimiter.name), QChar(QLatin1Char(delimiter.character)));
    }
    form->addRow(QStringLiteral("Delimiter:"), delimiter_);
    header_ = new QCheckBox(QStringLiteral("Header"));
    header_->setChecked(true);
    labels_ = new QCheckBox(QStringLiteral("Point labels"));
    labels_->setChecked(true);
    index_ = new QCheckBox(QStringLiteral("Index"));
    for (QCheckBox* box : {header_, labels_, index_}) {
        form->addRow(QString(), box);
    }
    AddCopySaveRow(form, this, &TQVExportDialog::CopyData, &TQVExportDialog::SaveData);
    return page;
}

// Keeps height/width equal to the chart's own ratio. A chart 800x600 has ratio 0.75: a width of
// 1000 sets the height to 750, and a height of 300 sets the width to 400. It does nothing while it
// is already adjusting, when the box is unchecked, or when the chart had a zero side, because the
// ratio would then be undefined. The spin box clamps a result above 10000.
void TQVExportDialog::SizeEdited(bool widthEdited) {
    if (sizing_ || !keepAspect_->isChecked() || chartSize_.width() <= 0 ||
        chartSize_.height() <= 0) {
        return;
    }
    sizing_ = true;
    const double ratio = static_cast<double>(chartSize_.height()) / chartSize_.width();
    if (widthEdited) {
        height_->setValue(static_cast<int>(std::lround(width_->value() * ratio)));
    } else {
        width_->setValue(static_cast<int>(std::lround(height_->value() / ratio)));
    }
    sizing_ = false;
}

TQVPictureFormat TQVExportDialog::Format() const {
    // Reads the enum stored as item data, not the shown text.
    return static_cast<TQVPictureFormat>(format_->currentData().toInt());
}

QSize TQVExportDialog::PictureSize() const {
    return QSize(width_->value(), height_->value());
}

TQVCsvOptions TQVExportDialog::CsvOptions() const {
    TQVCsvOptions options;
    options.delimiter = delimiter_->currentData().toChar();
    options.header = header_->isChecked();
    options.labels = labels_->isChecked();
    options.index = index_->isChecked();
    return options;
}

void TQVExportDialog::CopyPicture() {
    // The clipboard picture uses the box sizes as they stand, while saving goes through
    // PictureSize.
    QApplication::clipboard()->setPixmap(plot_.ToPixmap(width_->value(), height_->value()));
}

void TQVExportDialog::CopyData() {
    // The text is rebuilt through the callback on each copy, with the options as now set.
    QApplication::clipboard()->setText(csv_(CsvOptions()));
}

QString TQVExportDialog::AskFileName(const QString& suffix, const QString& filter) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The offered file is the documents folder joined with baseName_ and the suffix.
    return TQVChartDialogs::Get().SaveFileName(
        this, QStringLiteral("Export"),
        QDir(folder).filePath(baseName_ + QLatin1Char('.') + suffix), filter);
}

void TQVExportDialog::ReportFailure(const QString& fileName, const QString& reason) {
    // The message ends with "." when no reason is known, and otherwise with ": " and the reason;
    // the path is shown with the platform's separators.
    boxes_.Show(MessageKind::Error,
                QStringLiteral("The export could not be written to \"%1\"%2")
                    .arg(QDir::toNativeSeparators(fileName),
                         reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason),
                MessageButtons::Ok);
}

bool TQVExportDialog::SavePicture() {
    const TQVPictureFormat format = Format();
    const QString suffix = PictureFormatSuffix(format);
    const QString fileName = AskFileName(
        suffix, PictureFormatName(format) + QStringLiteral(" (*.") + suffix + QLatin1Char(')'));
    if (fileName.isEmpty()) {
        return false;
    }
    if (!SaveChartPicture(plot_, fileName, format, PictureSize())) {
        // SaveChartPicture gives no reason, so the message ends plainly.
        ReportFailure(fileName, QString());
        return false;
    }
    return true;
}

bool TQVExportDialog::SaveData() {
    const QString fileName =
        AskFileName(QStringLiteral("csv"), QStringLiteral("Text (*.csv *.txt)"));
    if (fileName.isEmpty()) {
        return false;
    }
    QString error;
    // The text is rebuilt with the current options and written as UTF-8 in one step.
    if (!WriteFileAtomically(fileName, csv_(CsvOptions()).toUtf8(), &error)) {
        ReportFailure(fileName, error);
        return false;
    }
    return true;
}
