/*
 * Runs a LocalAdServer inside the test process and checks what a client gets from it over real
 * connections: reply texts, pictures, faults, control routes and the request log. The base fixture
 * starts a server on a state folder of its own for each test, and derived fixtures change the
 * options just before that start. Tests send requests through post() and get(), then compare the
 * outcome with a regular expression, an exact text or the records from requests(). A configuration
 * applies to the running server as a whole until the next accepted one replaces it, so the order
 * of configure() calls and requests matters.
 */
#include "tools/adserver/local_ad_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "support/http_request.h"

namespace {

using adserver::Host;
using qv::test::Form;
using qv::test::HttpResult;
using qv::test::Request;
using qv::test::send;

// An ordered list of pairs, not a map, so repeats and order survive. withFields() puts these in
// front, which lets a test find its own last field with form.back().
const Form kAppQuery{{"own_apps", ""},
                     {"app_ver", "1.0"},
                     {"app_name", "test"},
                     {"app_id", "com.quor.preadplugintest"}};

// Appends to a copy and merges nothing: a name given twice stays twice. With the four fields of
// kAppQuery and four more, the form has eight entries.
Form withFields(Form fields) {
    Form form = kAppQuery;
    form.insert(form.end(), fields.begin(), fields.end());
    return form;
}

class AdServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Together with the process id this gives each test its own folder, both within one run
        // and when several test processes share the temporary directory.
        static std::atomic<int> counter{0};
        stateDir_ =
            std::filesystem::path(::testing::TempDir()) /
            ("adserver_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        adserver::Options options;
        options.stateDir = stateDir_.string();
        options.tls = useTls();
        // Called after the defaults are set, so a derived fixture can override them, and before
        // the start, so it can still lay out the files the server looks for when it starts.
        beforeStart(options);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the folder is removed even when the server did not start.
        ASSERT_TRUE(server_.start(options)) << server_.lastError();
    }
    virtual void beforeStart(adserver::Options&) {}
    void TearDown() override {
        // Stops before the folder goes, since the server keeps its log there. Some tests have
        // stopped the server themselves by now, so a second stop() has to be harmless.
        server_.stop();
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(stateDir_, ec);
    }
    // SetUp asks this rather than the constructor, where a virtual call would not yet reach the
    // derived class's override.
    virtual bool useTls() const { return true; }

    // The script may carry its own query after a question mark. Address and CA file are asked of
    // the server on every call, so post() keeps working after a test restarts it.
    HttpResult post(Host host, const std::string& script, const Form& form,
                    long timeoutMs = 10000) {
        return send({server_.baseUrl(host) + script, form, server_.caFile(), timeoutMs});
    }
    // Takes a whole address, normally one that an earlier reply named, so following it also proves
    // that the address works.
    HttpResult get(const std::string& url) { return send({url, std::nullopt, server_.caFile()}); }
    // ASSERT_TRUE returns from this helper only: after a refused configuration the test is marked
    // failed but goes on with its next line.
    void configure(const std::string& json) {
        std::string error;
        ASSERT_TRUE(server_.applyConfig(json, &error)) << error;
    }

    std::filesystem::path stateDir_;
    adserver::LocalAdServer server_;
};

TEST_F(AdServerTest, FormFieldsArriveInOrderWithRepeatsAndAreLogged) {
    // The note value holds a space, characters with a meaning in URL-encoded forms and a non-ASCII
    // sign, so equality below shows that encoding and decoding lose nothing. The repeated pl shows
    // that equal fields are not folded.
    const Form form =
        withFields({{"r_adtype", "p"}, {"pl", "y"}, {"note", "a b&c=d/§"}, {"pl", "y"}});
    const HttpResult r = post(Host::Android, "/android/ad/pread/pread.pl", form);
    ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);

    const auto records = server_.requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].host, "android");
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_EQ(records[0].path, "/android/ad/pread/pread.pl");
    EXPECT_EQ(records[0].form, form);

    // The log file holds one JSON object per line, so the first line alone must parse and must be
    // this request.
    std::ifstream log(server_.logFile());
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["path"], "/android/ad/pread/pread.pl");
    ASSERT_EQ(j["form"].size(), form.size());
    // The log writes a form as an array of [name, value] pairs. A JSON object could keep neither
    // the order nor the second pl.
    for (size_t i = 0; i < form.size(); ++i) {
        EXPECT_EQ(j["form"][i][0], form[i].first);
        EXPECT_EQ(j["form"][i][1], form[i].second);
    }
}

// The record splits the address at the question mark and drops the mark itself. The form has a
// field of the same name, so this also shows that query and form are kept apart.
TEST_F(AdServerTest, QueryAfterScriptIsRecorded) {
    const HttpResult r =
        post(Host::WindowsPhone, "/android/ad/quit/more_apps.pl?appquitmenu",
             withFields({{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}}));
    ASSERT_EQ(r.code, CURLE_OK);
    const auto records = server_.requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].host, "windowsPhone");
    EXPECT_EQ(records[0].path, "/android/ad/quit/more_apps.pl");
    EXPECT_EQ(records[0].query, "appquitmenu");
}

