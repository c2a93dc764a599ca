// Web requests against the local ad server over real HTTPS on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "engine/platform/platform.h"
#include "support/engine_fixture.h"
#include "tools/adserver/local_ad_server.h"

namespace eng::test {
namespace {

using adserver::Host;
using SteadyClock = std::chrono::steady_clock;

// Texts that callers read as "an HTTP status answer" or "retry over the TLS host".
void expectPlainTransportText(const std::string& error) {
    // An empty text counts as success elsewhere in these tests, so a failure has to say something.
    EXPECT_FALSE(error.empty());
    // A plain substring search: a port such as 40123 or a time such as 300 ms inside the text
    // would fail it as well.
    for (const char* bad : {"SSLException", "Unknown Error", "30", "40", "50"})
        EXPECT_EQ(error.find(bad), std::string::npos) << "'" << error << "' holds '" << bad << "'";
}

// A loopback port that nothing listens on.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the kernel pick a free one; getsockname then reads
    // back which it was. The socket never listens and is closed before the number is returned, so
    // a connect to it is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Runs each test against its own ad server, with its state below the fixture's folder, and a
// platform installed on the engine. Requests move on only while frames run or awaitReplies waits,
// so a test starts a request, calls waitDone and then reads the result.
class WebTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        adserver::Options options;
        options.stateDir = dir_.path() + "/adserver";
        // A fatal failure here leaves SetUp before the platform is installed; googletest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(server_.start(options)) << server_.lastError();
        PlatformOptions platform;
        // SetUp runs on the finished object, so an override of trustServer() in a derived fixture
        // decides here. In a constructor it would not.
        platform.caFile = trustServer() ? server_.caFile() : std::string();
        installPlatform(engine(), platform);
    }
    // The engine side is torn down first, while the server can still answer, and the server stops
    // last.
    void TearDown() override {
        EngineTest::TearDown();
        server_.stop();
    }
    virtual bool trustServer() const { return true; }

    // The path is appended as it is, so it has to begin with a slash.
    std::string url(Host host, const std::string& path) const {
        return server_.baseUrl(host) + path;
    }
    // The ASSERT ends only this helper, not the calling test: a bad config is reported, but the
    // test runs on.
    void configureServer(const std::string& json) {
        std::string error;
        ASSERT_TRUE(server_.applyConfig(json, &error)) << error;
    }
    // Steps frames until the request is done or `limit` real seconds pass (the caller's time-out).
    bool waitDone(const WebRequestHandle& r, double limit = 10) {
        // The end point is kept in double seconds, so a limit of 0.5 is not cut to 0. When time
        // runs out the request is left running and false is returned; aborting it is up to the
        // caller.
        auto end = SteadyClock::now() + std::chrono::duration<double>(limit);
        while (!r->isDone() && SteadyClock::now() < end) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return r->isDone();
    }

    adserver::LocalAdServer server_;
};

// Space becomes "+", the bytes of a UTF-8 letter are escaped one by one (C3 BC gives %C3%BC), and
// of the marks in the second value only "~" and "/" are escaped. A repeated name stays a second
// pair in its place, and an empty value keeps its "=".
TEST(WebForm, EncodesAsAStandardForm) {
    WebForm form;
    form.add("a b", "x&y=z").add("\xC3\xBC", "*-._~/").add("a b", "");
    EXPECT_EQ(encodeForm(form), "a+b=x%26y%3Dz&%C3%BC=*-._%7E%2F&a+b=");
}

TEST_F(WebTest, FormPostFieldsArriveInOrderWithARepeatedName) {
    WebForm form;
    form.add("own_apps", "")
        .add("app_name", "toy box")
        .add("pl", "y")
        .add("note", "a+b&c=d/\xC2\xA7")
        .add("pl", "y");
    auto r = Web::post(url(Host::Android, "/android/ad/pread/pread.pl"), form);
    EXPECT_FALSE(r->isDone());  // nothing happens inside the call
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_TRUE(r->text().starts_with("https://127.0.0.1:")) << r->text();

    auto records = server_.requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "POST");
    // Compares the whole field list, so the order, the empty value, the decoded bytes and the
    // second "pl" are all checked at once.
    EXPECT_EQ(records[0].form, form.fields);
}

