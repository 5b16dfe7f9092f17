// The simulator on its own: options, the line feed and the web server over raw loopback
// sockets, the symbol index it writes, and the qvsim program itself.

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "base/platform/platform.h"
#include "marketsimulator.h"

namespace {

using qvsim::SimOptions;

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    return PumpUntil(done, static_cast<quint32>(ms));
}

// Port 0 lets each server take any free port, which FeedPort and HttpPort report; a ping every
// 600000 ms keeps pings out of a test unless it lowers pingMs, as the test at 834 does.
SimOptions TestOptions() {
    SimOptions options;
    options.feedPort = 0;
    options.httpPort = 0;
    options.rate = 0;
    options.pingMs = 600000;
    // A fixed end minute makes every served history the same on each run; the history test checks
    // the newest bar's time against it.
    options.historyEndMinute = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
    return options;
}

// A raw client of the line feed that collects what the server sends.
class LineClient {
  public:
    explicit LineClient(quint16 port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            while (socket_.canReadLine()) {
                // readLine keeps the newline and chopped(1) drops it; lines come only whole, so a
                // partial line waits for the next readyRead.
                lines.append(QString::fromUtf8(socket_.readLine()).chopped(1));
            }
        });
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        // The wait gives up after 5000 ms without reporting; Connected() shows whether it worked.
        WaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray& line) { socket_.write(line + '\n'); }
    bool WaitForLine(const QString& prefix) {
        // Succeeds once any collected line starts with the prefix, including lines that arrived
        // before the call.
        return WaitFor([&] { return !Lines(prefix).isEmpty(); });
    }
    QStringList Lines(const QString& prefix) const {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(prefix)) {
                found.append(line);
            }
        }
        return found;
    }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    QStringList lines;

  private:
    QTcpSocket socket_;
};

// One HTTP exchange over a raw socket: the whole answer as the server sent it.
QByteArray Exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    QByteArray answer;
    // Chunks are appended as they arrive; the disconnect sets closed, which ends the wait below.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    socket.write(request);
    // If the server never closes, the wait ends after 5000 ms and whatever arrived is returned as
    // it is.
    WaitFor([&] { return closed; });
    // readAll picks up bytes still buffered when the close was seen.
    return answer + socket.readAll();
}

