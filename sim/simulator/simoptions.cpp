/*
 * Turns the qvsim command line into SimOptions and its SimFaults. AddOptions declares every option
 * and is shared by parsing and the help text. ParseSimOptions parses, settles whether help or
 * version was asked, copies text options, checks each numeric option against its range through
 * Read and ReadNumber, sets flags from their presence and converts --history-end to a SAST minute.
 * Text and numeric options not given keep the values the caller passed in, while flags are always
 * overwritten.
 */
#include "simoptions.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <limits>

#include "marketmodel.h"

namespace qvsim {

namespace {

// Both ParseSimOptions and SimHelpText call this, so the options parsed and the options listed in
// the help are the same set.
void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Loopback market simulator: serves the line feed (log-in, pings, subscriptions, price "
        "messages) and the HTTP feed-address lookup and history download from a deterministic "
        "synthetic market."));
    parser.addHelpOption();
    parser.addVersionOption();
    // An option given a valueName takes a value; one without is a flag that is only set or not
    // set.
    const auto add = [&parser](const char* name, const char* description,
                               const char* valueName = nullptr) {
        if (valueName) {
            parser.addOption(QCommandLineOption(QLatin1String(name), QLatin1String(description),
                                                QLatin1String(valueName)));
        } else {
            parser.addOption(QCommandLineOption(QLatin1String(name), QLatin1String(description)));
        }
    };
    add("bind", "Address to listen on (default 127.0.0.1).", "address");
    add("feed-port", "Port of the line feed (default 8085, 0 = any free port).", "port");
    add("http-port", "Port of the HTTP server (default 8086, 0 = any free port).", "port");
    add("feed-host", "Host named by the feed-address lookup (default 127.0.0.1).", "host");
    add("seed", "Seed of the synthetic market (default 1).", "number");
    add("data-folder", "Folder to write SNIndex.xml into.", "folder");
    add("user", "Accept only this user name (default: any non-empty name).", "name");
    add("password", "Accept only this password (default: any non-empty password).", "password");
    add("ping-ms", "Interval between PIN messages in milliseconds (default 5000).", "ms");
    add("rate", "Price messages per second and session (default 20, 0 = none).", "count");
    add("stream-start-ms", "Delay from a session's first subscription to its first price.", "ms");
    add("stream-seconds", "Stop streaming after this many seconds and report the count.",
        "seconds");
    add("market-hours", "Stream prices only while the instrument trades.");
    add("message", "Send this text as MSG after every log-in.", "text");
    add("history-end", "Fixed end of every history, South African time (yyyy-MM-ddThh:mm).",
        "time");
    add("refuse-login", "Fault: answer every log-in with LOD.");
    add("refuse-sessions", "Fault: close every new feed connection at once.");
    add("no-ping", "Fault: never send PIN.");
    add("drop-after-ms", "Fault: close each session this long after its log-in.", "ms");
    add("malformed-lines", "Fault: mix malformed lines into the stream.");
    add("long-lines", "Fault: mix price lines longer than 255 bytes into the stream.");
    add("huge-lines", "Fault: mix lines of a megabyte into the stream, every five seconds.");
    add("date-in-time", "Fault: mix price lines with a date in the time field into the stream.");
    add("lookup-status", "Fault: answer the address lookup with this HTTP status.", "code");
    add("lookup-empty", "Fault: answer the address lookup with an empty body.");
    add("history-status", "Fault: answer history requests with this HTTP status.", "code");
    add("truncate-csv", "Fault: announce the whole history but send only half of it.");
    add("cut-csv", "Fault: send half of every history without a length, then close.");
    add("oversize", "Fault: pad lookup answers and histories with a megabyte of filler.");
    add("bad-csv", "Fault: put a non-numeric price into every history.");
    add("extra-bars", "Fault: send this many more (older) bars than a history asks for.", "count");
    add("slow-ms", "Fault: wait this long before answering any HTTP request.", "ms");
}

// An absent option leaves target unchanged, so its default stands. A value that does not parse as
// a 64-bit integer, or lies outside low to high inclusive, fails; for example --feed-port 70000
// gives "expected a number from 0 to 65535".
bool ReadNumber(const QCommandLineParser& parser, const char* name, qint64 low, qint64 high,
                qint64& target, QString& error) {
    const QString option = QLatin1String(name);
    if (!parser.isSet(option)) {
        return true;
    }
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1: expected a number from %2 to %3, got \"%4\"")
                    .arg(option)
                    .arg(low)
                    .arg(high)
                    .arg(parser.value(option));
        return false;
    }
    target = value;
    return true;
}

// Widens target to qint64 so that one checker serves the int, quint16 and quint64 fields, then
// narrows back; the ranges passed in keep that narrowing exact.
template <typename T>
bool Read(const QCommandLineParser& parser, const char* name, qint64 low, qint64 high, T& target,
          QString& error) {
    qint64 value = static_cast<qint64>(target);
    if (!ReadNumber(parser, name, low, high, value, error)) {
        return false;
    }
    target = static_cast<T>(value);
    return true;
}

}  // namespace

