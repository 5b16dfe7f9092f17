// Speed of the cycle scanner over a folder of price files (5 000 generated files of 2 000 daily
// bars in ten subfolders): a whole scan with 1 and with 2 worker threads, the time per symbol
// and the speed-up; then the scan in the Cycle Scanner window, with the longest time its GUI
// thread went without serving events, and a rescan with no file changed; then the window's
// scan of the line feed's symbols from the market simulator (run as its own process), whose
// histories are downloaded on the GUI thread; how soon Cancel, clicked the moment the first
// rows are shown, stops a scan; the peak resident memory of the whole run. Run a
// Release build:
//
//   scanner_bench [--files 5000] [--bars 2000] [--one-job 1] [--line-feed 1] [--folder DIR]
//
// --one-job 0 leaves out the run with one worker thread, --line-feed 0 the line feed. With
// QV_SCANNER_PROBE set, each scan also lists the GUI thread's five longest events, with the
// thread's own CPU time in each: a long event of little CPU time waited for a core.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "data/sharenet/interfacesnet.h"
#include "data/textfile/interfacetext.h"
#include "scanner/cyclescan.h"
#include "scanner/onefeedtable.h"
#include "scanner/scannerwindow.h"
#include "simulatorprocess.h"
#include "soaksupport.h"

