// qvprices: writes a folder of sample price files from the synthetic market, for the price-file
// data source of the demo.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <optional>

#include "base/commandline.h"
#include "base/version.h"
#include "marketmodel.h"
#include "pricefiles/samplepricefiles.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvprices"));
    QCoreApplication::setApplicationVersion(Version::FileVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes sample price files of the synthetic market into a folder (made when missing): "
        "daily bars in Daily/ and 5-minute bars in Intraday/, in the common export layouts. "
        "Files of the same names are replaced."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder."));
    const QCommandLineOption end(
        QStringLiteral("end"),
        QStringLiteral("The time the newest bars end, South African time (default: now)."),
        QStringLiteral("yyyy-MM-ddTHH:mm"));
    // The seed has a default of "1", so value(seed) gives text even when the option is absent.
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the synthetic market (default 1)."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    parser.addOptions({end, seed});
    if (const std::optional<int> exitCode = ReadCommandLine(parser, app.arguments(), 1)) {
        return *exitCode;
    }
    // Command-line problems exit with 2 after a hint to read the help, apart from the 1 used for
    // write failures.
    const auto refuse = [](const char* problem) {
        std::fprintf(stderr, "qvprices: %s\nTry 'qvprices --help'.\n", problem);
        return 2;
    };
    if (parser.positionalArguments().isEmpty()) {
        return refuse("no folder given");
    }
    bool seedOk = false;
    // The seed must be text that toULongLong accepts whole; for example "abc" or "7x" is refused.
    const qulonglong seedValue = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) {
        return refuse("the seed is not a number");
    }
    // The newest bars end by default at the current time, turned into a minute count in South
    // African time.
    int64_t endMinute = market::SastMinuteFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
    if (parser.isSet(end)) {
        const QDateTime at =
            QDateTime::fromString(parser.value(end), QStringLiteral("yyyy-MM-ddTHH:mm"));
        if (!at.isValid()) {
            return refuse("the end is not written as yyyy-MM-ddTHH:mm");
        }
        // Only the date and time fields of the parsed value are passed on, so they are read as
        // South African wall-clock time whatever the machine's zone.
        endMinute =
            market::SastMinuteFromCivil(at.date().year(), at.date().month(), at.date().day(),
                                        at.time().hour(), at.time().minute());
    }

    const QString folder = parser.positionalArguments().first();
    QString error;
    // Every file that was written is listed, even when error is set afterwards, so a partial run
    // still reports what it replaced before exiting with 1.
    const QStringList written = WriteSamplePriceFiles(folder, endMinute, seedValue, &error);
    for (const QString& file : written) {
        std::printf("%s\n", qPrintable(QDir(folder).filePath(file)));
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qvprices: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