// Takes two requests: the POST answers with a picture's link as its text, and the GET then fetches
// that link.
TEST_F(WebTest, GetReturnsTheReplyBytes) {
    auto link =
        Web::post(url(Host::Android, "/android/ad/houseads/houseads.pl"), WebForm().add("pl", "y"));
    ASSERT_TRUE(waitDone(link));
    ASSERT_EQ(link->error(), "");
    auto picture = Web::get(link->text());
    ASSERT_TRUE(waitDone(picture));
    EXPECT_EQ(picture->error(), "");
    EXPECT_FALSE(picture->isPost());
    auto bytes = picture->bytes();
    ASSERT_GT(bytes.size(), 8u);
    // The size check above makes begin() + 4 valid. The hex escape ends before P, which is no hex
    // digit, so the literal is the four bytes that open a PNG.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "\x89PNG");
    EXPECT_EQ(server_.requests().back().method, "GET");
}

TEST_F(WebTest, KeptConnectionsAreReused) {
    const std::string script = url(Host::Android, "/android/ad/videoad/adnw_zunta.pl");
    long opened = 0;
    // Each request is waited for before the next starts, so its connection is free to be used
    // again. The counts should add up as 1 + 0 + 0; requests running side by side could open more.
    for (int i = 0; i < 3; ++i) {
        auto r = Web::post(script, WebForm().add("ad_network", "admob"));
        ASSERT_TRUE(waitDone(r));
        ASSERT_EQ(r->error(), "");
        opened += r->newConnections();
    }
    EXPECT_EQ(opened, 1);
}

TEST_F(WebTest, AwaitingRepliesEndsWithTheFastOnesDoneAndGivesUpOnAHeldOne) {
    // Only this one script is held, for 5 seconds; the two requests made first go to other scripts
    // and get their usual answers.
    configureServer(
        R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "noAnswer", "holdMs": 5000}}})");
    WebClient& web = PlatformSystem::find()->web();
    auto first =
        Web::post(url(Host::Android, "/android/ad/pread/age_gate.pl"), WebForm().add("pl", "y"));
    auto second =
        Web::post(url(Host::Android, "/android/ad/quit/more_apps.pl?appquitmenu"), WebForm());
    web.awaitReplies(5);
    // No frame ran in between: the wait itself moved them to the end.
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(first->text(), "OK");
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(web.inFlight(), 0u);

    auto held = Web::post(url(Host::Android, "/android/ad/videoad/adnw_zunta.pl"), WebForm());
    // The limit of 0.2 seconds lies far below the 5 second hold, so the wait has to end by its
    // limit and not by a reply.
    web.awaitReplies(0.2);
    EXPECT_FALSE(held->isDone()) << "the wait ends at its limit, reply or not";
    held->abort();
    // Requests are counted by path without the query, so "more_apps.pl?appquitmenu" counts under
    // "more_apps.pl". The aborted request counts too.
    EXPECT_EQ(web.requestsByPath(),
              (std::map<std::string, int>{{"/android/ad/pread/age_gate.pl", 1},
                                          {"/android/ad/quit/more_apps.pl", 1},
                                          {"/android/ad/videoad/adnw_zunta.pl", 1}}));
}

// A null pointer or a textSize of 0 switches that check off. The status is compared in every case
// and is 0 where no HTTP answer came.
struct FaultCase {
    const char* name;
    const char* config;
    double callerLimit;      // seconds the caller waits before it aborts
    const char* error;       // exact error; "" for success
    const char* errorStart;  // or the start of the error
    bool plainTransport;     // the text must not read as a status or TLS failure
    long status;
    const char* textHolds;
    size_t textSize;  // 0: any
};