namespace {

using namespace soak;

constexpr int kSubfolders = 10;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The application, timing each event it delivers on the GUI thread (the outermost, not those
// sent while one is handled), so that a long pause shows whether the thread worked through it
// (and at what) or waited for a core.
class ProbedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    struct Slow {
        double wallMs = 0;
        double cpuMs = 0;
        QString what;
    };

    bool notify(QObject* receiver, QEvent* event) override {
        if (!probing_ || depth_ > 0) {
            return QApplication::notify(receiver, event);
        }
        ++depth_;
        QElapsedTimer wall;
        wall.start();
        const double cpu = ThreadCpuSeconds();
        const int type = event->type();
        const char* className = receiver->metaObject()->className();
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        Slow slow{static_cast<double>(wall.nsecsElapsed()) / 1e6, (ThreadCpuSeconds() - cpu) * 1000,
                  QString()};
        if (slow.wallMs >= slowest_.back().wallMs) {
            slow.what = QStringLiteral("event %1 to %2").arg(type).arg(QLatin1String(className));
            slowest_.back() = slow;
            std::sort(slowest_.begin(), slowest_.end(),
                      [](const Slow& a, const Slow& b) { return a.wallMs > b.wallMs; });
        }
        return handled;
    }

    void StartProbe() {
        slowest_.assign(5, Slow{});
        probing_ = true;
    }
    std::vector<Slow> StopProbe() {
        probing_ = false;
        return slowest_;
    }

  private:
    bool probing_ = false;
    int depth_ = 0;
    std::vector<Slow> slowest_;
};

// Daily bars on weekdays: a random walk in the logarithm with a cycle of the file's own
// length and size and some noise.
QByteArray PriceText(int file, int bars) {
    std::mt19937_64 random(static_cast<std::uint64_t>(file) * 7919 + 17);
    std::normal_distribution<double> step(0.0, 0.012);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double period = 15 + 105 * uniform(random);
    const double amplitude = 0.02 + 0.06 * uniform(random);
    const double phase = 2 * std::numbers::pi * uniform(random);
    QByteArray text = "Date,Open,High,Low,Close,Volume\n";
    text.reserve(bars * 48);
    QDate day(2016, 1, 4);
    double walk = std::log(10 + 90 * uniform(random));
    double close = std::exp(walk);
    for (int i = 0; i < bars; ++i) {
        while (day.dayOfWeek() > 5) {
            day = day.addDays(1);
        }
        walk += step(random);
        const double open = close;
        close = std::exp(walk + amplitude * std::sin(2 * std::numbers::pi * i / period + phase));
        const double high = std::max(open, close) * (1 + 0.004 * uniform(random));
        const double low = std::min(open, close) * (1 - 0.004 * uniform(random));
        text += day.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(open, 'f', 2) +
                ',' + QByteArray::number(high, 'f', 2) + ',' + QByteArray::number(low, 'f', 2) +
                ',' + QByteArray::number(close, 'f', 2) + ',' +
                QByteArray::number(100000 + (i * 7919) % 50000) + '\n';
        day = day.addDays(1);
    }
    return text;
}

void WriteFolder(const QString& folder, int files, int bars) {
    for (int i = 0; i < files; ++i) {
        const QString subfolder = folder + QStringLiteral("/Group%1").arg(i % kSubfolders);
        QDir().mkpath(subfolder);
        QFile file(subfolder + QStringLiteral("/SYM%1.csv").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(PriceText(i, bars)) < 0) {
            qFatal("cannot write %s", qPrintable(file.fileName()));
        }
    }
}

// The longest the GUI thread went without serving its timers while a scan ran.
class Heartbeat {
  public:
    Heartbeat() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
    }
    void Start() {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    qint64 Stop() {
        timer_.stop();
        return longest_;
    }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

struct Run {
    double rankedSeconds = 0;  // until every symbol's row has come, but for its score
    double rankedCpuSeconds = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    double guiCpuSeconds = 0;  // of the GUI thread
    qint64 longestPauseMs = 0;
    int rows = 0;
    int scanned = 0;
};

// Runs a scan to its end, counting the rows and those with bars scanned.
Run Await(TQVCycleScan& scan, const std::function<void()>& start) {
    Run run;
    QEventLoop loop;
    QElapsedTimer clock;
    const double cpuBefore = CurrentUsage().cpuSeconds;
    const auto counting = QObject::connect(
        &scan, &TQVCycleScan::RowsArrived, &loop, [&](const std::vector<TQVScanRow>& rows) {
            for (const TQVScanRow& row : rows) {
                ++run.rows;
                run.scanned += row.loaded ? 1 : 0;
            }
            if (scan.Done() == scan.Total()) {
                run.rankedSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
                run.rankedCpuSeconds = CurrentUsage().cpuSeconds - cpuBefore;
            }
        });
    const auto finishing =
        QObject::connect(&scan, &TQVCycleScan::Finished, &loop, &QEventLoop::quit);
    Heartbeat heartbeat;
    const double guiCpuBefore = ThreadCpuSeconds();
    auto* probed = dynamic_cast<ProbedApplication*>(QCoreApplication::instance());
    if (probed && qEnvironmentVariableIsSet("QV_SCANNER_PROBE")) {
        probed->StartProbe();
    }
    clock.start();
    heartbeat.Start();
    start();
    if (scan.Running()) {
        loop.exec();
    }
    run.longestPauseMs = heartbeat.Stop();
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.cpuSeconds = CurrentUsage().cpuSeconds - cpuBefore;
    run.guiCpuSeconds = ThreadCpuSeconds() - guiCpuBefore;
    if (probed && qEnvironmentVariableIsSet("QV_SCANNER_PROBE")) {
        for (const ProbedApplication::Slow& slow : probed->StopProbe()) {
            std::printf("  slow event: %.1f ms (cpu %.1f ms) %s\n", slow.wallMs, slow.cpuMs,
                        qPrintable(slow.what));
        }
    }
    QObject::disconnect(counting);
    QObject::disconnect(finishing);
    return run;
}

void Report(const char* what, const Run& run, int files) {
    std::printf(
        "%s: every row in %.2f s (cpu %.2f s), scores in %.2f s (%.3f ms a symbol, cpu %.2f s, "
        "%.3f ms a symbol); %d rows, %d scanned; longest GUI pause %lld ms, GUI thread cpu "
        "%.2f s\n",
        what, run.rankedSeconds, run.rankedCpuSeconds, run.seconds, run.seconds * 1000 / files,
        run.cpuSeconds, run.cpuSeconds * 1000 / files, run.rows, run.scanned,
        static_cast<long long>(run.longestPauseMs), run.guiCpuSeconds);
    std::fflush(stdout);
}

// Clicks Cancel in the window the moment its first rows are shown, five times, and reports how
// long each scan took to stop. Each scan asks for one bar fewer, so no row comes from the rows
// kept by the previous scans.
void CancelInTheWindow(TQVScannerWindow& window) {
    std::vector<qint64> stops;
    for (int i = 0; i < 5; ++i) {
        window.BarsBox()->setValue(window.BarsBox()->value() - 1);
        window.StartScan();
        TQVCycleScan& scan = window.Scan();
        QElapsedTimer stopping;
        QEventLoop loop;
        const auto cancelling = QObject::connect(&scan, &TQVCycleScan::RowsArrived, &loop, [&] {
            if (!stopping.isValid()) {
                stopping.start();
                window.CancelButton()->click();
            }
        });
        const auto finishing =
            QObject::connect(&scan, &TQVCycleScan::Finished, &loop, &QEventLoop::quit);
        if (scan.Running()) {
            loop.exec();
        }
        stops.push_back(stopping.isValid() ? stopping.elapsed() : -1);
        QObject::disconnect(cancelling);
        QObject::disconnect(finishing);
    }
    std::printf("Cancel clicked at the first rows stopped the scan in");
    for (const qint64 ms : stops) {
        std::printf(" %lld", static_cast<long long>(ms));
    }
    std::printf(" ms\n");
    std::fflush(stdout);
}

// The window's scan of every symbol the market simulator serves, at 60 minutes.
void ScanLineFeed(int bars) {
    QTemporaryDir home;
    QProcess simulator;
    const std::optional<SimulatorPorts> ports =
        StartSimulator(simulator, {QStringLiteral("--data-folder"), home.path()});
    if (!ports) {
        return;
    }
    const TQVSharenetServices services =
        SimulatorServices(*ports, home.path(), QStringLiteral("bench"));
    {
        TQVInterfaceSNet sharenet(services, nullptr);
        if (!PumpUntil([&sharenet] { return sharenet.IsEntitled(); }, 10000)) {
            std::fprintf(stderr, "the line feed gave no entitlement\n");
            return;
        }
        TQVOneFeedTable feeds(sharenet);
        TQVScannerWindow window(feeds, [bars] { return bars; });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "the window was not shown\n");
        }
        window.SelectSource(qvdsSNFeed);
        window.BarsBox()->setValue(std::min(bars, window.BarsBox()->maximum()));
        const Run run = Await(window.Scan(), [&] { window.StartScan(); });
        const int symbols = window.Scan().Total();
        Report(qPrintable(QStringLiteral("line feed in the window, %1 symbols").arg(symbols)), run,
               std::max(symbols, 1));
    }
    simulator.kill();
    simulator.waitForFinished(5000);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ProbedApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int files = Option(arguments, "--files", 5000);
    const int bars = Option(arguments, "--bars", 2000);
    const bool oneJob = Option(arguments, "--one-job", 1) != 0;
    SilentBoxes boxes;
    Platform::Install(&boxes);