bool ParseSimOptions(const QStringList& arguments, SimOptions& options, SimRequest& request,
                     QString& error) {
    QCommandLineParser parser;
    AddOptions(parser);
    // QCommandLineParser takes the first argument as the program name, so one is put before the
    // caller's list.
    if (!parser.parse(QStringList{QStringLiteral("qvsim")} + arguments)) {
        error = parser.errorText();
        return false;
    }
    // Help wins over version when both are given; parsing goes on either way and the caller acts
    // on request.
    request = parser.isSet(QStringLiteral("help"))      ? SimRequest::Help
              : parser.isSet(QStringLiteral("version")) ? SimRequest::Version
                                                        : SimRequest::Run;
    // Every setting is an option, so any positional argument is an error.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return false;
    }
    // Copies a text option only when it is given; an empty value given explicitly does replace the
    // default.
    const auto text = [&parser](const char* name, QString& target) {
        if (parser.isSet(QLatin1String(name))) {
            target = parser.value(QLatin1String(name));
        }
    };
    text("bind", options.bindAddress);
    text("feed-host", options.feedHost);
    text("data-folder", options.dataFolder);
    text("user", options.user);
    text("password", options.password);
    text("message", options.message);
    // A day in milliseconds, the upper bound of the delay and interval options.
    constexpr qint64 kDay = 86400000;
    SimFaults& f = options.faults;
    // The chain stops at the first failing option and leaves its message in error; options read
    // before it are already written. Ping-ms starts at 1 while the other delays allow 0, the
    // status faults take 100 to 599, and stream-seconds is in seconds, so its day bound is 86400.
    if (!Read(parser, "feed-port", 0, 65535, options.feedPort, error) ||
        !Read(parser, "http-port", 0, 65535, options.httpPort, error) ||
        !Read(parser, "seed", 0, std::numeric_limits<qint64>::max(), options.seed, error) ||
        !Read(parser, "ping-ms", 1, kDay, options.pingMs, error) ||
        !Read(parser, "rate", 0, 1000000, options.rate, error) ||
        !Read(parser, "stream-start-ms", 0, kDay, options.streamStartMs, error) ||
        !Read(parser, "stream-seconds", 0, 86400, options.streamSeconds, error) ||
        !Read(parser, "drop-after-ms", 0, kDay, f.dropAfterMs, error) ||
        !Read(parser, "lookup-status", 100, 599, f.lookupStatus, error) ||
        !Read(parser, "history-status", 100, 599, f.historyStatus, error) ||
        !Read(parser, "slow-ms", 0, kDay, f.slowMs, error) ||
        !Read(parser, "extra-bars", 0, 100000, f.extraBars, error)) {
        return false;
    }
    // Flags are set from presence alone, so an absent flag clears whatever the options held
    // before.
    options.marketHours = parser.isSet(QStringLiteral("market-hours"));
    f.refuseLogin = parser.isSet(QStringLiteral("refuse-login"));
    f.refuseSessions = parser.isSet(QStringLiteral("refuse-sessions"));
    f.noPing = parser.isSet(QStringLiteral("no-ping"));
    f.malformedLines = parser.isSet(QStringLiteral("malformed-lines"));
    f.longLines = parser.isSet(QStringLiteral("long-lines"));
    f.hugeLines = parser.isSet(QStringLiteral("huge-lines"));
    f.dateInTime = parser.isSet(QStringLiteral("date-in-time"));
    f.lookupEmpty = parser.isSet(QStringLiteral("lookup-empty"));
    f.truncateCsv = parser.isSet(QStringLiteral("truncate-csv"));
    f.cutCsv = parser.isSet(QStringLiteral("cut-csv"));
    f.oversize = parser.isSet(QStringLiteral("oversize"));
    f.badCsv = parser.isSet(QStringLiteral("bad-csv"));
    if (parser.isSet(QStringLiteral("history-end"))) {
        // QDateTime serves only to parse the fields: year, month, day, hour and minute are passed
        // to SastMinuteFromCivil as South African time, so the time zone QDateTime assumes plays
        // no part.
        const QDateTime end = QDateTime::fromString(parser.value(QStringLiteral("history-end")),
                                                    QStringLiteral("yyyy-MM-ddThh:mm"));
        // A string that does not match the format gives an invalid QDateTime.
        if (!end.isValid()) {
            error = QStringLiteral("--history-end: expected yyyy-MM-ddThh:mm");
            return false;
        }
        options.historyEndMinute =
            market::SastMinuteFromCivil(end.date().year(), end.date().month(), end.date().day(),
                                        end.time().hour(), end.time().minute());
    }
    return true;
}

// A fresh parser with the same options, so the help lists exactly what ParseSimOptions accepts.
QString SimHelpText() {
    QCommandLineParser parser;
    AddOptions(parser);
    return parser.helpText();
}

}  // namespace qvsim
