/*
 * Runs the parse of a program's arguments and turns the outcome into an exit code, or into a
 * go-ahead to run.
 */
#include "base/commandline.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

std::optional<int> ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                   qsizetype maxPositional) {
    // The help and version options are added here, so callers add only their own options before
    // calling.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QString program = QFileInfo(arguments.value(0)).fileName();
    QString error;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (parser.positionalArguments().size() > maxPositional) {
        error = QStringLiteral("Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().value(maxPositional));
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(program), qPrintable(error),
                     qPrintable(program));
        // A usage error returns 2 before --help or --version is looked at, so an error wins over
        // both.
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(program),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}
