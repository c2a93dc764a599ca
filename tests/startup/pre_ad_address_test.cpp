// The pre-ad script's reply read as a picture address, the cached stand-ins it may fall back
// on, and random replies that must never break the reading.
#include <gtest/gtest.h>

#include <random>

#include "services/qv_save.h"
#include "startup/pre_ad_address.h"

namespace qv::test {
namespace {

// Pins down how the text of a script's reply becomes an address and a file name, and which cached
// files may replace the picture. The tests call the functions directly, with no engine or server.
// readPreAdAddress accepts odd file names as they come; refusing them is left to
// QVSave::IsSafeFileName.
TEST(PreAdAddress, ReadsTheAddressAndItsFileName) {
    struct Case {
        std::string reply;
        bool address;
        std::string url, file;
    };
    const Case cases[] = {
        {"https://ads.example/android/ad/pread/img/com.x.y.jpg\n", true,
         "https://ads.example/android/ad/pread/img/com.x.y.jpg", "com.x.y.jpg"},
        {"http://a/b/com.x.y_landscape.jpg\r\n", true, "http://a/b/com.x.y_landscape.jpg",
         "com.x.y_landscape.jpg"},
        {"https://a/b/\ncom.x.jpg", true, "https://a/b/com.x.jpg", "com.x.jpg"},
        {"no picture", false, "", ""},
        {"", false, "", ""},
        {"ftp://a/b.jpg", false, "", ""},
        {"https:/a.jpg", true, "https:/a.jpg", "a.jpg"},
        {"https://a/b/", true, "https://a/b/", ""},
        {"https://a/img/..", true, "https://a/img/..", ".."},
        {"https://a/img/x.jpg?..\\..\\evil.jpg", true, "https://a/img/x.jpg?..\\..\\evil.jpg",
         "x.jpg?..\\..\\evil.jpg"},
    };
    for (const Case& c : cases) {
        std::optional<PreAdAddress> a = readPreAdAddress(c.reply);
        // A mismatch must end the test here, because the lines below read the optional.
        ASSERT_EQ(a.has_value(), c.address) << c.reply;
        if (!a) continue;
        EXPECT_EQ(a->url, c.url);
        EXPECT_EQ(a->fileName, c.file);
    }
    EXPECT_FALSE(QVSave::IsSafeFileName(".."));
    EXPECT_FALSE(QVSave::IsSafeFileName("x.jpg?..\\..\\evil.jpg"));
    EXPECT_EQ(pictureNameOf("com.x.y.jpg"), "com.x.y");
    EXPECT_EQ(pictureNameOf("com.x.y.png"), "com.x.y.png");
}

TEST(PreAdAddress, CachedStandInsByOrientation) {
    const std::vector<std::string> names{
        "com.a.jpg", "com.b_landscape.jpg", "banner.jpg",         "com.c.png",
        "notes.txt", "com.d.jpg.tmp",       "com.e_landscape.jpg"};
    EXPECT_EQ(cachedPreAdCandidates(names, "p"),
              (std::vector<std::string>{"com.a.jpg", "com.d.jpg.tmp"}));
    EXPECT_EQ(cachedPreAdCandidates(names, "l"),
              (std::vector<std::string>{"com.b_landscape.jpg", "com.e_landscape.jpg"}));
    // Without an orientation both groups are taken, 2 + 2 = 4.
    EXPECT_EQ(cachedPreAdCandidates(names, "").size(), 4u);
    std::vector<std::string> many(1500, "com.x.jpg");
    // The list stops growing at 1001 entries, even with 1500 matching files.
    EXPECT_EQ(cachedPreAdCandidates(many, "p").size(), 1001u);
}

TEST(PreAdAddress, RandomRepliesNeverBreakTheReading) {
    // The fixed seed repeats the same replies from run to run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(0, 200), byte(0, 255), piece(0, 5);
    const char* pieces[] = {"https://", "http:/", "/", "\n", "\r", ".."};
    for (int i = 0; i < 3000; ++i) {
        std::string reply;
        const int n = length(random);
        // `n` counts pieces, not characters. About one in six (40 of 256) is an address fragment,
        // so that slashes, line breaks and ".." turn up far more often than random bytes would
        // bring them.
        for (int k = 0; k < n; ++k)
            reply += byte(random) < 40 ? std::string(pieces[piece(random)])
                                       : std::string(1, static_cast<char>(byte(random)));
        std::optional<PreAdAddress> a = readPreAdAddress(reply);
        if (!a) continue;
        ASSERT_EQ(a->url.find('\n'), std::string::npos);
        ASSERT_EQ(a->fileName.find('/'), std::string::npos);
        // An address ending in a slash has an empty file name, and this still holds for it.
        ASSERT_TRUE(a->url.ends_with(a->fileName));
    }
}

}  // namespace
}  // namespace qv::test
