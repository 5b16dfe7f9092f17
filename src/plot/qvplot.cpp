/*
 * The TQVPlot widget forwards every public member to a TQVPlotPrivate object that it creates in
 * its constructor and shuts down in its destructor. Setters store the value there and call
 * GeometryChanged. PlotArea calls EnsureGeometry before reading the cached rectangle. resizeEvent
 * only marks that rectangle stale, so the layout is worked out again on the next read. The export
 * members pass a format name or pick the PDF or SVG path, and the clipboard copy reuses ToPixmap.
 */
#include "plot/qvplot.h"

#include <QApplication>
#include <QClipboard>
#include <QResizeEvent>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"

// The private object gets a reference to this widget; Initialise runs only after d_ is assigned,
// so anything it reaches through the plot finds d_ set.
TQVPlot::TQVPlot(QWidget* parent) : QWidget(parent), d_(std::make_unique<TQVPlotPrivate>(*this)) {
    d_->Initialise();
}

TQVPlot::~TQVPlot() {
    d_->Shutdown();
}

// resizeEvent and GeometryChanged leave the cached rectangle out of date, and EnsureGeometry
// brings it up to date first, so a read right after a resize sees the new size.
QRect TQVPlot::PlotArea() const {
    d_->EnsureGeometry();
    return d_->plotArea;
}

QString TQVPlot::Title() const {
    return d_->title;
}

void TQVPlot::SetTitle(const QString& title) {
    // Newlines and carriage returns become spaces ("A\nB" gives "A B"). The comparison uses the
    // cleaned text, so setting an equal title again changes no geometry.
    QString line = title;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    if (line == d_->title) {
        return;
    }
    d_->title = line;
    d_->GeometryChanged();
}

QMargins TQVPlot::ChartMargins() const {
    return d_->margins;
}

// Unlike SetTitle, this calls GeometryChanged even when the margins are equal.
void TQVPlot::SetChartMargins(const QMargins& margins) {
    d_->margins = margins;
    d_->GeometryChanged();
}

void TQVPlot::SetPlotCursor(const QCursor& cursor) {
    d_->plotCursor = cursor;
    // The cursor is kept in plotCursor and set on the surface widget, not on this widget.
    d_->SurfaceWidget()->setCursor(cursor);
}

TQVAxis* TQVPlot::BottomAxis() const {
    return d_->bottomAxis;
}

TQVAxis* TQVPlot::RightAxis() const {
    return d_->rightAxis;
}

TQVAxis* TQVPlot::AddCustomAxis(Qt::Orientation orientation) {
    return d_->AddAxis(orientation);
}

TQVAxis* TQVPlot::CustomAxis(int id) const {
    const auto found = d_->customAxes.find(id);
    return found == d_->customAxes.end() ? nullptr : found->second;
}

bool TQVPlot::DeleteCustomAxis(int id) {
    return d_->DeleteAxis(id);
}

// Axes come in the iteration order of customAxes.
QList<TQVAxis*> TQVPlot::CustomAxes() const {
    QList<TQVAxis*> axes;
    for (const auto& [id, axis] : d_->customAxes) {
        axes.append(axis);
    }
    return axes;
}

QList<TQVSeries*> TQVPlot::Series() const {
    return d_->series;
}

QList<TQVPlotTool*> TQVPlot::Tools() const {
    return d_->tools;
}

bool TQVPlot::AutoRepaint() const {
    return d_->autoRepaint;
}

void TQVPlot::SetAutoRepaint(bool on) {
    // This only sets the flag; turning it on queues no draw by itself.
    d_->autoRepaint = on;
}

void TQVPlot::Repaint() {
    d_->RequestReplot();
}

void TQVPlot::ReplotNow() {
    d_->ReplotNow();
}

int TQVPlot::ReplotCount() const {
    return d_->replotCount;
}

int TQVPlot::PartialReplotCount() const {
    return d_->partialReplotCount;
}

int TQVPlot::OverlayReplotCount() const {
    return d_->overlayReplotCount;
}

void TQVPlot::SetBeepHook(std::function<void()> hook) {
    d_->beepHook = std::move(hook);
}

void TQVPlot::SetErrorHook(std::function<void(const QString&)> hook) {
    d_->errorHook = std::move(hook);
}

bool TQVPlot::SavePng(const QString& fileName, int width, int height) {
    return d_->SaveSurface(fileName, "PNG", width, height);
}

bool TQVPlot::SaveJpg(const QString& fileName, int width, int height) {
    return d_->SaveSurface(fileName, "JPG", width, height);
}

bool TQVPlot::SaveBmp(const QString& fileName, int width, int height) {
    return d_->SaveSurface(fileName, "BMP", width, height);
}

bool TQVPlot::SavePdf(const QString& fileName, int width, int height) {
    return d_->SaveSurfacePdf(fileName, width, height);
}

bool TQVPlot::SaveSvg(const QString& fileName, int width, int height) {
    return d_->SaveSurfaceSvg(fileName, width, height);
}

QPixmap TQVPlot::ToPixmap(int width, int height) {
    return d_->SurfacePixmap(width, height);
}

void TQVPlot::CopyToClipboard() {
    // ToPixmap takes its default 0 x 0 here, which means the widget's own size.
    QApplication::clipboard()->setPixmap(ToPixmap());
}

void TQVPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Geometry is only marked stale here; the surface child is stretched over the whole widget
    // before Resized is emitted.
    d_->geometryStale = true;
    d_->SurfaceWidget()->setGeometry(rect());
    emit Resized();
}
