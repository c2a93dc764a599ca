// The start-up against a misbehaving ad server: whatever the pre-ad script or its picture does,
// the start-up reaches the game, nothing is written outside the media cache, and no picture
// that does not decode is cached.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/picture_decoder.h"
#include "start_up_fixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole start-up once for each way the ad server can misbehave and compares the data
// folder before and after. Each Fault gives the server's configuration and the expected outcome;
// the test waits for a picture or the game, continues to the game, then sorts the new files into
// cached pictures and ordinary run files. Whatever fits neither group fails the test.
std::set<std::string> filesUnder(const std::string& root) {
    std::set<std::string> out;
    std::error_code ec;
    // Errors go into `ec` and end the walk, so a folder that does not exist gives an empty set
    // instead of an exception.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.insert(fs::relative(it->path(), root).string());
    return out;
}

struct Fault {
    const char* name;
    const char* config;
    // When false, the start-up must go to the game by itself, without a tap.
    bool pictureShows;
    bool cached;          // the shown picture is stored
    const char* logLine;  // a line the run must log, or ""
};

class PreAdFaults : public StartUpTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(PreAdFaults, TheStartUpReachesTheGameAndTheCacheHoldsOnlyPictures) {
    const Fault& f = GetParam();
    serverConfig(f.config);
    const std::string data = engine().config().dataDir;
    // The snapshot is taken before startUp(), so that files already present are not blamed on the
    // run.
    const std::set<std::string> before = filesUnder(data);
    startUp();
    // Either outcome ends the wait, and the scene's name then tells which one came. driver() is
    // tested first because it may be null once the start-up scene has gone.
    const bool shown = runUntil(
        [this] { return sceneName() == "home" || (driver() && driver()->preadAlreadyShown); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(sceneName() == "PrePostAd", f.pictureShows);
    if (sceneName() == "PrePostAd") tapGui({540, 1850});
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 400));

    // The closing slash keeps a neighbouring folder whose name merely begins with the cache
    // folder's name from passing as the cache.
    const std::string cache = fs::relative(cacheFolder(), data).string() + "/";
    int pictures = 0;
    for (const std::string& file : filesUnder(data)) {
        if (before.count(file)) continue;
        if (file.starts_with(cache)) {
            std::ifstream in(data + "/" + file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            eng::DecodedPicture picture;
            std::string why;
            // The bytes are really decoded, since a ".jpg" name says nothing about what the server
            // sent.
            EXPECT_TRUE(eng::decodePicture(
                {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture, why))
                << file << ": " << why;
            ++pictures;
            continue;
        }
        // This is the full list of other files a run may write. A feature that stores a new file
        // in the data folder has to be added here.
        const bool runFile = file.starts_with("settings.db") || file == "analytics.jsonl" ||
                             file == "device-id" || file.ends_with(".log") ||
                             file.starts_with("qv_sys_media/") ||
                             file.starts_with("device-storage/");
        EXPECT_TRUE(runFile) << "written outside the media cache: " << file;
        EXPECT_EQ(file.find("evil"), std::string::npos) << file;
    }
    EXPECT_EQ(pictures, f.cached ? 1 : 0);
    // filesUnder sees nothing above the data folder, so the parent is checked separately for the
    // names that a path leading upwards would produce.
    for (const char* escaped : {"evil.jpg", "..\\..\\evil.jpg"})
        EXPECT_FALSE(fs::exists(fs::path(data).parent_path() / escaped));
    if (*f.logLine) {
        EXPECT_TRUE(eng::log::contains(f.logLine)) << f.logLine;
    }
}

// A reply held back for 2.6 s comes too late, and the game loads without a picture.
// "backslashName" is the case where showing and caching differ: the picture appears, but its name
// is refused for the cache. "tlsFailure" still ends with a cached picture, because another host is
// used. The names become part of the test names, where GoogleTest allows no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Server, PreAdFaults,
    ::testing::Values(
        Fault{"answered", "{}", true, true, ""},
        Fault{"late", R"({"replies": {"/android/ad/pread/pread.pl": {"delayMs": 2600}}})", false,
              false, ""},
        Fault{"status404",
              R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "status", "status": 404}}})",
              false, false, ""},
        Fault{"oneCharacter",
              R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "oneChar"}}})", false, false,
              ""},
        Fault{"notFound", R"({"replies": {"/android/ad/pread/pread.pl": {"fault": "notFound"}}})",
              false, false, ""},
        Fault{
            "parentFolder",
            R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/.."}}})",
            false, false, ""},
        Fault{
            "backslashName",
            R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/img/com.quorvel.dinoeggs.jpg?..\\..\\evil.jpg"}}})",
            true, false, "is not used in the media cache"},
        Fault{
            "notAPicture",
            R"({"replies": {"/android/ad/pread/pread.pl": {"body": "{base}/android/ad/pread/redirect.pl?com.x.jpg"}}})",
            false, false, "does not decode"},
        Fault{"tlsFailure", R"({"hosts": {"android": {"fault": "tls"}}})", true, true,
              "the Android TLS host is used"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
