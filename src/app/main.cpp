#include <QApplication>
#include <QCommandLineParser>

#include <optional>

#include "app/engine.h"
#include "app/instancelock.h"
#include "base/commandline.h"
#include "base/datapath.h"
#include "base/version.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Quovale"));
    QCoreApplication::setApplicationVersion(Version::FileVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("Quovale Software"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));

    if (argc > 1) {
        // Read before the window system is needed, so that --help and --version work anywhere.
        const QCoreApplication reader(argc, argv);
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral(
            "Technical-analysis charts of shares and currencies, with cycle analysis, from a "
            "line feed and a desktop data application. Settings, log and symbol indexes live "
            "in \"Quovale Software\" below the XDG data home."));
        if (const std::optional<int> exitCode =
                ReadCommandLine(parser, QCoreApplication::arguments(), 0)) {
            return *exitCode;
        }
    }

    QApplication app(argc, argv);
    // A second copy on the same data folder ends before it touches any of its files.
    TQVInstanceLock instance(
        ProgramDataPath(QLatin1String(Version::kProductName) + Version::EditionSuffix()));
    if (!instance.Take()) {
        return 1;
    }
    auto* engine = new TQVEngine();
    engine->show();
    engine->repaint();

    auto* mainWindow = new TfrmMain(*engine);
    const int result = QApplication::exec();

    // The last created goes first: the main window, then the engine, which saves the settings.
    delete mainWindow;
    delete engine;
    return result;
}