struct ScriptCase {
    Host host;
    std::string script;
    Form fields;
    std::string grammar;  // regular expression the whole reply matches
};

// Accepts any port, because the port is known only once the server runs; the loop in
// EveryScriptAnswersInItsGrammar then compares it with the host's real address. It must stay above
// kInterstitial, which is built from it during initialization in file order.
const std::string kUrl = R"(https://127\.0\.0\.1:\d+)";
const std::string kStoreLink = R"(market://details/\?id=[a-z0-9.]+)";
// The class before .jpg has no underscore, so com.a.b.jpg matches and com.a.b_landscape.jpg does
// not. That keeps a portrait request from passing with a landscape address.
const std::string kPreAdPortrait = R"(/ad/pread/img/com\.[a-z0-9.]+\.jpg)";  // no "_landscape"
const std::string kPreAdLandscape = R"(/ad/pread/img/com\.[a-z0-9.]+_landscape\.jpg)";
// Five fields parted by four § signs: the first must have text, the second and fourth may be
// empty, the third and fifth are picture addresses. NamedPicturesAreServedAsPngOfTheRightShape
// reads the same fields as indexes 2 and 4.
const std::string kInterstitial =
    R"([^§]+§[^§]*§)" + kUrl + R"([^§]+\.jpg§[^§]*§)" + kUrl + R"([^§]+_landscape\.jpg)";
// A number, then at least one name, all parted by commas. The number has two digits without a
// zero, or three and more: 45,com.a and 100,com.a match, while 9,com.a, 20,com.a and a bare 45 do
// not.
const std::string kSpotList = R"(([1-9][1-9]|[1-9][0-9]{2,}),([^,]+,)*[^,]+)";

