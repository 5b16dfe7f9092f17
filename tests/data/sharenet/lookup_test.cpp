// The engine's lookup of the feed host at the simulator's web server.

#include <QUrlQuery>

#include "data/sharenet/feedaddresslookup.h"
#include "sharenetfixture.h"

namespace {

using LookupTest = SharenetTest;

// The tests pass this host to Start as the vendor's first feed host. A lookup that fails returns
// it, and it cannot be mistaken for an answer from the simulator.
const QString kFallback = QStringLiteral("fallback.invalid");

// The simulator names the feed host. The lookup returns that name and logs "OK" and then the host
// under the title SNIP.
TEST_F(LookupTest, AnswerNamesTheFeedHost) {
    qvsim::SimOptions options = Options();
    options.feedHost = QStringLiteral("feed.example");
    Start(options, kFallback);
    EXPECT_EQ(Engine().LookupFeedAddress(), QStringLiteral("feed.example"));
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), QStringList({"OK", "feed.example"}));

    // This is the last request the web server recorded, which is the lookup's own.
    const qvsim::HttpRequestRecord& request = Sim().Web().Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/qs/ip.php"));
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.value("user-agent"), "Mozilla/4.0 (compatible; ICS)");
    EXPECT_EQ(request.headers.value("accept"),
              "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // The user and pw values are the credentials Start set on the engine.
    EXPECT_EQ(request.body, "p=QVL&v=5.2.1.2128&user=trader&pw=s3cret");
}

// lookupStatus is the status the simulator answers with, and lookupEmpty makes it answer with no
// body. logged lists the SNIP descriptions expected, in order. name also becomes the test's name.
struct FallbackCase {
    const char* name;
    int lookupStatus;
    bool lookupEmpty;
    QStringList logged;
};

class LookupFallbackTest : public SharenetTest,
                           public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(LookupFallbackTest, LeavesTheFallbackHostAndSaysWhy) {
    const FallbackCase& c = GetParam();
    qvsim::SimOptions options = Options();
    options.faults.lookupStatus = c.lookupStatus;
    options.faults.lookupEmpty = c.lookupEmpty;
    Start(options, kFallback);
    EXPECT_EQ(Engine().LookupFeedAddress(), kFallback);
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), c.logged);
}

// The error statuses log the status code and its text. The empty answer logs "OK" first, because
// the request itself succeeded. Every case ends by logging the fallback host.
INSTANTIATE_TEST_SUITE_P(
    Answers, LookupFallbackTest,
    ::testing::Values(
        FallbackCase{"ServerError",
                     500,
                     false,
                     {"Failed! Server response: 500 - Internal Server Error", kFallback}},
        FallbackCase{
            "NotFound", 404, false, {"Failed! Server response: 404 - Not Found", kFallback}},
        FallbackCase{"Empty", 0, true, {"OK", "Empty response!", kFallback}}),
    [](const auto& info) { return std::string(info.param.name); });

// The timeout is a static setting. The address is read first so that the timeout can be put back
// to 30000 before any check, and the 300 ms value does not carry over to later tests in the
// process.
TEST_F(LookupTest, ASlowServerIsAbandonedAfterTheTimeout) {
    qvsim::SimOptions options = Options();
    options.faults.slowMs = 3000;
    Start(options, kFallback);
    TQVFeedAddressLookup::SetTimeoutMs(300);
    const QString address = Engine().LookupFeedAddress();
    TQVFeedAddressLookup::SetTimeoutMs(30000);
    EXPECT_EQ(address, kFallback);
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), QStringList({"Connection failed!", kFallback}));
}

// An answer that is too long is logged like a failed connection, not read as a host.
TEST_F(LookupTest, AnOverlongAnswerIsNotReadAndFallsBack) {
    qvsim::SimOptions options = Options();
    options.faults.oversize = true;
    Start(options, kFallback);
    EXPECT_EQ(Engine().LookupFeedAddress(), kFallback);
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), QStringList({"Connection failed!", kFallback}));
}

// The lookup is built directly, with empty proxy settings and the line feed's log. It is pointed
// at port 1 on loopback, where the test expects no web server.
TEST_F(LookupTest, NoServerFallsBack) {
    Start(Options(), kFallback);
    TQVFeedAddressLookup lookup({}, Engine().FeedServices(qvdsSNFeed).log);
    EXPECT_EQ(lookup.Lookup(QStringLiteral("127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"),
                            kFallback),
              kFallback);
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), QStringList({"Connection failed!", kFallback}));
}

// Both values hold &, =, space, + and %. Without encoding they would split the form into extra
// fields. Exactly four items, p, v, user and pw, and the exact round trip of each value show that
// they did not.
TEST_F(LookupTest, UserAndPasswordAreUrlEncoded) {
    Start();
    Engine().SetSNUsername(QStringLiteral("a&b=c d+e"));
    Engine().SetSNPassword(QStringLiteral("p&w=1 +%"));
    Engine().LookupFeedAddress();
    const QUrlQuery form(QString::fromLatin1(Sim().Web().Requests().back().body));
    EXPECT_EQ(form.queryItems().size(), 4);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("p")), QStringLiteral("QVL"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded),
              QStringLiteral("a&b=c d+e"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("pw"), QUrl::FullyDecoded),
              QStringLiteral("p&w=1 +%"));
}

// The proxy is the simulator's own HTTP port. A proxied request carries the absolute URL as its
// target, and the lookup passes on the Proxy-Connection value from the settings.
TEST_F(LookupTest, GoesThroughTheHttpProxyOfTheSettings) {
    Start(Options(), kFallback);
    TQVProxySettings proxy;
    proxy.ProxyServer = QStringLiteral("127.0.0.1");
    proxy.ProxyPort = QString::number(Sim().HttpPort());
    proxy.ProxyConnection = QStringLiteral("Keep-Alive");
    TQVFeedAddressLookup lookup(proxy);
    // The web server's name does not resolve: only the proxy can answer.
    EXPECT_EQ(lookup.Lookup(QStringLiteral("www.sharenet.invalid"), QStringLiteral("u"),
                            QStringLiteral("p"), kFallback),
              QStringLiteral("127.0.0.1"));
    const qvsim::HttpRequestRecord& request = Sim().Web().Requests().back();
    EXPECT_EQ(request.target, "http://www.sharenet.invalid/qs/ip.php");
    EXPECT_EQ(request.headers.value("proxy-connection"), "Keep-Alive");
}

}  // namespace
