#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qvsim {

// Faults the simulator injects on request, so that clients can be tested against a service
// that misbehaves. All can be changed while the simulator runs.
struct SimFaults {
    bool refuseLogin = false;     // answer every log-in with LOD
    bool refuseSessions = false;  // close every new feed connection at once
    bool noPing = false;          // never send PIN
    int dropAfterMs = 0;          // close each session this long after its log-in (0: never)
    bool malformedLines = false;  // mix malformed lines into the stream
    bool longLines = false;       // mix price lines longer than 255 bytes into the stream
    bool hugeLines = false;       // mix lines of a megabyte into the stream, every five seconds
    bool dateInTime = false;      // mix price lines with a date in the time field into the stream
    int lookupStatus = 0;         // answer the address lookup with this HTTP status (0: normal)
    bool lookupEmpty = false;     // answer the address lookup with an empty body
    int historyStatus = 0;        // answer history requests with this HTTP status (0: normal)
    bool truncateCsv = false;     // announce the whole history but send only half of it
    bool cutCsv = false;          // send half of the history without a length, then close
    bool oversize = false;        // pad lookup answers and histories with a megabyte of filler
    bool badCsv = false;          // put a non-numeric price into the middle of every history
    int extraBars = 0;            // send this many more (older) bars than a history asks for
    int slowMs = 0;               // wait this long before answering any HTTP request
};

struct SimOptions {
    QString bindAddress = QStringLiteral("127.0.0.1");
    quint16 feedPort = 8085;                         // 0: any free port
    quint16 httpPort = 8086;                         // 0: any free port
    QString feedHost = QStringLiteral("127.0.0.1");  // the address lookup's answer
    quint64 seed = 1;
    QString dataFolder;            // where SNIndex.xml is written; empty: not written
    QString user;                  // the only accepted user name; empty: any non-empty name
    QString password;              // the only accepted password; empty: any non-empty password
    int pingMs = 5000;             // interval of the server's PIN
    int rate = 20;                 // price messages per second and session
    int streamStartMs = 0;         // delay from a session's first subscription to its first price
    int streamSeconds = 0;         // stop streaming after this long (0: never)
    bool marketHours = false;      // stream only while the instrument trades
    QString message;               // sent as MSG after every log-in when not empty
    qint64 historyEndMinute = -1;  // fixed end of every history (SAST minutes); -1: now
    SimFaults faults;
};

// What the command line asks for besides the simulation.
enum class SimRequest { Run, Help, Version };

// Reads the command line (arguments without the program name). Returns false with a message
// in error when an option is unknown or a value does not convert; request says whether --help
// or --version was given.
bool ParseSimOptions(const QStringList& arguments, SimOptions& options, SimRequest& request,
                     QString& error);
QString SimHelpText();

}  // namespace qvsim