// Each row is one request and the pattern its default reply must match. Rows with the same script
// and another r_adtype, query or host show which part of the request the answer depends on.
TEST_F(AdServerTest, EveryScriptAnswersInItsGrammar) {
    const std::vector<ScriptCase> cases{
        {Host::Android,
         "/android/ad/pread/pread.pl",
         {{"r_adtype", "p"}, {"pl", "y"}},
         kUrl + "/android" + kPreAdPortrait},
        {Host::Android,
         "/android/ad/pread/pread.pl",
         {{"r_adtype", "l"}, {"pl", "y"}},
         kUrl + "/android" + kPreAdLandscape},
        {Host::Android,
         "/android/ad/postad/postad.pl",
         {{"r_adtype", "p"}, {"pl", "y"}},
         kUrl + "/android" + kPreAdPortrait},
        {Host::AndroidTls,
         "/android/ad/postad/postad.pl",
         {{"r_adtype", "l"}},
         kUrl + "/android" + kPreAdLandscape},
        {Host::Android,
         "/android/ad/pread/redirect.pl?com.quorvel.unicornpets.jpg",
         {{"pl", "y"}, {"redirect_cache_id", ""}},
         R"(market://details/\?id=com\.quorvel\.unicornpets)"},
        {Host::Android,
         "/android/ad/appspot/redirect.pl?com.quorvel.pirateships.png",
         {{"pl", "y"}, {"redirect_id", "com.quorvel.pirateships.png"}},
         R"(market://details/\?id=com\.quorvel\.pirateships)"},
        {Host::Android,
         "/android/ad/shopspot/redirect.pl?shop_com.quorvel.dinoeggs.png",
         {{"pl", "y"}, {"redirect_id", "shop_com.quorvel.dinoeggs.png"}},
         R"(market://details/\?id=com\.quorvel\.dinoeggs)"},
        {Host::Android,
         "/android/ad/interstitial/interstitial_redirect_zunta.pl?com.quorvel.dinoeggs",
         {{"pl", "y"}, {"quorveladid", "com.quorvel.dinoeggs"}},
         kStoreLink},
        {Host::WindowsPhone,
         "/android/ad/quit/more_apps.pl?appquitmenu",
         {{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}},
         kStoreLink},
        {Host::Android,
         "/android/ad/quit/more_apps.pl?socialnetworks",
         {{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}},
         kStoreLink},
        {Host::Android,
         "/android/ad/videoad/videoad_zunta_android.pl",
         {{"getPrioList", "y"}},
         R"(((admobinterstitial|admobincentive|adxinterstitial[1-3]?|vungle|windowsinterstitial|quorvelinterstitial),)*)"
         R"((admobinterstitial|admobincentive|adxinterstitial[1-3]?|vungle|windowsinterstitial|quorvelinterstitial))"},
        {Host::Android,
         "/android/ad/videoad/adnw_zunta.pl",
         {{"ad_network", "admob"}, {"ad_id", ""}},
         R"([1-9][0-9]+)"},
        {Host::Android,
         "/android/ad/interstitial/interstitial_zunta.pl",
         {{"pl", "y"}},
         kInterstitial},
        {Host::Android,
         "/android/ad/houseads/houseads.pl",
         {{"pl", "y"}},
         kUrl + R"(/android/ad/houseads/img/[^/]+\.png)"},
        {Host::Android, "/android/ad/pread/age_gate.pl", {{"y", "2012"}}, R"([^\n]{2,})"},
        {Host::Android,
         "/android/ad/appspot/appspot_list.pl",
         {{"pl", "y"}, {"version", "2"}},
         kSpotList},
        {Host::Android,
         "/android/ad/shopspot/shopspot_list.pl",
         {{"pl", "y"}, {"version", "2"}},
         kSpotList},
        {Host::Android,
         "/android/ad/feedback/rating.pl?",
         {{"feedback", "nice"}, {"stars", "5"}},
         R"([^\n]{2,})"},
        {Host::IOS,
         "/games/ad/pread/pread_zunta.pl",
         {{"r_adtype", "p"}},
         kUrl + "/games" + kPreAdPortrait},
        {Host::IOS,
         "/games/ad/pread/redirect.pl?com.quorvel.dinoeggs.jpg",
         {{"pl", "y"}},
         kStoreLink},
        {Host::IOS, "/games/ad/interstitial/interstitial.pl", {{"pl", "y"}}, kInterstitial},
        {Host::IOS,
         "/games/ad/interstitial/interstitial_redirect.pl?x",
         {{"quorveladid", "x"}},
         kStoreLink},
        {Host::WindowsPhone,
         "/games/wp/ad/pread/pread.pl",
         {{"r_adtype", "l"}},
         kUrl + "/games/wp" + kPreAdLandscape},
        {Host::WindowsPhone,
         "/games/wp/ad/postad/postad.pl",
         {{"r_adtype", "p"}},
         kUrl + "/games/wp" + kPreAdPortrait},
        {Host::WindowsPhone,
         "/games/wp/ad/pread/redirect.pl?com.quorvel.dinoeggs.jpg",
         {{"pl", "y"}},
         kStoreLink},
        {Host::WindowsPhone,
         "/games/wp/ad/interstitial/interstitial.pl",
         {{"pl", "y"}},
         kInterstitial},
        {Host::WindowsPhone,
         "/games/wp/ad/interstitial/interstitial_redirect.pl?x",
         {{"pl", "y"}},
         kStoreLink},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(std::string(adserver::hostName(c.host)) + " " + c.script);
        const HttpResult r = post(c.host, c.script, withFields(c.fields));
        ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
        EXPECT_EQ(r.status, 200);
        // regex_match needs the whole body to fit, so a stray line end or extra text after a good
        // reply fails the row.
        EXPECT_TRUE(std::regex_match(r.body, std::regex(c.grammar))) << r.body;
        // The loosest pattern, two or more characters on one line, would also accept the text Not
        // Found, so that text is ruled out separately.
        EXPECT_EQ(r.body.find("Not Found"), std::string::npos);
        // Addresses point back at the host that answered.
        if (r.body.rfind("https://", 0) == 0) {
            EXPECT_EQ(r.body.rfind(server_.baseUrl(c.host), 0), 0u) << r.body;
        }
    }
}

// The first three scripts answer on another host in the table above. Windows Phone does answer one
// /android/ script there, so the host's own set of scripts decides, not the start of the path. The
// last row is a picture that does not exist.
TEST_F(AdServerTest, ScriptsOfOtherHostsAreNotFound) {
    for (const auto& [host, script] : std::vector<std::pair<Host, std::string>>{
             {Host::Android, "/games/ad/pread/pread_zunta.pl"},
             {Host::IOS, "/android/ad/pread/pread.pl"},
             {Host::WindowsPhone, "/android/ad/videoad/videoad_zunta_android.pl"},
             {Host::Android, "/android/ad/appspot/com.quorvel.nosuchapp.png"}}) {
        SCOPED_TRACE(script);
        const HttpResult r = post(host, script, kAppQuery);
        ASSERT_EQ(r.code, CURLE_OK);
        EXPECT_EQ(r.status, 404);
        EXPECT_NE(r.body.find("Not Found"), std::string::npos);
    }
}

// Zero by zero stands for a body that is no readable picture. It fails the checks for a picture
// taller than wide or wider than tall, since 0 > 0 is false.
struct PictureSize {
    int width = 0, height = 0;
};