QByteArray Body(const QByteArray& answer) {
    // Skips the header block and its blank line; without a separator indexOf gives -1 and the
    // result starts three bytes into the answer.
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

TEST(SimOptions, ReadsEveryOptionAndRefusesBadValues) {
    SimOptions options;
    // Starting at Help proves the parser itself sets Run for a run of ordinary options.
    qvsim::SimRequest request = qvsim::SimRequest::Help;
    QString error;
    ASSERT_TRUE(qvsim::ParseSimOptions({"--feed-port",
                                        "0",
                                        "--http-port",
                                        "9000",
                                        "--seed",
                                        "42",
                                        "--user",
                                        "u",
                                        "--password",
                                        "p",
                                        "--ping-ms",
                                        "250",
                                        "--rate",
                                        "10000",
                                        "--stream-start-ms",
                                        "5",
                                        "--stream-seconds",
                                        "60",
                                        "--market-hours",
                                        "--message",
                                        "hello, all",
                                        "--history-end",
                                        "2012-01-23T10:30",
                                        "--refuse-login",
                                        "--refuse-sessions",
                                        "--no-ping",
                                        "--drop-after-ms",
                                        "7",
                                        "--malformed-lines",
                                        "--long-lines",
                                        "--huge-lines",
                                        "--date-in-time",
                                        "--lookup-status",
                                        "500",
                                        "--lookup-empty",
                                        "--history-status",
                                        "404",
                                        "--truncate-csv",
                                        "--cut-csv",
                                        "--oversize",
                                        "--bad-csv",
                                        "--extra-bars",
                                        "12",
                                        "--slow-ms",
                                        "100",
                                        "--data-folder",
                                        "/tmp/x",
                                        "--feed-host",
                                        "feed.example",
                                        "--bind",
                                        "127.0.0.2"},
                                       options, request, error))
        << error.toStdString();
    EXPECT_EQ(request, qvsim::SimRequest::Run);
    EXPECT_EQ(options.feedPort, 0);
    EXPECT_EQ(options.httpPort, 9000);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.user, QStringLiteral("u"));
    EXPECT_EQ(options.pingMs, 250);
    EXPECT_EQ(options.rate, 10000);
    EXPECT_EQ(options.streamSeconds, 60);
    EXPECT_TRUE(options.marketHours);
    EXPECT_EQ(options.message, QStringLiteral("hello, all"));
    EXPECT_EQ(options.historyEndMinute, market::SastMinuteFromCivil(2012, 1, 23, 10, 30));
    EXPECT_TRUE(
        options.faults.refuseLogin && options.faults.noPing && options.faults.malformedLines &&
        options.faults.longLines && options.faults.dateInTime && options.faults.lookupEmpty &&
        options.faults.truncateCsv && options.faults.badCsv && options.faults.refuseSessions &&
        options.faults.hugeLines && options.faults.cutCsv && options.faults.oversize);
    EXPECT_EQ(options.faults.extraBars, 12);
    EXPECT_EQ(options.faults.dropAfterMs, 7);
    EXPECT_EQ(options.faults.lookupStatus, 500);
    EXPECT_EQ(options.faults.historyStatus, 404);
    EXPECT_EQ(options.faults.slowMs, 100);
    EXPECT_EQ(options.feedHost, QStringLiteral("feed.example"));

    // Each list must be refused with a message: a port above 65535, a rate that is not a number, a
    // status below 100, an unreadable end time, an unknown option and a stray word.
    for (const QStringList& bad :
         {QStringList{"--feed-port", "70000"}, QStringList{"--rate", "fast"},
          QStringList{"--history-status", "99"}, QStringList{"--history-end", "yesterday"},
          QStringList{"--nonsense"}, QStringList{"stray"}}) {
        SimOptions ignored;
        error.clear();
        EXPECT_FALSE(qvsim::ParseSimOptions(bad, ignored, request, error))
            << bad.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // Help and version requests still parse as a success; only the request kind changes.
    ASSERT_TRUE(qvsim::ParseSimOptions({"--help"}, options, request, error));
    EXPECT_EQ(request, qvsim::SimRequest::Help);
    ASSERT_TRUE(qvsim::ParseSimOptions({"--version"}, options, request, error));
    EXPECT_EQ(request, qvsim::SimRequest::Version);
    EXPECT_TRUE(qvsim::SimHelpText().contains(QStringLiteral("--truncate-csv")));
}

TEST(SimulatorFeed, LogsInPingsAndStreamsSubscribedPrices) {
    SimOptions options = TestOptions();
    options.pingMs = 50;
    options.rate = 200;
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error)) << error.toStdString();
    LineClient client(sim.FeedPort());
    client.Send("@!>");
    client.Send("LOU,trader,secret,5.00");
    ASSERT_TRUE(client.WaitForLine(QStringLiteral("LOA")));
    // The first session opened gets id SIM0001.
    EXPECT_EQ(client.Lines(QStringLiteral("LOA")), QStringList({"LOA,SIM0001"}));
    ASSERT_TRUE(client.WaitForLine(QStringLiteral("PIN")));
    client.Send("POK,SIM0001");
    // The subscription names JSE, but the check at 855 accepts FOREX as the market in the price
    // lines for EURUSD.X.
    client.Send("SGP,SIM0001,JSE,EURUSD.X");
    client.Send("SGP,SIM0001,JSE,ALX");
    // At 200 prices a second, forty price lines take a fraction of a second to arrive.
    ASSERT_TRUE(WaitFor([&] { return client.Lines(QStringLiteral("RGP")).size() >= 40; }));
    EXPECT_EQ(sim.Feed().Subscriptions(), QStringList({"EURUSD.X", "ALX"}));
    for (const QString& line : client.Lines(QStringLiteral("RGP"))) {
        const QStringList fields = line.split(QLatin1Char(','));
        // Each price line has at least 13 fields: a positive number in field 3, at least 1 in
        // field 6 and a time of the form hh:mm:ss in field 12, with none of the first 13 empty.
        ASSERT_GE(fields.size(), 13) << line.toStdString();
        EXPECT_TRUE(
            (fields[1] == QLatin1String("FOREX") && fields[2] == QLatin1String("EURUSD.X")) ||
            (fields[1] == QLatin1String("JSE") && fields[2] == QLatin1String("ALX")))
            << line.toStdString();
        bool ok = false;
        EXPECT_GT(fields[3].toDouble(&ok), 0);
        EXPECT_TRUE(ok);
        EXPECT_GE(fields[6].toInt(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                        .match(fields[12])
                        .hasMatch())
            << line.toStdString();
        for (int i = 0; i < 13; ++i) {
            EXPECT_FALSE(fields[i].isEmpty()) << line.toStdString();
        }
    }
    client.Send("UGP,SIM0001,JSE,EURUSD.X");
    // The unsubscribe reaches the server asynchronously, so the test waits for the list to shrink.
    ASSERT_TRUE(WaitFor([&] { return sim.Feed().Subscriptions() == QStringList({"ALX"}); }));
    EXPECT_TRUE(sim.Feed().ReceivedLines().contains(QStringLiteral("POK,SIM0001")));
    client.Send("LOF,SIM0001");
    // The LOF line ends the session, and the server closes the connection.
    EXPECT_TRUE(WaitFor([&] { return !client.Connected(); }));
}

