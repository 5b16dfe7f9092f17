// qvesindex: writes the symbol index of the stand-in desktop data application ("ESIndex.xml")
// into a data folder, so that the program's symbol grid lists what the stand-in serves.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>

#include "base/commandline.h"
#include "base/datapath.h"
#include "base/version.h"
#include "data/esignal/interfaceesignal.h"
#include "dataapp/simindex.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvesindex"));
    QCoreApplication::setApplicationVersion(Version::FileVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes ESIndex.xml, the symbol index of the stand-in desktop data application, into "
        "a data folder (made when missing). Without a folder it writes into the program's own "
        "data folder below the XDG data home."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The data folder."),
                                 QStringLiteral("[folder]"));
    // When ReadCommandLine yields an exit code, the tool ends with it before touching any folder.
    if (const std::optional<int> exitCode = ReadCommandLine(parser, app.arguments(), 1)) {
        return *exitCode;
    }

    const QStringList arguments = parser.positionalArguments();
    // Without a folder argument, the index goes into the program's data folder, named from the
    // product name plus the edition suffix, as the program itself would find it.
    const QString folder =
        arguments.isEmpty()
            ? ProgramDataPath(QLatin1String(Version::kProductName) + Version::EditionSuffix())
            : arguments.first();

    QString error;
    // On failure the message that WriteSimESignalIndex filled in goes to standard error, and the
    // exit status is 1.
    if (!WriteSimESignalIndex(folder, &error)) {
        std::fprintf(stderr, "qvesindex: %s\n", qPrintable(error));
        return 1;
    }
    // On success only the full path of the written index is printed, so a script can capture it.
    std::printf(
        "%s\n",
        qPrintable(QDir(folder).filePath(QLatin1String(TQVInterfaceESignal::kIndexFileName))));
    return 0;
}