// Reads the size from the picture's header without decoding the pixels. stb recognises several
// formats, so a size alone does not prove that the bytes are PNG.
PictureSize pictureSize(const HttpResult& r) {
    PictureSize s;
    int comp = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(r.body.data()), int(r.body.size()),
                               &s.width, &s.height, &comp))
        return {};
    return s;
}

// n separators give n + 1 parts, empty ones included: "a,,b" becomes a, an empty part and b, and
// an empty text gives one empty part. The separator may be several bytes long, as § is in UTF-8,
// but must not be empty, or the search would not move on.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        parts.push_back(text.substr(start, at - start));
    // The text after the last separator; without this line a list would lose its final name.
    parts.push_back(text.substr(start));
    return parts;
}

// Follows the replies as a client would: ask a script, take the address or name it gives, fetch
// the picture and look at its real size.
TEST_F(AdServerTest, NamedPicturesAreServedAsPngOfTheRightShape) {
    for (const char* type : {"p", "l"}) {
        const HttpResult address =
            post(Host::Android, "/android/ad/pread/pread.pl", withFields({{"r_adtype", type}}));
        const HttpResult picture = send({address.body, kAppQuery, server_.caFile()});
        ASSERT_EQ(picture.code, CURLE_OK) << address.body;
        // A PNG file begins with the byte 0x89 and then the letters PNG, hence offset 1. The
        // address ends in .jpg, so its name does not tell the format.
        ASSERT_EQ(picture.body.substr(1, 3), "PNG");
        const PictureSize s = pictureSize(picture);
        // Compares two truth values, so one line serves both types: p demands a picture taller
        // than wide, l demands that it is not.
        EXPECT_EQ(std::string(type) == "p", s.height > s.width) << s.width << "x" << s.height;
        // The pre-ad's click-through band runs from the middle row to row 415: it exists only
        // on a portrait picture under 830 rows.
        if (std::string(type) == "p") {
            // The band starts at half the height and ends at 415. A picture of 828 rows has its
            // middle at 414, which leaves one row; at 830 the middle is 415 and nothing is left.
            EXPECT_LT(s.height, 830);
        }
    }

    const auto fields = split(
        post(Host::Android, "/android/ad/interstitial/interstitial_zunta.pl", kAppQuery).body, "§");
    // Fatal, because the next lines index up to 4 and a shorter reply would be read past its end.
    ASSERT_GE(fields.size(), 5u);
    const PictureSize portrait = pictureSize(get(fields[2])),
                      landscape = pictureSize(get(fields[4]));
    EXPECT_GT(portrait.height, portrait.width);
    EXPECT_GT(landscape.width, landscape.height);

    // The whole reply is the banner's address, so it goes to get() without splitting.
    const PictureSize banner =
        pictureSize(get(post(Host::Android, "/android/ad/houseads/houseads.pl", kAppQuery).body));
    EXPECT_EQ(banner.width, 320);
    EXPECT_EQ(banner.height, 50);

    for (const std::string spot : {"appspot", "shopspot"}) {
        const auto list = split(
            post(Host::Android, "/android/ad/" + spot + "/" + spot + "_list.pl", kAppQuery).body,
            ",");
        ASSERT_GE(list.size(), 2u);
        // Starts at 1 because the first entry is the list's number, not a name. The remaining
        // entries become picture names, such as /android/ad/appspot/<name>.png.
        for (size_t i = 1; i < list.size(); ++i) {
            SCOPED_TRACE(list[i]);
            const HttpResult icon =
                post(Host::Android, "/android/ad/" + spot + "/" + list[i] + ".png", kAppQuery);
            ASSERT_EQ(icon.code, CURLE_OK);
            const PictureSize s = pictureSize(icon);
            // Needed beside the equality below: an unreadable picture comes back as 0 by 0, and
            // that would pass as a square.
            EXPECT_GT(s.width, 0);
            EXPECT_EQ(s.width, s.height);
        }
    }
}