    // --folder DIR keeps the files there for the next run, which writes none.
    QTemporaryDir temporary;
    const qsizetype folderAt = arguments.indexOf(QStringLiteral("--folder"));
    const QString folder = folderAt >= 0 && folderAt + 1 < arguments.size()
                               ? arguments[folderAt + 1]
                               : temporary.path();
    if (QDir(folder).exists(QStringLiteral("Group0"))) {
        std::printf("the files of %s scanned again\n", qPrintable(folder));
    } else {
        QElapsedTimer writing;
        writing.start();
        WriteFolder(folder, files, bars);
        std::printf("%d files of %d daily bars written in %.1f s; resident %ld kB\n", files, bars,
                    static_cast<double>(writing.elapsed()) / 1000, ResidentKilobytes());
    }

    TQVTextServices services;
    services.folder = folder;
    TQVInterfaceText text(services, nullptr);
    TQVOneFeedTable feeds(text);
    TQVScanRequest request;
    request.source = qvdsSNText;
    request.interval = qviDaily;
    request.bars = bars;

    Run single;
    if (oneJob) {
        TQVCycleScan scan(feeds, 1);
        single = Await(scan, [&] { scan.Start(request); });
        Report("scan, 1 worker thread", single, files);
    }
    TQVCycleScan pair(feeds, 2);
    const Run both = Await(pair, [&] { pair.Start(request); });
    Report("scan, 2 worker threads", both, files);
    if (oneJob) {
        std::printf("speed-up from 1 to 2 worker threads: rows %.2f, whole scan %.2f\n",
                    single.rankedSeconds / both.rankedSeconds, single.seconds / both.seconds);
    }

    TQVScannerWindow window(feeds, [bars] { return bars; });
    window.show();
    // The first paint (fonts, style) is not the scan's.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
    }
    QTest::qWait(200);
    window.SelectSource(qvdsSNText);
    window.BarsBox()->setValue(std::min(bars, window.BarsBox()->maximum()));
    const Run shown = Await(window.Scan(), [&] { window.StartScan(); });
    Report("scan in the window, 2 threads", shown, files);
    const Run again = Await(window.Scan(), [&] { window.StartScan(); });
    Report("rescan in the window, no change", again, files);
    CancelInTheWindow(window);

    if (Option(arguments, "--line-feed", 1) != 0) {
        ScanLineFeed(bars);
    }

    const Usage usage = CurrentUsage();
    std::printf("peak resident memory: %.1f MB\n", static_cast<double>(usage.peakKilobytes) / 1024);
    return 0;
}