TEST(SimulatorFeed, RefusesLogInsItDoesNotAccept) {
    SimOptions options = TestOptions();
    options.user = QStringLiteral("trader");
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error));
    // A wrong user, an empty password and an empty user and password are all refused with LOD, and
    // the SGP sent afterwards must not add a subscription.
    for (const QByteArray& login : {QByteArray("LOU,other,pw,5.00"), QByteArray("LOU,trader,,5.00"),
                                    QByteArray("LOU,,,5.00")}) {
        LineClient client(sim.FeedPort());
        client.Send(login);
        ASSERT_TRUE(client.WaitForLine(QStringLiteral("LOD"))) << login.toStdString();
        client.Send("SGP,X,JSE,ALX");
    }
    EXPECT_TRUE(sim.Feed().Subscriptions().isEmpty());
    // Fault flags changed on a running simulator apply to the sessions that follow.
    sim.Faults().refuseLogin = true;
    LineClient refused(sim.FeedPort());
    refused.Send("LOU,trader,pw,5.00");
    EXPECT_TRUE(refused.WaitForLine(QStringLiteral("LOD")));
}

TEST(SimulatorFeed, ClosesSessionsWhenAsked) {
    qvsim::MarketSimulator sim(TestOptions());
    QString error;
    ASSERT_TRUE(sim.Start(error));
    LineClient first(sim.FeedPort());
    first.Send("LOU,a,b,5.00");
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("LOA")));
    // DropAll closes every open session from the server side.
    sim.Feed().DropAll();
    EXPECT_TRUE(WaitFor([&] { return !first.Connected(); }));

    // Refused sessions are closed before they are counted.
    sim.Faults().refuseSessions = true;
    LineClient refused(sim.FeedPort());
    EXPECT_TRUE(WaitFor([&] { return !refused.Connected(); }));
    // Only the first session is counted; the refused one is not.
    EXPECT_EQ(sim.Feed().SessionsOpened(), 1);
    sim.Faults().refuseSessions = false;
    LineClient second(sim.FeedPort());
    second.Send("LOU,a,b,5.00");
    ASSERT_TRUE(second.WaitForLine(QStringLiteral("LOA")));
    // The next accepted session gets SIM0002, so ids follow the count of opened sessions.
    EXPECT_EQ(second.Lines(QStringLiteral("LOA")), QStringList({"LOA,SIM0002"}));
}

TEST(SimulatorFeed, MixesLinesOfAMegabyteIntoTheStream) {
    SimOptions options = TestOptions();
    options.faults.hugeLines = true;
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error));
    LineClient client(sim.FeedPort());
    client.Send("LOU,a,b,5.00");
    ASSERT_TRUE(WaitFor([&] { return !client.Lines(QStringLiteral("RGP,ZZZ")).isEmpty(); }));
    // The line holds the four characters of "RGP," and then a payload of exactly 1024 * 1024
    // characters.
    EXPECT_EQ(client.Lines(QStringLiteral("RGP,ZZZ")).front().size(), 4 + 1024 * 1024);
}

TEST(SimulatorFeed, StopsStreamingAfterItsTimeAndCountsWhatItSent) {
    SimOptions options = TestOptions();
    options.rate = 1000;
    options.streamSeconds = 1;
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error));
    qint64 reported = -1;
    QObject::connect(&sim.Feed(), &qvsim::FeedServer::StreamFinished,
                     [&reported](qint64 sent) { reported = sent; });
    LineClient client(sim.FeedPort());
    client.Send("LOU,a,b,5.00");
    client.Send("SGP,SIM0001,JSE,XAUUSD.X");
    ASSERT_TRUE(WaitFor([&] { return reported >= 0; }));
    // One second of streaming at 1000 prices a second sends exactly 1000, and StreamFinished
    // reports that count.
    EXPECT_EQ(reported, 1000);
    // The client may still be reading when the stream ends, so it waits until all 1000 lines
    // arrive.
    EXPECT_TRUE(WaitFor([&] { return client.Lines(QStringLiteral("RGP")).size() == 1000; }));
    EXPECT_EQ(sim.Feed().PricesSent(), 1000);
}