// A picture folder of the test's own: the server serves the files it found there at start, as
// they are on disk when asked for, and nothing from outside the folder.
class AdServerPictureFolderTest : public AdServerTest {
protected:
    // The server has not made the state folder yet, so create_directories builds it along with
    // pictures and appspot. The files must exist before the start, as the server looks for them
    // then.
    void beforeStart(adserver::Options& options) override {
        const std::filesystem::path folder = stateDir_ / "pictures";
        std::filesystem::create_directories(folder / "appspot");
        write(folder / "appspot" / "com.quorvel.dinoeggs.png", "icon bytes");
        write(folder / "appspot" / "goes_missing.png", "soon gone");
        // A real file just outside the picture folder. The link made next points at it from
        // inside, so a 404 for link_out.png comes from where the link leads and not from a missing
        // target.
        write(stateDir_ / "secret.png", "outside the folder");
        std::filesystem::create_symlink(stateDir_ / "secret.png",
                                        folder / "appspot" / "link_out.png");
        options.pictureFolder = folder.string();
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the server starts. Binary mode keeps them unchanged.
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(AdServerPictureFolderTest, ServesTheFolderFilesOnlyAndNotFoundForTheRest) {
    // Removed after the start, so the server found this file but can no longer read it when asked.
    std::filesystem::remove(stateDir_ / "pictures" / "appspot" / "goes_missing.png");
    struct Case {
        std::string path;
        long status;
        std::string body;
    };
    // The body "icon bytes" is no picture at all, so the first row also shows that the file is
    // passed on as it is, without being decoded.
    for (const Case& c : std::vector<Case>{
             {"/android/ad/appspot/com.quorvel.dinoeggs.png", 200, "icon bytes"},
             {"/android/ad/appspot/goes_missing.png", 404, "Not Found"},
             {"/android/ad/appspot/link_out.png", 404, "Not Found"},
             {"/android/ad/appspot/..%2Fsecret.png", 404, "Not Found"},
             {"/android/ad/appspot/com.quorvel.unicornpets.png", 404,
              "Not Found"},  // not drawn into this folder
         }) {
        SCOPED_TRACE(c.path);
        const HttpResult r = post(Host::Android, c.path, kAppQuery);
        ASSERT_EQ(r.code, CURLE_OK);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
    }
    // A file that vanished must cost one 404 and not the server.
    EXPECT_TRUE(server_.running());
}

// A server whose pictures were never generated still answers every script.
class AdServerWithoutPicturesTest : public AdServerTest {
protected:
    void beforeStart(adserver::Options& options) override {
        // A path that is not created. SetUp still asserts a successful start, so a missing picture
        // folder must not count as a start error.
        options.pictureFolder = (stateDir_ / "none").string();
    }
};

// The script names a picture without checking that it exists: the address is well formed, and only
// fetching it gives 404.
TEST_F(AdServerWithoutPicturesTest, ScriptsAnswerAndPicturesAreNotFound) {
    const HttpResult address =
        post(Host::Android, "/android/ad/pread/pread.pl", withFields({{"r_adtype", "p"}}));
    ASSERT_EQ(address.status, 200);
    ASSERT_EQ(address.body.rfind(server_.baseUrl(Host::Android), 0), 0u) << address.body;
    const HttpResult picture = get(address.body);
    ASSERT_EQ(picture.code, CURLE_OK);
    EXPECT_EQ(picture.status, 404);
}

TEST_F(AdServerTest, ConfiguredBodyReplacesDefaultAndNamesTheAnsweringHost) {
    // A key may be a bare script or a script with its query; the second kind changes that query
    // alone. In a body, {base} stands for the address of whichever host answers.
    configure(
        R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/com.quorvel.dinoeggs.jpg\n"},
                              "/android/ad/quit/more_apps.pl?socialnetworks": {"body": "https://example.org/more"}}})");
    // The entry names no host, so it holds for AndroidTls too, and {base} must become that host's
    // address. The line end in the configured body is kept as written.
    EXPECT_EQ(
        post(Host::AndroidTls, "/android/ad/pread/pread.pl", kAppQuery).body,
        server_.baseUrl(Host::AndroidTls) + "/android/ad/pread/img/com.quorvel.dinoeggs.jpg\n");
    EXPECT_EQ(post(Host::Android, "/android/ad/quit/more_apps.pl?socialnetworks", kAppQuery).body,
              "https://example.org/more");
    // The same script with the other query keeps its default.
    EXPECT_TRUE(std::regex_match(
        post(Host::Android, "/android/ad/quit/more_apps.pl?appquitmenu", kAppQuery).body,
        std::regex(kStoreLink)));
}

struct FaultCase {
    std::string name;
    std::string reply;  // JSON of the reply for the script
    // Set below the delay or hold for the timeout rows, such as 200 against a delay of 3000, and
    // far above it for the others, so the outcome does not hang on a slow machine.
    long timeoutMs;
    std::vector<CURLcode> codes;  // any of these
    long status;                  // when the transfer succeeds
    std::string body;             // when the transfer succeeds; "*" for the default reply
};

