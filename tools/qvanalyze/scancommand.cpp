/*
 * Runs the cycle scanner over a folder of text price files and formats what it finds. ScanReport
 * builds a text data source for the folder, a feed table over it and a scan with the chosen number
 * of jobs. It connects the scan's signals to a table model and to a local event loop, then blocks
 * in that loop until the scan signals Finished. The collected rows are ranked and written either
 * as CSV or as a JSON object holding the request's settings and one object per row.
 */
#include "scancommand.h"

#include <QEventLoop>
#include <QThread>

#include <vector>

#include "analysis/cyclescanner.h"
#include "data/textfile/interfacetext.h"
#include "jsonwriter.h"
#include "scanner/cyclescan.h"
#include "scanner/onefeedtable.h"
#include "scanner/scancolumns.h"
#include "scanner/scantablemodel.h"

namespace qv::tools {

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Writes one key per scan column, in column order. A numeric column with no value becomes null,
// and so does an empty Turn text; other text columns are written as strings.
void WriteRow(JsonWriter& json, const TQVScanRow& row) {
    json.BeginObject();
    for (int c = 0; c < kScanColumnCount; ++c) {
        const auto column = static_cast<TQVScanColumn>(c);
        json.Key(Utf8(ScanColumnKey(column)));
        if (IsNumericColumn(column)) {
            const std::optional<double> value = ScanCellNumber(row, column);
            if (value) {
                json.Number(*value);
            } else {
                json.Null();
            }
        } else {
            const QString text = ScanCellText(row, column);
            if (column == TQVScanColumn::Turn && text.isEmpty()) {
                json.Null();
            } else {
                json.String(Utf8(text));
            }
        }
    }
    json.EndObject();
}

}  // namespace

std::string ScanReport(const Options& options) {
    const QString folder = QString::fromStdString(options.file);
    if (!IsReadableFolder(folder)) {
        throw UsageError("cannot read the folder '" + options.file + "'");
    }
    TQVTextServices services;
    services.folder = folder;
    TQVInterfaceText text(services, nullptr);
    TQVOneFeedTable feeds(text);
    // Without --jobs, uses one job per ideal thread, and at least one even when Qt reports zero or
    // fewer.
    const int jobs = options.jobs.value_or(qMax(QThread::idealThreadCount(), 1));
    TQVCycleScan scan(feeds, jobs);

    TQVScanRequest request;
    request.source = qvdsSNText;
    // The cast takes IntervalOrdinalOf's position in the program's interval list as the enum
    // value.
    request.interval = static_cast<TQVInterval>(IntervalOrdinalOf(options.interval));
    request.bars = options.bars;
    request.mode = CycleModeOf(options.mode);

    TQVScanTableModel table;
    QEventLoop loop;
    // These connections are made before Start, so every RowsArrived and RowsScored signal reaches
    // the table, and Finished ends the loop.
    QObject::connect(&scan, &TQVCycleScan::RowsArrived, &table, &TQVScanTableModel::Append);
    QObject::connect(&scan, &TQVCycleScan::RowsScored, &table, &TQVScanTableModel::Update);
    QObject::connect(&scan, &TQVCycleScan::Finished, &loop, &QEventLoop::quit);
    // When Start returns false, the loop is never entered, and the report holds whatever rows the
    // table already has.
    if (scan.Start(request)) {
        loop.exec();
    }
    // The rows are copied out of the model so they can be ranked here.
    std::vector<TQVScanRow> rows = table.Rows();
    RankRows(rows);

    if (options.format == "csv") {
        // ScanRowsCsv takes pointers, and every row is passed in ranked order.
        std::vector<const TQVScanRow*> shown;
        for (const TQVScanRow& row : rows) {
            shown.push_back(&row);
        }
        return Utf8(ScanRowsCsv(shown));
    }
    JsonWriter json;
    json.BeginObject();
    json.Key("function");
    json.String("scan");
    json.Key("folder");
    json.String(options.file);
    json.Key("interval");
    json.String(Utf8(IntervalName(request.interval)));
    json.Key("bars");
    json.Integer(request.bars);
    json.Key("mode");
    json.String(options.mode);
    json.Key("jobs");
    json.Integer(jobs);
    json.Key("rows");
    json.BeginArray();
    for (const TQVScanRow& row : rows) {
        WriteRow(json, row);
    }
    json.EndArray();
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace qv::tools
