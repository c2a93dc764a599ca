#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "services/qv_network.h"
#include "services/reply_text.h"
#include "support/picture_bytes.h"
#include "tests/services/web_fixture.h"

namespace qv::test {
namespace {

using adserver::Host;
using ::testing::StartsWith;

// Tests give this path a link or an HTTP redirect as its reply, and kLinked is the usual target,
// so a request logged for kLinked shows that the link was followed.
constexpr std::string_view kLinking = "/android/ad/pread/redirect.pl";
constexpr std::string_view kLinked = "/android/ad/videoad/adnw_zunta.pl";  // answers "30"

// Counts log entries that match both host and path. The host is the server's own label, such as
// "android" or "androidTls", not the host part of a URL; the TLS tests need it because the same
// path is asked for on both.
int requestsTo(const adserver::LocalAdServer& s, std::string_view host, std::string_view path) {
    int n = 0;
    for (const auto& r : s.requests())
        if (r.host == host && r.path == path) ++n;
    return n;
}

// A link reply ended by a newline: "text" follows it once and names the file after the linked
// URL; "textnoredirect" hands it back as it came.
TEST_F(QVWebTest, LinkReplyFollowedOnceForTextOnly) {
    serverConfig(
        R"({"replies": {"/android/ad/pread/redirect.pl": {"body": "{base}/android/ad/videoad/adnw_zunta.pl\n"}}})");
    const std::string url = AdServer::androidUrl(kLinking);
    const std::string link = AdServer::hosts().android + std::string(kLinked) + "\n";

    eng::Ref<QVWeb> text = QVWeb::Instance();
    text->retrieveText(url, appForm(), 5.f, 5.f);
    waitFor(text);
    EXPECT_FALSE(text->error.has_value()) << *text->error;
    EXPECT_EQ(text->textResult, "30");
    EXPECT_EQ(text->filename, "adnw_zunta.pl");
    EXPECT_EQ(text->requestedUrl, url);
    ASSERT_EQ(requestsTo(*server_, "android", kLinked), 1);
    for (const auto& r : server_->requests())
        if (r.path == kLinked) {
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.form, appForm().fields) << "the linked page gets the same form";
        }