// Applies one fault after another to the same script and compares what curl reports. Each
// configure() replaces the whole configuration, so a row starts without the fault of the row
// before it.
TEST_F(AdServerTest, EachFaultGivesItsClientSideOutcome) {
    const std::string script = "/android/ad/videoad/videoad_zunta_android.pl";
    // Two rows are easy to misread. A notFound fault answers 200 with the text Not Found, unlike
    // an unknown script, which gives 404. A status fault without a number gives 500 and keeps the
    // default body.
    const std::vector<FaultCase> cases{
        {"status",
         R"({"fault": "status", "status": 503, "body": "busy"})",
         10000,
         {CURLE_OK},
         503,
         "busy"},
        {"status default", R"({"fault": "status"})", 10000, {CURLE_OK}, 500, "*"},
        {"not found", R"({"fault": "notFound"})", 10000, {CURLE_OK}, 200, "Not Found"},
        {"one char",
         R"({"fault": "oneChar", "body": "admobinterstitial"})",
         10000,
         {CURLE_OK},
         200,
         "a"},
        {"no answer", R"({"fault": "noAnswer"})", 300, {CURLE_OPERATION_TIMEDOUT}, 0, ""},
        {"delay past the client's limit",
         R"({"delayMs": 3000})",
         200,
         {CURLE_OPERATION_TIMEDOUT},
         0,
         ""},
        {"delay within the client's limit", R"({"delayMs": 200})", 10000, {CURLE_OK}, 200, "*"},
        {"drop", R"({"fault": "drop"})", 10000, {CURLE_GOT_NOTHING, CURLE_RECV_ERROR}, 0, ""},
        {"delayed drop",
         R"({"fault": "drop", "delayMs": 100})",
         10000,
         {CURLE_GOT_NOTHING, CURLE_RECV_ERROR},
         0,
         ""},
    };
    // Fetched before the first fault is set, as the value behind "*". The comparison relies on the
    // script giving the same default reply each time.
    const std::string defaultBody = post(Host::Android, script, kAppQuery).body;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the JSON around the row's reply; for the drop row it becomes {"replies":
        // {"<script>": {"fault": "drop"}}}.
        configure(R"({"replies": {")" + script + R"(": )" + c.reply + "}}");
        const HttpResult r = post(Host::Android, script, kAppQuery, c.timeoutMs);
        // A closed connection can show up as an empty answer or as a failed read, so a row lists
        // each code it accepts.
        const bool expectedCode =
            std::find(c.codes.begin(), c.codes.end(), r.code) != c.codes.end();
        EXPECT_TRUE(expectedCode) << r.code << " " << curl_easy_strerror(r.code);
        // After a failed transfer there is no reply to judge, so the status and body of such rows
        // are not compared.
        if (r.code != CURLE_OK) continue;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body == "*" ? defaultBody : c.body);
    }
    // Other scripts are untouched by a fault on one.
    EXPECT_EQ(post(Host::Android, "/android/ad/videoad/adnw_zunta.pl", kAppQuery).code, CURLE_OK);
}

TEST_F(AdServerTest, TlsFaultOnOneHostLeavesTheTlsHostWorking) {
    const std::string script = "/android/ad/videoad/adnw_zunta.pl";
    // Shows that the host works before the fault, so the failure below can only come from the
    // configuration.
    ASSERT_EQ(post(Host::Android, script, kAppQuery).code, CURLE_OK);
    configure(R"({"hosts": {"android": {"fault": "tls"}}})");
    const CURLcode failed = post(Host::Android, script, kAppQuery).code;
    // A broken handshake may fail at the certificate or earlier, and curl has a code for each;
    // both count as a TLS failure.
    EXPECT_TRUE(failed == CURLE_PEER_FAILED_VERIFICATION || failed == CURLE_SSL_CONNECT_ERROR)
        << failed;
    EXPECT_EQ(post(Host::AndroidTls, script, kAppQuery).code, CURLE_OK);
    // An empty object is a valid configuration. It replaces the earlier one, which takes the
    // host's fault away.
    configure("{}");
    EXPECT_EQ(post(Host::Android, script, kAppQuery).code, CURLE_OK);
}

TEST_F(AdServerTest, UntrustedCertificateFailsVerification) {
    const std::string url = server_.baseUrl(Host::Android) + "/android/ad/pread/pread.pl";
    EXPECT_EQ(send({url, kAppQuery, ""}).code, CURLE_PEER_FAILED_VERIFICATION);

    // A second server on another state folder has a CA file of its own, and that file must not
    // vouch for the first server. Its folder lies inside stateDir_, so TearDown removes it too.
    adserver::LocalAdServer other;
    adserver::Options options;
    options.stateDir = (stateDir_ / "other").string();
    ASSERT_TRUE(other.start(options)) << other.lastError();
    EXPECT_EQ(send({url, kAppQuery, other.caFile()}).code, CURLE_PEER_FAILED_VERIFICATION);
    // The same address with the right file succeeds, which shows that the two failures above came
    // from the CA file alone.
    EXPECT_EQ(send({url, kAppQuery, server_.caFile()}).code, CURLE_OK);
}

