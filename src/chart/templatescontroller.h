#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "chart/qvtemplate.h"

class QAction;
class QComboBox;
class QWidget;
class TfrmChart;
class TQVChartEnvironment;
class TQVChartHost;
class TQVCommandBar;
struct TQVCsvOptions;

// The template commands of a chart window.
struct TQVTemplateCommands {
    // "Chart Templates": the template list and its commands, disabled until bars arrive.
    TQVCommandBar* tbarTemplates = nullptr;
    QComboBox* cbTemplates = nullptr;
    QAction* btnTemplateRefresh = nullptr;
    QAction* btnTemplateDefault = nullptr;
    QAction* btnTemplateSave = nullptr;
    QAction* btnTemplateDelete = nullptr;

    // Builds the bar and its items, owned by owner.
    static TQVTemplateCommands Create(QWidget* owner);
};

// A chart window's template and export: choosing, listing, applying, saving and deleting
// templates, the stand-in drawn for a template that cannot be read, and exporting the chart's
// values and picture (the "Export" button on the window's "Data" bar).
class TQVTemplatesController : public QObject {
    Q_OBJECT
  public:
    // Chart, host and environment outlive the controller.
    TQVTemplatesController(TfrmChart& chart, TQVChartHost& host, TQVChartEnvironment& env);
    ~TQVTemplatesController() override;

    const TQVTemplateCommands& Commands() const { return cmd_; }
    const TQVTemplate& Template() const { return *template_; }
    const QString& TemplateFile() const { return templateFile_; }

    void SelectTemplate(const QString& file);
    void ListTemplates();
    // Builds the indicators and the price settings from the template when the chart is to
    // rebuild them, else recomputes the indicators; then the view follows.
    void ApplyTemplate();
    // Saves the chart's layout as "<name>.xml" and selects it; false when the save failed.
    bool SaveTemplateAs(const QString& name);
    // The template commands, as their buttons run them.
    void TemplateChosen(int index);
    void MakeTemplateDefault();
    void DeleteTemplate();
    void SaveTemplate();
    // The commands are enabled once bars arrive.
    void EnableCommands(bool enabled);
    // The window became the active chart: the default template may have changed meanwhile.
    void Activated();

    // Export.
    bool ExportCsv(const QString& fileName, const TQVCsvOptions& options, QString* error = nullptr);
    QString CsvText(const TQVCsvOptions& options) const;
    void ShowExport();

  private:
    void Connect();
    void LoadTemplateFile(const QString& file);
    // Loads file into the template; false, after telling the user, when it cannot be read.
    bool ReadTemplate(const QString& file);
    // The other open charts list the template folder anew.
    void RefreshOtherTemplateLists();
    void UpdateTemplateDefaultButton();
    QString SelectedTemplateFile() const;

    TfrmChart& chart_;
    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVTemplateCommands cmd_;
    std::unique_ptr<TQVTemplate> template_;
    QString templateFile_;
    // The template file cannot be read: another template draws in its place.
    bool templateStandIn_ = false;
};