    server_->clearRequests();
    eng::Ref<QVWeb> raw = QVWeb::Instance();
    raw->retrieveText(url, appForm(), true, 5.f, 5.f);
    waitFor(raw);
    EXPECT_FALSE(raw->error.has_value());
    EXPECT_EQ(raw->textResult, link);
    EXPECT_EQ(raw->filename, "redirect.pl");
    EXPECT_EQ(requestsTo(*server_, "android", kLinked), 0);
}

TEST_F(QVWebTest, SecondLinkIsNotFollowed) {
    // A chain of two links: pread/redirect.pl names appspot/redirect.pl, which names
    // adnw_zunta.pl. The first hop is taken and the second link comes back as the text, so the
    // last script gets no request.
    serverConfig(R"({"replies": {
        "/android/ad/pread/redirect.pl": {"body": "{base}/android/ad/appspot/redirect.pl\n"},
        "/android/ad/appspot/redirect.pl": {"body": "{base}/android/ad/videoad/adnw_zunta.pl"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
    waitFor(web);
    EXPECT_EQ(web->textResult, AdServer::androidUrl(kLinked));
    EXPECT_EQ(requestsTo(*server_, "android", kLinked), 0);
}

TEST_F(QVWebTest, StorePageReplyIsText) {
    AdServer::hosts().windowsPhoneStorePrefix = "https://www.windowsphone.com/s?appid=";
    serverConfig(
        R"({"replies": {"/android/ad/pread/redirect.pl": {"body": "https://www.windowsphone.com/s?appid=1234\n"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
    waitFor(web);
    EXPECT_FALSE(web->error.has_value());
    EXPECT_EQ(web->textResult, "https://www.windowsphone.com/s?appid=1234\n");
    EXPECT_EQ(server_->requests().size(), 1u);
}

// One failing reply and the exact error it must give. The name becomes the suffix of the generated
// test's name.
struct FailureCase {
    const char* name;
    std::string path;
    std::string reply;  // the configured reply of `path`; empty: none
    std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class QVWebFailure : public QVWebTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(QVWebFailure, FailsWithTheRequestsErrorText) {
    const FailureCase& c = GetParam();
    // Wraps the case's reply object in a full configuration: for EmptyBody this gives {"replies":
    // {"/android/ad/videoad/adnw_zunta.pl": {"body": ""}}}. A case with no reply leaves the server
    // at its defaults.
    if (!c.reply.empty()) serverConfig(R"({"replies": {")" + c.path + R"(": )" + c.reply + "}}");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(c.path), appForm(), 5.f, 5.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(*web->error, c.error);
    // A failed retrieval leaves no partial result: the text and the file name are empty even where
    // the server sent a body, and the failure is counted once.
    EXPECT_EQ(web->textResult, "");
    EXPECT_EQ(web->filename, "");
    EXPECT_EQ(web->counter, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, QVWebFailure,
    ::testing::Values(FailureCase{"NotFoundBody", "/android/ad/videoad/adnw_zunta.pl",
                                  R"({"fault": "notFound"})", "QVWEB ERROR loading page: "},
                      FailureCase{"NotFoundInsideText", "/android/ad/videoad/adnw_zunta.pl",
                                  R"({"body": "list: Not Found here"})",
                                  "QVWEB ERROR loading page: "},
                      FailureCase{"OneCharacter", "/android/ad/videoad/adnw_zunta.pl",
                                  R"({"body": "12345", "fault": "oneChar"})",
                                  "QVWEB ERROR loading page: "},
                      FailureCase{"EmptyBody", "/android/ad/videoad/adnw_zunta.pl",
                                  R"({"body": ""})", "QVWEB ERROR loading page: "},
                      FailureCase{"UnknownScript", "/android/ad/nothing_here.pl", "",
                                  "QVWEB ERROR loading page: 404 Not Found"},
                      FailureCase{"ServerError", "/android/ad/videoad/adnw_zunta.pl",
                                  R"({"fault": "status", "status": 503})",
                                  "QVWEB ERROR loading page: 503 Service Unavailable"}),
    [](const auto& info) { return info.param.name; });

// The lower bound for a usable text: the cases above fail with zero or one character, and two are
// enough.
TEST_F(QVWebTest, TwoCharacterReplySucceeds) {
    serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"body": "12"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    waitFor(web);
    EXPECT_FALSE(web->error.has_value());
    EXPECT_EQ(web->textResult, "12");
}

// The first limit, with 0 read as 7 s; the request is given up at the limit, not before.
class QVWebTimeout : public QVWebTest,
                     public ::testing::WithParamInterface<std::pair<float, double>> {};

TEST_P(QVWebTimeout, GivesUpAtTheFirstLimit) {
    auto [timeout1, expected] = GetParam();
    serverConfig(
        R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "noAnswer", "holdMs": 20000}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    const double start = eng::Time::realtimeSinceStartup();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), timeout1, 1.f);
    waitFor(web);
    const double elapsed = eng::Time::realtimeSinceStartup() - start;
    EXPECT_GE(elapsed, expected);
    EXPECT_LT(elapsed, expected + 0.1);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(*web->error, "QVWEB ERROR loading page: ");
}

INSTANTIATE_TEST_SUITE_P(Limits, QVWebTimeout,
                         ::testing::Values(std::pair{0.f, 7.0}, std::pair{2.f, 2.0},
                                           std::pair{9.f, 9.0}),
                         [](const auto& info) {
                             return "Timeout" + std::to_string(static_cast<int>(info.param.first)) +
                                    "s";
                         });

TEST_F(QVWebTest, FollowedLinkWithSecondLimitZeroFails) {
    serverConfig(
        R"({"replies": {"/android/ad/pread/redirect.pl": {"body": "{base}/android/ad/videoad/adnw_zunta.pl"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 0.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(*web->error, "QVWEB ERROR loading page: ");
}

// A TLS failure switches to the TLS host for the rest of the run, with one retry on the same
// instance; the caller only sees the retry's outcome.
TEST_F(QVWebTest, TlsFailureSwitchesToTheTlsHost) {
    // The fault is set for the host, so every path on "android" fails its handshake while
    // "androidTls" keeps its normal replies.
    serverConfig(R"({"hosts": {"android": {"fault": "tls"}}})");
    const std::string tlsUrl = AdServer::hosts().androidTls + std::string(kLinked);
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    waitFor(web);
    EXPECT_FALSE(web->error.has_value()) << *web->error;
    EXPECT_EQ(web->textResult, "30");
    EXPECT_TRUE(QVWeb::isOldSSL.get());
    // requestedUrl shows the swapped URL, not the one the caller passed.
    EXPECT_EQ(web->requestedUrl, tlsUrl);
    // The first attempt did fail, but the successful retry sets the count back to 0, so a switch
    // of hosts brings the instance no closer to being marked offline.
    EXPECT_EQ(web->counter, 0);
    EXPECT_EQ(requestsTo(*server_, "androidTls", kLinked), 1);

    // A new instance, given the old URL, goes straight to the TLS host because isOldSSL is shared.
    // The count rises from 1 to 2, one request for each instance, and this one has no form and
    // asks for bytes.
    eng::Ref<QVWeb> later = QVWeb::Instance();
    later->retrieveBinary(AdServer::androidUrl(kLinked), std::nullopt, 5.f, 5.f);
    waitFor(later);
    EXPECT_EQ(later->requestedUrl, tlsUrl);
    EXPECT_EQ(later->bytesResult, (std::vector<uint8_t>{'3', '0'}));
    EXPECT_EQ(requestsTo(*server_, "androidTls", kLinked), 2);
    // A failed handshake leaves no entry in the log, so an "android" entry here would mean that a
    // request got through on the old host.
    for (const auto& r : server_->requests()) EXPECT_NE(r.host, "android");
}

TEST_F(QVWebTest, SecondTlsFailureIsNotRetriedAndMarksOffline) {
    // Both hosts fail, so the one retry fails as well and the caller gets the second error.
    serverConfig(R"({"hosts": {"android": {"fault": "tls"}, "androidTls": {"fault": "tls"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_THAT(*web->error, StartsWith("QVWEB ERROR loading page: SSLException"));
    // One for the first attempt and one for the retry on the TLS host.
    EXPECT_EQ(web->counter, 2);
    // A third attempt would start in a later frame, so the test lets 30 pass before it checks that
    // status is still set and the count still 2.
    for (int i = 0; i < 30; ++i) frames(1);
    EXPECT_TRUE(web->status) << "no third attempt was started";
    EXPECT_EQ(web->counter, 2);
    EXPECT_GT(QVNetwork::QVNetworkTime.get(), 0.f) << "the retry is the instance's second failure";
}

// Status answers never mark the network offline; time-outs and transport errors do, on the
// second failure of one instance.
struct OfflineCase {
    const char* name;
    std::string reply;
    bool marksOffline;
};

void PrintTo(const OfflineCase& c, std::ostream* os) {
    *os << c.name;
}

class QVWebOfflineMarking : public QVWebTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(QVWebOfflineMarking, OnlyNetworkFailuresCount) {
    const OfflineCase& c = GetParam();
    serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": )" + c.reply + "}}");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    const std::string url = AdServer::androidUrl(kLinked);

    // Both retrievals use the same instance because the count is kept per instance. The 1 s limits
    // keep the time-out case short.
    web->retrieveText(url, appForm(), 1.f, 1.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(QVNetwork::QVNetworkTime.get(), 0.f) << "one failure is not enough";

    web->retrieveText(url, appForm(), 1.f, 1.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(web->counter, 2);
    const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
    if (c.marksOffline)
        EXPECT_NEAR(QVNetwork::QVNetworkTime.get(), now + 30, 0.1);
    else
        EXPECT_EQ(QVNetwork::QVNetworkTime.get(), 0.f);
}

// What counts is whether an HTTP answer arrived. A 503, a redirect without a target and a "not
// found" body are failures of the retrieval but prove that the server was reached; silence and a
// dropped connection do not.
INSTANTIATE_TEST_SUITE_P(
    Failures, QVWebOfflineMarking,
    ::testing::Values(OfflineCase{"Status503", R"({"fault": "status", "status": 503})", false},
                      OfflineCase{"Status404", R"({"fault": "status", "status": 404})", false},
                      OfflineCase{"Status429", R"({"fault": "status", "status": 429})", false},
                      OfflineCase{"Status410", R"({"fault": "status", "status": 410})", false},
                      OfflineCase{"Status302", R"({"status": 302})", false},
                      OfflineCase{"NotFoundBody", R"({"fault": "notFound"})", false},
                      OfflineCase{"TimeOut", R"({"fault": "noAnswer", "holdMs": 20000})", true},
                      OfflineCase{"Dropped", R"({"fault": "drop"})", true}),
    [](const auto& info) { return info.param.name; });

// The count runs 1, 0, 1 over failure, success, failure. Without the reset the last failure would
// be the second one and would set QVNetworkTime.
TEST_F(QVWebTest, SuccessResetsTheFailureCount) {
    serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "drop"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    const std::string url = AdServer::androidUrl(kLinked);
    web->retrieveText(url, appForm(), 1.f, 1.f);
    waitFor(web);
    // An empty configuration removes the drop fault, so the script gives its normal answer again.
    serverConfig("{}");
    web->retrieveText(url, appForm(), 1.f, 1.f);
    waitFor(web);
    EXPECT_FALSE(web->error.has_value());
    serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "drop"}}})");
    web->retrieveText(url, appForm(), 1.f, 1.f);
    waitFor(web);
    EXPECT_EQ(web->counter, 1);
    EXPECT_EQ(QVNetwork::QVNetworkTime.get(), 0.f);
}

TEST_F(QVWebTest, OfflineMakesNoRequest) {
    eng::Reachability::force(eng::NetworkReachability::NotReachable);
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    // No frame has run since the call, so the failure must be set inside retrieveText itself; a
    // caller may find status already true when it returns.
    EXPECT_TRUE(web->status) << "answered at once";
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(*web->error, "QVWEB ERROR loading page (no network)!");
    EXPECT_EQ(web->textResult, "");
    // Gives a request started by mistake the time to reach the server before the log is checked.
    frames(20);
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(QVWebTest, ImageAndBinaryKinds) {
    eng::Ref<QVWeb> image = QVWeb::Instance();
    // The script answers with a link, so the image is decoded from the linked picture. Only
    // imageResult is filled; the raw bytes are not kept for this kind.
    image->retrieveImage(AdServer::androidUrl(AdScript::houseAds), appForm(), 5.f, 5.f);
    waitFor(image);
    ASSERT_FALSE(image->error.has_value()) << *image->error;
    ASSERT_NE(image->imageResult, nullptr);
    EXPECT_GT(image->imageResult->width(), 0);
    EXPECT_TRUE(image->bytesResult.empty());

    // The house-ads script answers with a link to the picture; "binary" follows it too.
    eng::Ref<QVWeb> binary = QVWeb::Instance();
    binary->retrieveBinary(AdServer::androidUrl(AdScript::houseAds), appForm(), 5.f, 5.f);
    waitFor(binary);
    ASSERT_FALSE(binary->error.has_value());
    // The size is asserted first because the next line indexes the vector; more than 8 also means
    // there is data beyond the PNG signature.
    ASSERT_GT(binary->bytesResult.size(), 8u);
    EXPECT_EQ(binary->bytesResult[1], 'P');  // PNG signature
    EXPECT_THAT(binary->filename, ::testing::EndsWith(".png"));
    EXPECT_EQ(binary->textResult, "");
}

// Writes two lowercase digits per byte, high half first, for the server's "bodyHex" setting: 0xE0
// becomes "e0".
std::string hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
    return out;
}

// Replies that are not pictures, or pictures past the budget, fail the "image" kind with the
// decoder's reason; nothing is decoded for them.
TEST_F(QVWebTest, UnusablePictureIsAFailure) {
    const std::vector<uint8_t> png = eng::Texture(8, 8, eng::Color::white()).encodeToPNG();
    const std::vector<uint8_t> tga{0,    0,    2,    0,    0,  0, 0, 0, 0, 0, 0, 0,
                                   0xFF, 0xFF, 0xE0, 0x08, 32, 8, 1, 2, 3, 4, 5, 6};
    const std::pair<std::string, std::string> cases[] = {
        {R"("body": "not a picture")", "not a PNG or JPEG picture"},
        {R"("bodyHex": ")" + hex(tga) + "\"", "not a PNG or JPEG picture"},
        {R"("bodyHex": ")" + hex(eng::test::pngWithSize(png, 16000, 16000)) + "\"",
         "picture of 16000 x 16000 pixels is over the limit of 4096 x 4096"},
    };
    for (const auto& [reply, reason] : cases) {
        serverConfig(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {)" + reply + "}}}");
        eng::Ref<QVWeb> web = QVWeb::Instance();
        web->retrieveImage(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
        waitFor(web);
        ASSERT_TRUE(web->error.has_value()) << reason;
        EXPECT_EQ(*web->error,
                  "QVWEB ERROR loading page: the reply is not a usable picture (" + reason + ")");
        EXPECT_EQ(web->imageResult, nullptr);
        EXPECT_EQ(web->filename, "");
        EXPECT_EQ(web->counter, 1);
    }
}