TEST_F(AdServerTest, BadConfigurationIsRejectedAndKeepsThePreviousOne) {
    configure(R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"body": "45"}}})");
    // In turn: no JSON, an unknown fault, a fault that is valid for a host but not for a reply, a
    // status given as text, an unknown host and an unknown top-level key.
    for (const std::string& bad : {
             std::string("not json"),
             std::string(R"({"replies": {"/x": {"fault": "explode"}}})"),
             std::string(R"({"replies": {"/x": {"fault": "tls"}}})"),
             std::string(R"({"replies": {"/x": {"status": "200"}}})"),
             std::string(R"({"hosts": {"mars": {"fault": "tls"}}})"),
             std::string(R"({"answers": {}})"),
         }) {
        SCOPED_TRACE(bad);
        std::string error;
        // Calls the server directly because configure() asserts success. A refusal must return
        // false and also fill in the error text.
        EXPECT_FALSE(server_.applyConfig(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    // Still the reply set at the top, after six refusals: a bad configuration is turned down whole
    // and does not even reset the old one.
    EXPECT_EQ(post(Host::Android, "/android/ad/videoad/adnw_zunta.pl", kAppQuery).body, "45");
}

TEST_F(AdServerTest, ControlEndpointChangesRepliesAndReportsTheLog) {
    const std::string control = server_.controlUrl();
    // The configuration travels as a raw body, not as form fields, which is why the form is left
    // out here.
    const HttpResult set =
        send({control + "/control/config", std::nullopt, "", 10000,
              R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"body": "600"}}})"});
    ASSERT_EQ(set.code, CURLE_OK);
    EXPECT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(post(Host::Android, "/android/ad/videoad/adnw_zunta.pl",
                   withFields({{"ad_network", "adx"}}))
                  .body,
              "600");

    const HttpResult bad =
        send({control + "/control/config", std::nullopt, "", 10000, R"({"replies": 3})"});
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(post(Host::Android, "/android/ad/videoad/adnw_zunta.pl", kAppQuery).body, "600");

    // Two entries for the two script requests: requests to the control address are not logged
    // themselves, or the two config calls would show up here.
    const auto log = nlohmann::json::parse(send({control + "/control/log"}).body);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["path"], "/android/ad/videoad/adnw_zunta.pl");
    EXPECT_EQ(log[0]["form"].back()[0], "ad_network");
    EXPECT_EQ(log[0]["form"].back()[1], "adx");

    EXPECT_EQ(send({control + "/control/clear", Form{}}).status, 200);
    // The route and requests() must both come back empty, since clearing over HTTP has to reach
    // the records that tests read directly.
    EXPECT_TRUE(nlohmann::json::parse(send({control + "/control/log"}).body).empty());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(AdServerTest, FillPolicyDefaultsToFillAndIsStored) {
    const std::string url = server_.controlUrl() + "/control/fill";
    const auto initial = nlohmann::json::parse(send({url}).body);
    EXPECT_EQ(initial["default"]["fill"], true);
    EXPECT_DOUBLE_EQ(initial["default"]["latencySeconds"].get<double>(), 0.5);

    const std::string policy =
        R"({"default":{"fill":true,"latencySeconds":0.5},"units":{"ca-app-pub-1/2":{"fill":false,"failureMessage":"No fill"}}})";
    EXPECT_EQ(send({url, std::nullopt, "", 10000, policy}).status, 200);
    // Compares parsed values, so key order and spacing in the answer do not matter.
    EXPECT_EQ(nlohmann::json::parse(send({url}).body), nlohmann::json::parse(policy));
    EXPECT_EQ(nlohmann::json::parse(server_.fillPolicy()), nlohmann::json::parse(policy));
    // Valid JSON, but an array: the policy has to be an object.
    EXPECT_EQ(send({url, std::nullopt, "", 10000, "[1,2]"}).status, 400);

    // A fill entry in the configuration replaces the stored policy whole. The default part is gone
    // afterwards and is not merged back in.
    configure(R"({"fill": {"units": {}}})");
    EXPECT_EQ(nlohmann::json::parse(send({url}).body), nlohmann::json::parse(R"({"units": {}})"));
}

TEST_F(AdServerTest, StopReleasesAHeldConnectionAndCanStartAgain) {
    configure(
        R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "noAnswer", "holdMs": 60000}}})");
    // Written by the client thread and read here only after join(), so it needs no lock.
    HttpResult held;
    std::thread client(
        [&] { held = post(Host::Android, "/android/ad/pread/pread.pl", kAppQuery, 60000); });
    // Waits up to 500 times 10 ms, five seconds, for the request to be recorded, which happens
    // while its answer is still held. Without the wait, stop() could run before the request
    // arrived and test nothing.
    for (int i = 0; i < 500 && server_.requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server_.requests().size(), 1u);
    // Must cut the held connection itself. Otherwise the join below would last until the 60000 ms
    // hold or the client's equal limit ran out.
    server_.stop();
    client.join();
    EXPECT_TRUE(held.code == CURLE_GOT_NOTHING || held.code == CURLE_RECV_ERROR)
        << curl_easy_strerror(held.code);
    EXPECT_FALSE(server_.running());

    adserver::Options options;
    options.stateDir = stateDir_.string();
    ASSERT_TRUE(server_.start(options)) << server_.lastError();
    const HttpResult r = post(Host::Android, "/android/ad/pread/pread.pl", kAppQuery);
    EXPECT_EQ(r.code, CURLE_OK);
    EXPECT_EQ(r.body.find("Not Found"), std::string::npos)
        << "the held fault must not survive a restart";
}

