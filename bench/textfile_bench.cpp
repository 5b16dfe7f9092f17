// Speed of the price-file source: listing a folder of 5 000 price files, looking at the start
// of each (done while the program is idle), and reading a file of 100 000 rows into a history
// (the first request of a symbol, from the page cache). Run a Release build:
//
//   textfile_bench [--benchmark_filter=...]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "data/textfile/interfacetext.h"

namespace {

constexpr int kFiles = 5000;
constexpr int kSubfolders = 10;
constexpr int kRows = 100000;

void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// 5 000 small price files: a tenth at the top, the rest in ten subfolders.
const QTemporaryDir& FolderOfFiles() {
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        const QByteArray text = "Date,Open,High,Low,Close,Volume\n2024-03-15,1,2,0.5,1.5,100\n";
        for (int i = 0; i < kFiles; ++i) {
            const int group = i % (kSubfolders + 1);
            const QString name = QStringLiteral("SYM%1.csv").arg(i, 5, 10, QLatin1Char('0'));
            WriteText(group == 0 ? dir->filePath(name)
                                 : dir->filePath(QStringLiteral("Group%1/").arg(group) + name),
                      text);
        }
        return dir;
    }();
    return *folder;
}

// One file of 100 000 five-minute bars, about 6 MB.
const QTemporaryDir& FolderOfOneLongFile() {
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        QByteArray text = "Date,Time,Open,High,Low,Close,Volume\n";
        text.reserve(kRows * 60);
        const QDate first(2020, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            const int minute = i * 5;
            const QDate day = first.addDays(minute / 1440);
            const double price = 100 + (i % 977) * 0.01;
            text += day.toString(Qt::ISODate).toLatin1() + ',' +
                    QByteArray::number(minute % 1440 / 60).rightJustified(2, '0') + ':' +
                    QByteArray::number(minute % 60).rightJustified(2, '0') + ',' +
                    QByteArray::number(price, 'f', 2) + ',' +
                    QByteArray::number(price + 0.05, 'f', 2) + ',' +
                    QByteArray::number(price - 0.05, 'f', 2) + ',' +
                    QByteArray::number(price + 0.01, 'f', 2) + ',' + QByteArray::number(i % 5000) +
                    '\n';
        }
        WriteText(dir->filePath(QStringLiteral("LONG.csv")), text);
        return dir;
    }();
    return *folder;
}

TQVTextServices ServicesFor(const QTemporaryDir& folder) {
    TQVTextServices services;
    services.folder = folder.path();
    return services;
}

// Switching the source on: the folder is checked and its files listed.
void BM_List5000Files(benchmark::State& state) {
    const TQVTextServices services = ServicesFor(FolderOfFiles());
    size_t listed = 0;
    for (auto _ : state) {
        TQVInterfaceText source(services, nullptr);
        listed = source.IndexEntries().size();
    }
    state.counters["files"] = static_cast<double>(listed);
}
BENCHMARK(BM_List5000Files)->Unit(benchmark::kMillisecond);

// The look at the start of every listed file that marks files that cannot be charted, which
// runs in slices while the program is idle after the listing.
void BM_Check5000Files(benchmark::State& state) {
    const TQVTextServices services = ServicesFor(FolderOfFiles());
    size_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TQVInterfaceText source(services, nullptr);
        state.ResumeTiming();
        source.PriceFolder().CheckAll();
        marked = 0;
        for (const TQVSymbolEntry& entry : source.IndexEntries()) {
            marked += entry.Problem.isEmpty() ? 0 : 1;
        }
    }
    state.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_Check5000Files)->Unit(benchmark::kMillisecond);

// The first history of a symbol: the file read, its bars ordered, its spacing told and its bars
// joined to the interval.
void BM_Load100000Rows(benchmark::State& state) {
    const TQVTextServices services = ServicesFor(FolderOfOneLongFile());
    const auto interval = static_cast<TQVInterval>(state.range(0));
    int bars = 0;
    for (auto _ : state) {
        TQVInterfaceText source(services, nullptr);
        const int handle =
            source.RequestHistory(QString(), QStringLiteral("LONG"), interval, kRows);
        bars = source.GetNumBars(handle);
    }
    state.counters["bars"] = bars;
}
BENCHMARK(BM_Load100000Rows)->Arg(qviMin5)->Arg(qviMin60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