// The name of the answer comes from the URL that finally answered after HTTP redirects.
TEST_F(QVWebTest, FilenameFromTheUrlThatAnswered) {
    serverConfig(R"({"replies": {"/android/ad/pread/redirect.pl": {"status": 302,
        "location": "{base}/android/ad/videoad/adnw_zunta.pl"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveBinary(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
    waitFor(web);
    ASSERT_FALSE(web->error.has_value()) << *web->error;
    // The two names differ on purpose: filename follows the redirect to the script that answered,
    // while requestedUrl stays at the URL that was asked for.
    EXPECT_EQ(web->filename, "adnw_zunta.pl");
    EXPECT_EQ(web->requestedUrl, AdServer::androidUrl(kLinking));
}

// After the TLS switch, the Android host is swapped in every URL the retrieval visits: a link
// reply and an HTTP redirect hop that name it go to the TLS host.
TEST_F(QVWebTest, TlsSwitchCoversFollowedLinksAndRedirectHops) {
    // Puts the run in the state after a TLS failure without having to cause one; it must be set
    // before the retrieval starts.
    QVWeb::isOldSSL = true;
    const std::string androidLinked = AdServer::hosts().android + std::string(kLinked);
    // The same target reached in two ways, as a link in the body and as an HTTP location. Both
    // spell out the Android host, so the swap has to happen again at the hop and not just on the
    // first URL.
    const std::string replies[] = {
        R"({"body": ")" + androidLinked + R"(\n"})",
        R"({"status": 302, "location": ")" + androidLinked + R"("})",
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        // The log is emptied for each reply, since the counts of 1 and 0 below are per retrieval.
        server_->clearRequests();
        serverConfig(R"({"replies": {"/android/ad/pread/redirect.pl": )" + reply + "}}");
        eng::Ref<QVWeb> web = QVWeb::Instance();
        web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
        waitFor(web);
        ASSERT_FALSE(web->error.has_value()) << *web->error;
        EXPECT_EQ(web->textResult, "30");
        EXPECT_EQ(requestsTo(*server_, "androidTls", kLinked), 1);
        EXPECT_EQ(requestsTo(*server_, "android", kLinked), 0);
    }
}

// A link reply is followed whatever line end or trailing blanks the server's script wrote.
TEST_F(QVWebTest, LinkReplyTrailingLineEndsAndBlanksAreTrimmed) {
    for (const char* end : {"\\r\\n", "\\n", " \\t\\r\\n", "\\t"}) {
        SCOPED_TRACE(end);
        serverConfig(
            R"({"replies": {"/android/ad/pread/redirect.pl": {"body": "{base}/android/ad/videoad/adnw_zunta.pl)" +
            std::string(end) + R"("}}})");
        eng::Ref<QVWeb> web = QVWeb::Instance();
        web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
        waitFor(web);
        ASSERT_FALSE(web->error.has_value()) << *web->error;
        EXPECT_EQ(web->textResult, "30");
        EXPECT_EQ(web->filename, "adnw_zunta.pl");
    }
}

