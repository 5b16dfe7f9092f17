/*
 * Supplies the Qt dialogs behind the chart dialog interface, and a global switch to put another
 * set in their place. Get returns the installed object if one is set, else the static real one.
 * Install keeps a pointer it does not own, so the installed object must outlive its use.
 */
#include "chart/chartdialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace {

class RealChartDialogs : public TQVChartDialogs {
  public:
    std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& text) override {
        bool ok = false;
        const QString entered =
            QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
        // A cancelled box gives nothing, which keeps a cancel apart from an accepted empty text.
        return ok ? std::optional<QString>(entered) : std::nullopt;
    }
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    }
    int Exec(QDialog& dialog) override { return dialog.exec(); }
};

RealChartDialogs g_real;
TQVChartDialogs* g_installed = nullptr;

}  // namespace

TQVChartDialogs& TQVChartDialogs::Get() {
    return g_installed ? *g_installed : g_real;
}

void TQVChartDialogs::Install(TQVChartDialogs* dialogs) {
    g_installed = dialogs;
}