TEST_F(WebTest, EachServerFaultGivesItsErrorClass) {
    const std::string s = "/android/ad/pread/pread.pl";
    // The TLS case first: a kept connection would pass over a certificate fault.
    const FaultCase cases[] = {
        {"tls", R"({"hosts": {"android": {"fault": "tls"}}})", 10, nullptr, "SSLException: ", false,
         0, nullptr, 0},
        {"status 404",
         R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "status", "status": 404}}})", 10,
         "404 Not Found", nullptr, false, 404, nullptr, 0},
        {"status 503",
         R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "status", "status": 503}}})", 10,
         "503 Service Unavailable", nullptr, false, 503, nullptr, 0},
        {"not found body", R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "notFound"}}})",
         10, "", nullptr, false, 200, "Not Found", 0},
        {"one character", R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "oneChar"}}})",
         10, "", nullptr, false, 200, nullptr, 1},
        {"delay beyond the caller's limit",
         R"({"replies": {"/android/ad/pread/pread.pl": {"delayMs": 3000}}})", 0.5,
         "Request aborted", nullptr, true, 0, nullptr, 0},
        {"no answer",
         R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "noAnswer", "holdMs": 20000}}})",
         0.5, "Request aborted", nullptr, true, 0, nullptr, 0},
        {"dropped", R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "drop"}}})", 10,
         "Connection was dropped", nullptr, true, 0, nullptr, 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        configureServer(c.config);
        auto r = Web::post(url(Host::Android, s), WebForm().add("r_adtype", "p"));
        // abort() has to finish the request at once, as the next line checks isDone() without
        // another frame. The two cases with a 0.5 second limit end this way, since their replies
        // are held for 3 and 20 seconds.
        if (!waitDone(r, c.callerLimit)) r->abort();
        ASSERT_TRUE(r->isDone());
        // Tests the pointer, not the text: "" still compares and demands success, while null
        // leaves the check to errorStart.
        if (c.error) {
            EXPECT_EQ(r->error(), c.error);
        }
        if (c.errorStart) {
            EXPECT_TRUE(r->error().starts_with(c.errorStart)) << r->error();
        }
        if (c.plainTransport) expectPlainTransportText(r->error());
        EXPECT_EQ(r->status(), c.status);
        if (c.textHolds) {
            EXPECT_NE(r->text().find(c.textHolds), std::string::npos) << r->text();
        }
        if (c.textSize) {
            EXPECT_EQ(r->text().size(), c.textSize);
        }
        // Puts an empty config in place, so that this case's fault does not reach into the next
        // one.
        configureServer("{}");
    }
}

TEST_F(WebTest, HttpsToAPlainPortIsATlsFailure) {
    std::string control = server_.controlUrl();  // plain HTTP
    ASSERT_TRUE(control.starts_with("http://"));
    auto r = Web::get("https://" + control.substr(7) + "/control/log");
    ASSERT_TRUE(waitDone(r));
    EXPECT_TRUE(r->error().starts_with("SSLException")) << r->error();
    // expectPlainTransportText does not fit here, as it forbids "SSLException"; only its digit
    // pairs are checked.
    for (const char* bad : {"30", "40", "50"})
        EXPECT_EQ(r->error().find(bad), std::string::npos) << r->error();
}

TEST_F(WebTest, RefusedConnectionHasAPlainText) {
    auto r = Web::get("https://127.0.0.1:" + std::to_string(closedPort()) +
                      "/android/ad/pread/pread.pl");
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r->error(), "Cannot connect to host");
    expectPlainTransportText(r->error());
}

TEST_F(WebTest, ReplyOverTheCapFails) {
    // One byte over the cap, the smallest body that must fail. The letter x needs no escaping
    // inside the JSON string.
    std::string big(WebClient::kReplyCap + 1, 'x');
    configureServer(R"({"replies": {"/android/ad/pread/pread.pl": {"body": ")" + big + R"("}}})");
    auto r = Web::post(url(Host::Android, "/android/ad/pread/pread.pl"), WebForm().add("pl", "y"));
    ASSERT_TRUE(waitDone(r, 30));
    EXPECT_EQ(r->error(), "Reply too large (over 16 MiB)");
    // What arrived before the cap was passed is not handed out: a reply that is too large leaves
    // no text at all.
    EXPECT_EQ(r->text(), "");
    expectPlainTransportText(r->error());
}

// An unsupported scheme still gives a request handle, which ends with an error and an empty text,
// so no file content reaches the caller.
TEST_F(WebTest, OnlyWebSchemesAreFetched) {
    std::filesystem::create_directories(dir_.path() + "/secret");
    for (std::string link :
         {"file://" + dir_.path() + "/device-id", std::string("ftp://127.0.0.1/x")}) {
        auto r = Web::get(link);
        ASSERT_TRUE(waitDone(r));
        EXPECT_EQ(r->error(), "Link scheme is not supported") << link;
        EXPECT_EQ(r->text(), "");
    }
}

