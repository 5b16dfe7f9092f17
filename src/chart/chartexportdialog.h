#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

#include "chart/chartexport.h"

class MessageBoxes;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The export dialog of a chart: its "Chart" page copies the chart to the clipboard or saves it
// as a picture (format, size, keeping the chart's aspect ratio), its "Data" page copies or saves
// the chart's values as text (delimiter, header, point labels, bar positions). Files are asked
// for through the chart dialogs and written in one step; a failure is reported in a box.
class TQVExportDialog : public QDialog {
    Q_OBJECT
  public:
    using CsvSource = std::function<QString(const TQVCsvOptions&)>;

    // baseName: the file name offered, without its extension.
    TQVExportDialog(TQVPlot& plot, CsvSource csv, MessageBoxes& boxes, const QString& baseName,
                    QWidget* parent);

    QTabWidget* Pages() const { return pages_; }
    QComboBox* FormatBox() const { return format_; }
    QSpinBox* WidthBox() const { return width_; }
    QSpinBox* HeightBox() const { return height_; }
    QCheckBox* KeepAspectBox() const { return keepAspect_; }
    QComboBox* DelimiterBox() const { return delimiter_; }
    QCheckBox* HeaderBox() const { return header_; }
    QCheckBox* LabelsBox() const { return labels_; }
    QCheckBox* IndexBox() const { return index_; }

    TQVPictureFormat Format() const;
    QSize PictureSize() const;
    TQVCsvOptions CsvOptions() const;

    // What the pages' buttons do.
    void CopyPicture();
    bool SavePicture();
    void CopyData();
    bool SaveData();

  private:
    QWidget* BuildChartPage();
    QWidget* BuildDataPage();
    void SizeEdited(bool widthEdited);
    QString AskFileName(const QString& suffix, const QString& filter);
    void ReportFailure(const QString& fileName, const QString& reason);

    TQVPlot& plot_;
    CsvSource csv_;
    MessageBoxes& boxes_;
    QString baseName_;
    QSize chartSize_;
    QTabWidget* pages_;
    QComboBox* format_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QCheckBox* keepAspect_ = nullptr;
    QComboBox* delimiter_ = nullptr;
    QCheckBox* header_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QCheckBox* index_ = nullptr;
    bool sizing_ = false;
};