TEST(ReplyText, TrimReplyEndDropsOnlyTrailingLineEndsAndBlanks) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://a/b\r\n", "https://a/b"},
        {"x \t\r\n\n", "x"},
        {" x", " x"},
        {"a\nb\n", "a\nb"},
        {"\r\n", ""},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(trimReplyEnd(in), out) << in;
}

// A new retrieve stops the one that runs: the first neither sets results later nor counts its
// abort as a failure.
TEST_F(QVWebTest, NewRetrieveStopsTheRunningOne) {
    serverConfig(
        R"({"replies": {"/android/ad/pread/redirect.pl": {"delayMs": 300, "body": "first reply"},
        "/android/ad/videoad/adnw_zunta.pl": {"body": "second reply"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinking), appForm(), 5.f, 5.f);
    frames(2);
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    waitFor(web);
    ASSERT_FALSE(web->error.has_value()) << *web->error;
    EXPECT_EQ(web->textResult, "second reply");
    for (int i = 0; i < 60; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(web->textResult, "second reply");
    EXPECT_FALSE(web->error.has_value());
    EXPECT_EQ(web->counter, 0);
    EXPECT_EQ(web->filename, "adnw_zunta.pl");
}

// A 3xx that is the last answer is a failure with its status text, and a status answer.
TEST_F(QVWebTest, FinalRedirectStatusIsAFailure) {
    serverConfig(
        R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"status": 302, "body": "moved"}}})");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kLinked), appForm(), 5.f, 5.f);
    waitFor(web);
    ASSERT_TRUE(web->error.has_value());
    EXPECT_EQ(*web->error, "QVWEB ERROR loading page: 302 Found");
    EXPECT_EQ(web->textResult, "");
}

TEST_F(QVWebTest, DestroyInstanceRemovesTheObject) {
    eng::Ref<QVWeb> web = QVWeb::Instance();
    EXPECT_EQ(web->gameObject().name(), "QVWebInstance");
    // Instance() makes a new object on each call rather than sharing one, so destroying the first
    // must leave this one alive.
    eng::Ref<QVWeb> other = QVWeb::Instance();
    EXPECT_NE(web.get(), other.get());
    web->retrieveText(AdServer::androidUrl(kLinked), std::nullopt, 5.f, 5.f);
    // Destroys the object while its retrieval is running. The frame after it lets the removal take
    // effect, after which the reference tests false.
    web->destroyInstance();
    frames(1);
    EXPECT_FALSE(web);
    EXPECT_TRUE(other);
}

}  // namespace
}  // namespace qv::test