// The same server and requests as WebTest, but SetUp does not hand the platform the server's CA
// file.
class WebUntrustedTest : public WebTest {
protected:
    bool trustServer() const override { return false; }
};

TEST_F(WebUntrustedTest, ACertificateThatIsNotTrustedFails) {
    auto r = Web::post(url(Host::Android, "/android/ad/pread/pread.pl"), WebForm().add("pl", "y"));
    ASSERT_TRUE(waitDone(r));
    EXPECT_TRUE(r->error().starts_with("SSLException: SSL certificate problem")) << r->error();
    // The handshake fails before any HTTP is sent, so the server has no request on record.
    EXPECT_TRUE(server_.requests().empty());
}

// HTTP redirects are followed hop by hop: the last URL names the answer, 307 and 308 keep the
// POST, the others turn it into a GET.
TEST_F(WebTest, RedirectsAreFollowedToTheUrlThatAnswers) {
    const std::string first = "/android/ad/pread/redirect.pl",
                      last = "/android/ad/videoad/adnw_zunta.pl";
    // Pairs the first hop's status with the method the second request must have. The second hop is
    // a 301 each time, so 302 gives POST, GET, GET and 307 gives POST, POST, GET.
    for (auto [status, method] : {std::pair{302, "GET"}, std::pair{303, "GET"},
                                  std::pair{307, "POST"}, std::pair{308, "POST"}}) {
        SCOPED_TRACE(status);
        // Empties the record, so that the count of three below covers this round alone.
        server_.clearRequests();
        configureServer(R"({"replies": {")" + first + R"(": {"status": )" + std::to_string(status) +
                        R"(, "location": "{base}/android/ad/appspot/redirect.pl"},
            "/android/ad/appspot/redirect.pl": {"status": 301, "location": "{base})" +
                        last + R"("}}})");
        auto r = Web::post(url(Host::Android, first), WebForm().add("k", "v"));
        ASSERT_TRUE(waitDone(r));
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->status(), 200);
        EXPECT_EQ(r->text(), "30");
        // url() stays the address that was asked for; only effectiveUrl() moves along with the
        // hops.
        EXPECT_EQ(r->url(), url(Host::Android, first));
        EXPECT_EQ(r->effectiveUrl(), url(Host::Android, last));
        const auto seen = server_.requests();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[1].method, method);
        EXPECT_EQ(seen[2].method, "GET") << "after the 301 hop";
    }
}

// Redirects that must not be followed fail with the runtime's words; a 3xx that is not
// followed is a failure with its status, not a success.
TEST_F(WebTest, RedirectsThatAreNotFollowedFail) {
    const std::string s = "/android/ad/pread/redirect.pl";
    // The replies are std::string because some are joined at run time from the server's addresses.
    // `requests` is how many reach the server: 1 means that the redirect's target was never asked,
    // and the loop's 6 are the first request and five followed redirects.
    struct Case {
        const char* name;
        std::string reply;
        std::string error;
        size_t requests;
    };
    const Case cases[] = {
        {"https to http",
         R"({"status": 302, "location": ")" + server_.controlUrl() + R"(/control/log"})",
         "Redirect from https to http refused", 1},
        {"https to a store link", R"({"status": 302, "location": "market://details?id=a.b.c"})",
         "Redirect to a market: address refused; only http and https are followed", 1},
        {"loop", R"({"status": 302, "location": "{base})" + s + R"("})", "Too many redirects", 6},
        {"another host",
         R"({"status": 302, "location": ")" + server_.baseUrl(Host::AndroidTls) + s + R"("})",
         "Redirect to another host refused", 1},
        {"no location", R"({"status": 302, "body": "moved"})", "302 Found", 1},
        {"not modified", R"({"status": 304})", "304 Not Modified", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        configureServer(R"({"replies": {")" + s + R"(": )" + c.reply + "}}");
        auto r = Web::get(url(Host::Android, s));
        ASSERT_TRUE(waitDone(r));
        EXPECT_EQ(r->error(), c.error);
        // The refused redirect's own status stays readable beside the error, also where the error
        // text names no status.
        EXPECT_GE(r->status(), 300);
        EXPECT_EQ(server_.requests().size(), c.requests);
    }
}

TEST_F(WebTest, HopRewriteAppliesToEveryHop) {
    configureServer(R"({"replies": {"/android/ad/pread/redirect.pl": {"status": 302,
        "location": "{base}/android/ad/videoad/adnw_zunta.pl"}}})");
    auto r = Web::get(url(Host::Android, "/android/ad/pread/redirect.pl"));
    const std::string from = server_.baseUrl(Host::Android), to = server_.baseUrl(Host::AndroidTls);
    // Set after Web::get but before any frame, which is early enough because nothing is sent
    // inside that call. The rewrite swaps the base by its length, so a hop has to begin with a
    // base as long as `from`. It holds references to locals, so the request must finish within
    // this test.
    r->setHopRewrite([&](const std::string& hop) { return to + hop.substr(from.size()); });
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->effectiveUrl(), to + "/android/ad/videoad/adnw_zunta.pl");
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].host, "androidTls");
}