// Starting does not wait for the listeners' loops: a request at once is answered, and a server
// stopped at once (before its loops may have begun) still stops, time after time.
TEST_F(AdServerTest, AServerAnswersAndStopsRightAfterItStarts) {
    // Each round first stops the server of the round before, or the fixture's own in round 0. Even
    // rounds go straight on to the next stop and odd rounds ask for a reply first, so both cases
    // run ten times.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        server_.stop();
        adserver::Options options;
        options.stateDir = stateDir_.string();
        ASSERT_TRUE(server_.start(options)) << server_.lastError();
        if (round % 2) {
            const HttpResult r =
                post(Host::Android, "/android/ad/videoad/adnw_zunta.pl", kAppQuery);
            ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
            EXPECT_EQ(r.status, 200);
        }
    }
    server_.stop();
    EXPECT_FALSE(server_.running());
}

// Held connections (30, past the old fixed pool of 24 workers) never keep another request waiting.
TEST_F(AdServerTest, HeldConnectionsDoNotStarveOtherRequests) {
    configure(
        R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "noAnswer", "holdMs": 60000}}})");
    std::vector<std::thread> held;
    // The results are dropped: these clients exist only to occupy connections and end when the
    // server stops.
    for (int i = 0; i < 30; ++i)
        held.emplace_back(
            [&] { post(Host::Android, "/android/ad/pread/pread.pl", kAppQuery, 60000); });
    for (int i = 0; i < 1000 && server_.requests().size() < 30; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // All thirty must be held at the same time before the next request means anything.
    ASSERT_EQ(server_.requests().size(), 30u);
    // Three seconds against a hold of sixty: a request that had to queue behind the held ones
    // would time out here.
    const HttpResult other =
        post(Host::Android, "/android/ad/videoad/adnw_zunta.pl", kAppQuery, 3000);
    EXPECT_EQ(other.code, CURLE_OK) << curl_easy_strerror(other.code);
    EXPECT_EQ(other.status, 200);
    // Has to come before the joins, as it is what releases the thirty waiting clients.
    server_.stop();
    for (std::thread& t : held) t.join();
}

// The in-memory log is a ring of the latest requests; the log file keeps every one.
TEST_F(AdServerTest, RequestLogIsBoundedAndTheFileIsTheFullRecord) {
    // The limit is an option read at the start, so the fixture's server is replaced by one on the
    // same folder.
    server_.stop();
    adserver::Options options;
    options.stateDir = stateDir_.string();
    options.recordLimit = 5;
    ASSERT_TRUE(server_.start(options)) << server_.lastError();
    for (int i = 0; i < 8; ++i)
        post(Host::Android, "/android/ad/pread/pread.pl", withFields({{"n", std::to_string(i)}}));
    const auto kept = server_.requests();
    ASSERT_EQ(kept.size(), 5u);
    // Eight requests carry n from 0 to 7 and the limit is 5, so 0, 1 and 2 are pushed out: the
    // oldest kept is 8 - 5 = 3 and the newest is 7.
    EXPECT_EQ(kept.front().form.back().second, "3");
    EXPECT_EQ(kept.back().form.back().second, "7");
    std::ifstream file(stateDir_ / "requests.jsonl");
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    // The fixture's first server used the same file but got no requests, so only the eight sent
    // here are counted.
    EXPECT_EQ(lines, 8);
}

class AdServerPlainTest : public AdServerTest {
protected:
    bool useTls() const override { return false; }
};

TEST_F(AdServerPlainTest, PlainHttpServesTheSameScripts) {
    EXPECT_EQ(server_.baseUrl(Host::Android).rfind("http://127.0.0.1:", 0), 0u);
    // Without TLS there is no certificate to check, so post() and get() pass on an empty path.
    EXPECT_TRUE(server_.caFile().empty());
    const HttpResult r = post(Host::Android, "/android/ad/appspot/appspot_list.pl", kAppQuery);
    ASSERT_EQ(r.code, CURLE_OK);
    EXPECT_TRUE(std::regex_match(r.body, std::regex(kSpotList))) << r.body;
    // Addresses inside replies must follow the scheme in use. This form leaves out kAppQuery, so
    // the script also answers without the app's fields.
    EXPECT_EQ(send({server_.baseUrl(Host::Android) + "/android/ad/pread/pread.pl",
                    Form{{"r_adtype", "p"}}})
                  .body.rfind("http://127.0.0.1:", 0),
              0u);
}

}  // namespace
