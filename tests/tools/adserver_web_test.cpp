// The local ad server's web origin: a web build's files, every host's scripts under
// /hosts/<host>/ and the control routes, from one plain-HTTP address.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "support/http_request.h"
#include "tools/adserver/local_ad_server.h"
#include "tools/adserver/web_files.h"

namespace {

namespace fs = std::filesystem;

using Reply = qv::test::HttpResult;

// A null postBody sends no body. Otherwise the text is copied into the request, so the caller's
// string is needed only during the call.
Reply fetch(const std::string& url, const std::string* postBody = nullptr) {
    qv::test::Request r;
    r.url = url;
    r.anyEncoding = true;
    if (postBody) r.rawBody = *postBody;
    return qv::test::send(r);
}

class AdServerWebTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::path(::testing::TempDir()) / ("adserver_web_test_" + std::to_string(::getpid()) +
                                                 "_" + std::to_string(counter++));
        // The state folder becomes a neighbour of web, so the request log lies just outside the
        // served folder. The sub folder is there to show that files below the top level are not
        // served.
        fs::create_directories(dir_ / "web" / "sub");
        write(dir_ / "web" / "index.html", "<canvas></canvas>");
        // Long and uniform, so it shrinks well when compressed; the test still expects all 20000
        // letters back.
        write(dir_ / "web" / "game.js", std::string(20000, 'a'));
        write(dir_ / "web" / "sub" / "hidden.js", "below the folder");
        adserver::Options options;
        options.stateDir = (dir_ / "state").string();
        options.webFolder = (dir_ / "web").string();
        ASSERT_TRUE(server_.start(options)) << server_.lastError();
        // The address is read after the start, because the port in it is not known before.
        web_ = server_.webUrl();
    }
    void TearDown() override {
        server_.stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path dir_;
    adserver::LocalAdServer server_;
    std::string web_;
};

TEST_F(AdServerWebTest, ServesTheFolderFilesAndEachHostUnderItsPath) {
    ASSERT_EQ(web_.rfind("http://127.0.0.1:", 0), 0u) << web_;
    struct Case {
        std::string path;
        long status;
        std::string body;  // empty: any
    };
    // The path after /hosts/<host> is handled as on that host: /hosts/android/android/ad/... asks
    // android for /android/ad/... and the same script under ios gives 404. The encoded slashes in
    // ..%2Fstate%2Frequests.jsonl spell the way from web to the real log file, which must stay out
    // of reach.
    for (const Case& c : std::vector<Case>{
             {"/", 200, "<canvas></canvas>"},
             {"/game.js", 200, std::string(20000, 'a')},
             {"/sub/hidden.js", 404, "Not Found"},
             {"/sub", 404, "Not Found"},
             {"/..%2Fstate%2Frequests.jsonl", 404, "Not Found"},
             {"/hosts/android/android/ad/videoad/adnw_zunta.pl", 200, ""},
             {"/hosts/ios/games/ad/pread/redirect.pl", 200, ""},
             {"/hosts/ios/android/ad/videoad/adnw_zunta.pl", 404, "Not Found"},
             {"/hosts/elsewhere/android/ad/videoad/adnw_zunta.pl", 404, "Not Found"},
             {"/hosts/android", 404, "Not Found"},
         }) {
        SCOPED_TRACE(c.path);
        const Reply r = fetch(web_ + c.path);
        ASSERT_EQ(r.code, CURLE_OK);
        EXPECT_EQ(r.status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(r.body, c.body);
        }
    }
    const std::vector<adserver::RequestRecord> log = server_.requests();
    // The requests to a host are its own, logged by their path on it; files and unknown hosts
    // are no host's.
    ASSERT_EQ(log.size(), 3u);
    // The third entry is the ios request that got 404: a request to a known host is logged even
    // when that host has no such script. The path is logged without the /hosts/<host> part.
    EXPECT_EQ(log[0].host, "android");
    EXPECT_EQ(log[0].path, "/android/ad/videoad/adnw_zunta.pl");
    EXPECT_EQ(log[1].host, "ios");
    EXPECT_EQ(log[2].path, "/android/ad/videoad/adnw_zunta.pl");
}

TEST_F(AdServerWebTest, RepliesNameTheHostAtItsPathAndHostFaultsFailTheRequest) {
    std::string error;
    ASSERT_TRUE(server_.applyConfig(
        R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/x"}},
            "hosts": {"androidTls": {"fault": "tls"}}})",
        &error))
        << error;
    // Here {base} becomes the web address with the host's path, not the host's own address, so a
    // page can stay on one origin.
    EXPECT_EQ(fetch(web_ + "/hosts/android/android/ad/pread/pread.pl").body,
              web_ + "/hosts/android/x");
    // The browser owns TLS: a host that fails it fails as a connection does.
    EXPECT_NE(fetch(web_ + "/hosts/androidTls/android/ad/pread/pread.pl").code, CURLE_OK);
}

TEST_F(AdServerWebTest, KeepsThePagesLatestReportUpToAMegabyte) {
    const std::string first = "report: frames 10\n", second = "report: frames 20\n";
    EXPECT_EQ(fetch(web_ + "/control/report", &first).status, 200);
    EXPECT_EQ(fetch(web_ + "/control/report", &second).status, 200);
    // 1048577 bytes, one more than the limit of a megabyte.
    const std::string huge((size_t(1) << 20) + 1, 'x');
    EXPECT_EQ(fetch(web_ + "/control/report", &huge).status, 413);
    // The refused report neither replaces the stored one nor counts, so the second text stays and
    // the count is 2.
    EXPECT_EQ(server_.lastReport(), second);
    EXPECT_EQ(server_.reportCount(), 2u);
    EXPECT_EQ(fetch(web_ + "/control/report").body, second);
}

TEST(WebFiles, RefusesAFolderWithoutItsPageAndCompressesWhatShrinks) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("web_files_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "game.js") << std::string(5000, 'b');
    adserver::WebFiles files;
    std::string error;
    // The folder exists but has no page yet. The same object is opened again below, so a failed
    // open() must not spoil it for a later one.
    EXPECT_FALSE(files.open(dir.string(), &error));
    EXPECT_NE(error.find("no index.html"), std::string::npos) << error;
    std::ofstream(dir / "index.html") << "x";
    ASSERT_TRUE(files.open(dir.string(), &error)) << error;
    const adserver::WebFile* js = files.find("/game.js");
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(js->contentType, "text/javascript; charset=utf-8");
    // 5000 equal letters pack into a few dozen bytes. An empty gzip field means that there is no
    // smaller form; the gzip frame alone takes 18 bytes, more than the one-byte page.
    EXPECT_LT(js->gzip.size(), 100u);
    EXPECT_TRUE(files.find("/index.html")->gzip.empty());  // one byte does not shrink
    // An unknown name gives null, so a caller has to check before using the result.
    EXPECT_EQ(files.find("/missing.js"), nullptr);
    EXPECT_FALSE(files.open((dir / "none").string(), &error));
    fs::remove_all(dir);
}

}  // namespace