// One canned HTTP answer on a loopback port, for status lines the ad server cannot send.
class CannedServer {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns; the connection waits in the queue until accept takes it.
    explicit CannedServer(std::string answer) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The thread owns its copy of the answer but uses fd_ through `this`, so the object must
        // outlive it; the join in the destructor sees to that.
        thread_ = std::thread([this, answer = std::move(answer)] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // The request is read once and not looked at. MSG_NOSIGNAL on the send keeps a client
            // that has already gone from ending the test with SIGPIPE.
            char buffer[4096];
            (void)::recv(c, buffer, sizeof buffer, 0);
            (void)::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    // The shutdown wakes an accept that is still waiting, so the join returns even if no client
    // ever came. The descriptor is closed after the join, so its number cannot be reused while the
    // thread may still use it.
    ~CannedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The reason phrase is the server's to fill with anything; the error text never carries it.
TEST_F(WebTest, StatusTextIgnoresTheServersReasonPhrase) {
    // The phrase holds both word groups that expectPlainTransportText forbids. The expected "403
    // Forbidden" can therefore only come from the number.
    CannedServer canned(
        "HTTP/1.1 403 SSLException Unknown Error\r\nContent-Length: 2\r\nConnection: "
        "close\r\n\r\nno");
    auto r = Web::get(canned.url());
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r->status(), 403);
    EXPECT_EQ(r->error(), "403 Forbidden");
}

TEST(WebErrorText, TransportTextsNeverReadAsStatusOrTls) {
    // Every libcurl result code that is not a TLS failure.
    const std::set<int> tls{35, 53, 54, 58, 59, 60, 64, 66, 77, 80, 82, 83, 90, 91, 98};
    for (int code = 1; code < 100; ++code) {
        SCOPED_TRACE(code);
        // The detail carries "40" in its port and "50" in its error number, so passing it on
        // unchanged would fail for every code, TLS or not.
        std::string text = transferErrorText(code, "in connection to 127.0.0.1:40123 (error 50)");
        if (tls.count(code)) {
            EXPECT_TRUE(text.starts_with("SSLException: ")) << text;
            for (const char* bad : {"30", "40", "50"})
                EXPECT_EQ(text.find(bad), std::string::npos) << text;
        } else {
            expectPlainTransportText(text);
        }
    }
    // A TLS detail without such digits is kept word for word behind the prefix.
    EXPECT_EQ(
        transferErrorText(60, "SSL certificate problem: unable to get local issuer certificate"),
        "SSLException: SSL certificate problem: unable to get local issuer certificate");
    EXPECT_EQ(transferErrorText(7), "Cannot connect to host");
    EXPECT_EQ(transferErrorText(28), "Request timed out");
}

// Uses a bare engine with no platform installed. The request is already done when get() returns,
// so a caller that waits for isDone() does not hang.
TEST(WebWithoutPlatform, RequestsFailAtOnce) {
    Engine engine;
    auto r = Web::get("https://127.0.0.1:1/");
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Web requests are not available");
}

}  // namespace
}  // namespace eng::test
