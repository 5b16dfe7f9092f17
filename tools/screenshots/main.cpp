// qvshots: drives Quovale through the states the user guide shows and saves a PNG of each.
// scripts/screenshots.sh runs it on a virtual display, against the market simulator, with a
// data home of its own; run with --help for the options.

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "app/engine.h"
#include "base/commandline.h"
#include "base/version.h"
#include "dataapp/simhooks.h"
#include "mainwindow/mainwindow.h"
#include "shotscenes.h"
#include "shotstage.h"

namespace {

// South African time, as the simulator's --history-end takes it.
constexpr int kSastOffsetSeconds = 2 * 3600;

int Refuse(const char* problem) {
    std::fprintf(stderr, "qvshots: %s\nTry 'qvshots --help'.\n", problem);
    return 2;
}

// The same look on every machine: one style, one font, no blinking text cursor.
void FixLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setCursorFlashTime(0);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Quovale"));
    QCoreApplication::setApplicationVersion(Version::FileVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("Quovale Software"));
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Drives Quovale through the states the user guide shows and saves a PNG of each into "
        "FOLDER. Run it as scripts/screenshots.sh does: on a virtual display, with a data home "
        "of its own whose vendor.ini points the line feed at a running qvsim."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the PNGs go."));
    const QCommandLineOption marketTime(
        QStringLiteral("market-time"),
        QStringLiteral("The market's time, South African, at which the clock stands still; the "
                       "simulator's --history-end and qvprices' --end must be the same."),
        QStringLiteral("yyyy-MM-ddTHH:mm"));
    const QCommandLineOption simulator(
        QStringLiteral("simulator-pid"),
        QStringLiteral("The process of qvsim, stopped at the end to show a feed lost."),
        QStringLiteral("pid"));
    parser.addOptions({marketTime, simulator});
    if (const std::optional<int> exitCode = ReadCommandLine(parser, app.arguments(), 1)) {
        return *exitCode;
    }
    if (parser.positionalArguments().isEmpty()) {
        return Refuse("no folder given");
    }
    const QDateTime sast =
        QDateTime::fromString(parser.value(marketTime), QStringLiteral("yyyy-MM-ddTHH:mm"));
    bool pidOk = false;
    const long long simulatorPid = parser.value(simulator).toLongLong(&pidOk);
    if (!sast.isValid() || !pidOk || simulatorPid <= 0) {
        return Refuse("--market-time and --simulator-pid are needed");
    }
    const QString folder = parser.positionalArguments().first();
    QDir().mkpath(folder);

    FixLook();
    // Out of the way of every window, so that nothing shows a hover.
    QCursor::setPos(4000, 4000);
    const QDateTime utc(sast.date(), sast.time(), Qt::UTC);
    StoppedWallClock clock(utc.addSecs(-kSastOffsetSeconds));
    ReportingBoxes boxes;
    DemoSystemInfo machine;
    Platform::Install(&clock);
    Platform::Install(&boxes);
    Platform::Install(&machine);
    // The desktop data application's stand-in stands at the same moment and does not stream.
    SimHooksOptions().marketTime = [now = clock.NowUtc()] { return now; };
    SimHooksOptions().liveIntervalMs = 0;

    ShotStage stage(folder);
    auto* engine = new TQVEngine();
    engine->show();
    // The wizard shows while the main window starts up, and the scene acts from inside that.
    QTimer::singleShot(0, engine, [&stage, engine] { WizardScene(stage, *engine); });
    auto* mainWindow = new TfrmMain(*engine);
    if (engine->SettingsLoaded()) {
        ChartScenes(stage, *engine, *mainWindow, simulatorPid);
    } else {
        stage.Fail(QStringLiteral("the program did not start"));
    }
    delete mainWindow;
    delete engine;
    Platform::Install(static_cast<SystemInfo*>(nullptr));
    Platform::Install(static_cast<MessageBoxes*>(nullptr));
    Platform::Install(static_cast<TickClock*>(nullptr));

    for (const QString& message : boxes.Messages()) {
        stage.Fail(QStringLiteral("unexpected message: ") + message);
    }
    std::fprintf(stderr, "qvshots: %lld pictures%s\n", static_cast<long long>(stage.Saved().size()),
                 stage.Failed() ? ", with failures" : "");
    return stage.Failed() ? 1 : 0;
}