TEST(SimulatorWeb, AnswersTheLookupAndHistoryAndItsFaults) {
    SimOptions options = TestOptions();
    options.feedHost = QStringLiteral("feed.example");
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error));
    const quint16 port = sim.HttpPort();
    // Content-Length 11 is the length of the body "p=QVL&user=".
    const QByteArray lookup = "POST /qs/ip.php HTTP/1.0\r\nContent-Length: 11\r\n\r\np=QVL&user=";
    // The answer is the configured feed host and a line end, 12 + 2 = 14 bytes.
    EXPECT_EQ(Exchange(port, lookup),
              "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 14\r\n"
              "Connection: close\r\n\r\nfeed.example\r\n");
    EXPECT_EQ(sim.Web().Requests().back().body, "p=QVL&user=");

    const QByteArray history =
        "GET /qs/intra_v2.php?SYMBOL=EURUSD.X&tick=60&EXCH=FOREX&bars=24 HTTP/1.0\r\n\r\n";
    const QList<QByteArray> lines = Body(Exchange(port, history)).split('\n');
    ASSERT_EQ(lines.size(), 2 + 1 + 24 + 1);  // preamble, columns, bars, and the last line end
    EXPECT_EQ(lines[2], "SYMBOL,H3:DATE,TIME,OPEN,HIGH,LOW,CLOSE,VOLUME,TRADES\r");
    // The last of the 24 bars is the newest, dated and timed from the fixed history end of
    // TestOptions.
    EXPECT_TRUE(lines[26].startsWith("\"EURUSD.X\",23012012,100000,"));
    EXPECT_TRUE(lines[27].isEmpty());

    sim.Faults().badCsv = true;
    EXPECT_TRUE(Body(Exchange(port, history)).contains(",n/a,"));
    sim.Faults().badCsv = false;

    sim.Faults().truncateCsv = true;
    const QByteArray truncated = Exchange(port, history);
    const qsizetype announced = QRegularExpression(QStringLiteral("Content-Length: (\\d+)"))
                                    .match(QString::fromLatin1(truncated))
                                    .captured(1)
                                    .toLongLong();
    // With truncateCsv the header still announces the full length but only half the body is sent.
    EXPECT_EQ(Body(truncated).size(), announced / 2);
    sim.Faults().truncateCsv = false;

    // Cut off without a length: half the body, then the connection closes.
    const QByteArray whole = Body(Exchange(port, history));
    sim.Faults().cutCsv = true;
    const QByteArray cut = Exchange(port, history);
    EXPECT_FALSE(cut.contains("Content-Length"));
    // With cutCsv no length is announced, and the body is the first half of the normal answer
    // before the connection closes.
    EXPECT_EQ(Body(cut), whole.left(whole.size() / 2));
    sim.Faults().cutCsv = false;

    sim.Faults().extraBars = 6;
    // Six extra bars make 30 instead of the 24 asked for.
    EXPECT_EQ(Body(Exchange(port, history)).split('\n').size(), 2 + 1 + 30 + 1);
    sim.Faults().extraBars = 0;

    // A megabyte of filler after the first line of each answer.
    sim.Faults().oversize = true;
    const QByteArray oversized = Body(Exchange(port, history));
    EXPECT_GT(oversized.size(), 1024 * 1024);
    // The filler sits after the first line, so everything from the second line on matches the
    // normal answer.
    EXPECT_TRUE(oversized.endsWith(whole.mid(whole.indexOf('\n') + 1)));
    EXPECT_TRUE(Body(Exchange(port, lookup)).startsWith("feed.example\r\nFFFF"));
    sim.Faults().oversize = false;

    const QByteArray unknown =
        "GET /qs/intra_v2.php?SYMBOL=NONE&tick=0&EXCH=JSE&bars=24 HTTP/1.0\r\n\r\n";
    // An unknown symbol gets the two preamble lines, the column line and the last line end, with
    // no bars.
    EXPECT_EQ(Body(Exchange(port, unknown)).split('\n').size(), 4);

    sim.Faults().historyStatus = 500;
    // historyStatus changes the status line of the history answer; the check at 1012 does the same
    // for the lookup with lookupStatus.
    EXPECT_TRUE(Exchange(port, history).startsWith("HTTP/1.0 500 Internal Server Error\r\n"));
    sim.Faults().lookupStatus = 404;
    EXPECT_TRUE(Exchange(port, lookup).startsWith("HTTP/1.0 404 Not Found\r\n"));
    // An unknown path gets 404 and a request line that is not HTTP gets 400.
    EXPECT_TRUE(Exchange(port, "GET /elsewhere HTTP/1.0\r\n\r\n").startsWith("HTTP/1.0 404"));
    EXPECT_TRUE(Exchange(port, "nonsense\r\n\r\n").startsWith("HTTP/1.0 400"));
}

TEST(SimulatorIndex, WritesTheSymbolIndexGroupedByFolder) {
    QTemporaryDir folder;
    SimOptions options = TestOptions();
    // The data subfolder does not exist in the new temporary folder, so Start must create it
    // before writing the index there.
    options.dataFolder = folder.path() + QStringLiteral("/data");
    qvsim::MarketSimulator sim(options);
    QString error;
    ASSERT_TRUE(sim.Start(error)) << error.toStdString();
    QFile file(options.dataFolder + QStringLiteral("/SNIndex.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomNodeList securities = document.documentElement()
                                        .firstChildElement(QStringLiteral("Securities"))
                                        .elementsByTagName(QStringLiteral("Security"));
    // The index has one Security element per instrument of the model.
    ASSERT_EQ(static_cast<size_t>(securities.size()), sim.Model().Instruments().size());
    QStringList folders;
    for (int i = 0; i < securities.size(); ++i) {
        const QString folderName = securities.at(i).toElement().attribute(QStringLiteral("Folder"));
        // Runs of equal neighbouring folder names collapse to one, so the result matches three
        // names only if each folder forms a single run, in this order.
        if (folders.isEmpty() || folders.last() != folderName) {
            folders.append(folderName);
        }
    }
    EXPECT_EQ(folders, QStringList({"JSE", "FOREX", "SPOT"}));
}

TEST(QvsimProgram, PrintsHelpAndItsPortsAndServes) {
    QProcess help;
    // QVSIM_PATH names the built qvsim program; help exits with code 0 and names its options.
    help.start(QStringLiteral(QVSIM_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--feed-port"));

    QProcess bad;
    bad.start(QStringLiteral(QVSIM_PATH), {QStringLiteral("--rate"), QStringLiteral("x")});
    ASSERT_TRUE(bad.waitForFinished(10000));
    // A bad option value makes the program exit with code 2.
    EXPECT_EQ(bad.exitCode(), 2);

    QProcess sim;
    sim.start(QStringLiteral(QVSIM_PATH), {QStringLiteral("--feed-port"), QStringLiteral("0"),
                                           QStringLiteral("--http-port"), QStringLiteral("0")});
    // Asked for port 0 on both servers, the program prints the ports it took as its first line,
    // which the expression below reads.
    ASSERT_TRUE(sim.waitForReadyRead(10000));
    const QRegularExpressionMatch ready =
        QRegularExpression(QStringLiteral("^qvsim listening feed-port=(\\d+) http-port=(\\d+)$"))
            .match(QString::fromLatin1(sim.readLine()).trimmed());
    ASSERT_TRUE(ready.hasMatch());
    const auto httpPort = static_cast<quint16>(ready.captured(2).toUInt());
    const QByteArray answer = Exchange(
        httpPort, "GET /qs/intra_v2.php?SYMBOL=ALX&tick=0&EXCH=JSE&bars=3 HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.0 200 OK"));
    // Three bars give seven pieces: two preamble lines, the column line, three bars and the empty
    // piece after the last line end.
    EXPECT_EQ(Body(answer).split('\n').size(), 7);
    LineClient client(static_cast<quint16>(ready.captured(1).toUInt()));
    client.Send("LOU,a,b,5.00");
    EXPECT_TRUE(client.WaitForLine(QStringLiteral("LOA")));
    // The program keeps serving until stopped, so the test kills it and waits for it to end.
    sim.kill();
    sim.waitForFinished(10000);
}

}  // namespace
