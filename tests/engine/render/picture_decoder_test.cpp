/*
 * Checks the step from PNG or JPEG bytes to pixels: which input is refused and why, which way up a
 * picture lands, how decoded pixels are charged to a budget, and how jobs decode on another
 * thread. Inputs are small textures encoded on the spot, then cut, altered or given a false size
 * in their header, or byte lists written out here. Jobs charge a budget shared by the whole
 * process, so the job test compares its count before and after instead of expecting a fixed total.
 */
#include "engine/render/picture_decoder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "support/picture_bytes.h"

namespace eng::test {
namespace {

using ::testing::HasSubstr;

// Bottom half red, top half blue: a lossy JPEG keeps the halves apart.
Texture halves(int w, int h) {
    Texture t(w, h, Color{1, 0, 0, 1});
    // Row 0 is the bottom one. With an odd height the blue half gets the extra row: a height of 7
    // has rows 0 to 2 red and 3 to 6 blue.
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, Color{0, 0, 1, 1});
    return t;
}

// An input that must fail, with a part of the message it must fail with; the name also becomes the
// test's name.
struct RefusedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

// googletest finds this by its name and argument and prints the case's name in a failure instead
// of its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// A detailed JPEG (so that its rows are most of the file) cut to `share` of its length.
std::vector<uint8_t> cutJpeg(double share) {
    Texture t(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t.setPixel(x, y, Color{x / 64.0f, y / 64.0f, ((x * y) % 7) / 7.0f, 1});
    std::vector<uint8_t> jpeg = jpegOf(t);
    jpeg.resize(static_cast<size_t>(static_cast<double>(jpeg.size()) * share));
    return jpeg;
}

std::vector<RefusedCase> refusedCases() {
    const std::vector<uint8_t> png = halves(8, 8).encodeToPNG();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> badCrc = png;
    // The signature (8 bytes), IHDR (25) and the next chunk's length and type (8) fill bytes 0 to
    // 40, so 45 lies in that chunk's data. The stored checksum stays as it was and no longer
    // matches.
    badCrc[45] ^= 0xFF;  // inside the image data
    // A 24-byte TGA header of 65,535 x 2,272 pixels and a 32-byte one of 21,067 x 16,427.
    std::vector<uint8_t> tga{0,    0,    2,    0,    0,  0, 0, 0, 0, 0, 0, 0,
                             0xFF, 0xFF, 0xE0, 0x08, 32, 8, 1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> tga32{0,  0, 10,   0, 0, 0, 0,    0, 0, 0, 0,    0, 0x4B, 0x52, 0x2B, 0x40,
                               24, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0,    0,    0xFF, 0};
    // Sizes are refused on two grounds. 4097 x 1 has few pixels but one side over 4096; 4096 x
    // 4096 keeps to the side limit, yet its 16,777,216 pixels exceed the budget of 4,194,304. The
    // JPEG cut to 5% fails in its header, while those cut to 50% and 99% fail later, for want of
    // their end.
    return {
        {"Empty", {}, "no bytes"},
        {"Tga24", tga, "not a PNG or JPEG picture"},
        {"Tga32", tga32, "not a PNG or JPEG picture"},
        {"Gif",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'},
         "not a PNG or JPEG picture"},
        {"Bmp",
         {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0},
         "not a PNG or JPEG"},
        {"PngSignatureOnly", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "damaged PNG"},
        {"PngHuge", pngWithSize(png, 16000, 16000),
         "16000 x 16000 pixels is over the limit of 4096 x 4096"},
        {"PngOneSideTooWide", pngWithSize(png, 4097, 1), "over the limit"},
        {"PngOverThePixelBudget", pngWithSize(png, 4096, 4096),
         "4096 x 4096 pixels is over the budget of 4194304 pixels a picture"},
        {"PngTruncated", truncated, "damaged PNG"},
        {"PngBadChecksum", badCrc, "damaged PNG"},
        {"JpegHuge", jpegWithSize(jpegOf(halves(8, 8)), 65000, 65000),
         "65000 x 65000 pixels is over the limit"},
        {"JpegMarkerOnly", {0xFF, 0xD8, 0xFF, 0xD9}, "damaged JPEG"},
        {"JpegCutInItsHeader", cutJpeg(0.05), "damaged JPEG"},
        {"JpegCutInItsRows", cutJpeg(0.5), "Premature end of JPEG file"},
        {"JpegCutBeforeItsEnd", cutJpeg(0.99), "Premature end of JPEG file"},
    };
}

class PictureRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PictureRefused, WithItsReasonAndNoPixels) {
    const RefusedCase& c = GetParam();
    DecodedPicture out;
    // A leftover value, so that the check for 0 below proves a failure resets the output.
    out.width = 3;
    std::string error;
    EXPECT_FALSE(decodePicture(c.bytes, out, error));
    EXPECT_THAT(error, HasSubstr(c.reason));
    EXPECT_EQ(out.width, 0);
    EXPECT_TRUE(out.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Hostile, PictureRefused, ::testing::ValuesIn(refusedCases()),
                         [](const auto& info) { return info.param.name; });

// A decoded picture's pixels in the form a texture reads them back.
std::vector<Color32> pixelsOf(const DecodedPicture& p) {
    return {p.pixels.begin(), p.pixels.end()};
}

// The PNG claims 4096 x 300 while its data is for 8 x 8, so the expected answer can come from the
// header alone.
TEST(PictureDecoder, HeaderAloneTellsFormatAndSize) {
    PictureHeader header;
    std::string error;
    ASSERT_TRUE(
        readPictureHeader(pngWithSize(halves(8, 8).encodeToPNG(), 4096, 300), header, error))
        << error;
    EXPECT_EQ(header.format, PictureFormat::Png);
    EXPECT_EQ(header.width, 4096);
    EXPECT_EQ(header.height, 300);
    ASSERT_TRUE(readPictureHeader(jpegOf(halves(20, 10)), header, error)) << error;
    EXPECT_EQ(header.format, PictureFormat::Jpeg);
    EXPECT_EQ(header.width, 20);
    EXPECT_EQ(header.height, 10);
}

TEST(PictureDecoder, PngAndJpegKeepTheBottomLeftOrigin) {
    const Texture source = halves(16, 16);
    DecodedPicture png, jpeg;
    std::string error;
    ASSERT_TRUE(decodePicture(source.encodeToPNG(), png, error)) << error;
    EXPECT_EQ(png.width, 16);
    // PNG is lossless, so the pixels must match exactly; the JPEG below gets thresholds instead.
    EXPECT_EQ(pixelsOf(png), source.getPixels32());
    ASSERT_TRUE(decodePicture(jpegOf(source), jpeg, error)) << error;
    ASSERT_EQ(jpeg.pixels.size(), 256u);
    // Column 3 of rows 2 and 13, indices 35 and 211. Both rows are well away from the colour edge
    // at row 8, where lossy coding may blend red and blue.
    const Color32 bottom = jpeg.pixels[2 * 16 + 3], top = jpeg.pixels[13 * 16 + 3];
    EXPECT_GT(bottom.r, 200);
    EXPECT_LT(bottom.b, 60);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, 60);
    EXPECT_EQ(top.a, 255);
}

// An empty image-data chunk is legal; it must neither upset the decoder nor change the picture.
TEST(PictureDecoder, ZeroLengthChunksAreHarmless) {
    const Texture source = halves(6, 4);
    const std::vector<uint8_t> png = source.encodeToPNG();
    // A second kind of image data, a text chunk, and an unknown type whose lower-case first letter
    // marks it as one that a decoder may skip.
    for (const char* type : {"IDAT", "tEXt", "zzZz"}) {
        DecodedPicture out;
        std::string error;
        ASSERT_TRUE(decodePicture(pngWithEmptyChunk(png, type), out, error))
            << type << ": " << error;
        EXPECT_EQ(pixelsOf(out), source.getPixels32()) << type;
    }
}

TEST(PictureDecoder, TextureLoadImageUsesTheBudget) {
    Texture t(2, 2, Color::white());
    EXPECT_FALSE(t.loadImage(pngWithSize(halves(8, 8).encodeToPNG(), 16000, 16000)));
    // 4096 x 4096 is within the side limit, so this refusal comes from the pixel budget.
    EXPECT_FALSE(t.loadImage(pngWithSize(halves(8, 8).encodeToPNG(), 4096, 4096)));
    // A refused picture must leave the texture with its old size and pixels.
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.getPixel(1, 1), Color::white());
    ASSERT_TRUE(t.loadImage(halves(5, 3).encodeToPNG()));
    EXPECT_EQ(t.width(), 5);
    EXPECT_EQ(t.getPixels32(), halves(5, 3).getPixels32());
}

// Pictures count against the budget from their decode until a texture takes them over or they
// are dropped; one over the whole budget, or over what is left of it, is refused before it is
// decoded.
TEST(PictureBudget, BoundsEachPictureAndAllOnTheirWay) {
    // At most 100 pixels a picture and 150 in flight. Two pictures of 8 x 8 take 128, which leaves
    // 22.
    PictureBudget budget(100, 150);
    const std::vector<uint8_t> square = halves(8, 8).encodeToPNG();
    std::string error;
    DecodedPicture a, b, c;
    ASSERT_TRUE(decodePicture(square, a, error, budget)) << error;
    ASSERT_TRUE(decodePicture(square, b, error, budget)) << error;
    EXPECT_EQ(budget.inFlight(), 128u);

    // 25 pixels are within the limit for one picture but not within the 22 that are left.
    EXPECT_FALSE(decodePicture(halves(5, 5).encodeToPNG(), c, error, budget));
    EXPECT_THAT(error, HasSubstr("5 x 5 pixels does not fit the budget of 150 pixels"));
    EXPECT_TRUE(c.pixels.empty());
    // 110 pixels are over the limit for one picture, and that is the reason reported although they
    // would not fit the remainder either.
    EXPECT_FALSE(decodePicture(halves(11, 10).encodeToPNG(), c, error, budget));
    EXPECT_THAT(error, HasSubstr("11 x 10 pixels is over the budget of 100 pixels a picture"));
    // The refused pictures were not charged.
    EXPECT_EQ(budget.inFlight(), 128u);

    Texture t;
    t.adoptPixels(a.width, a.height, std::move(a.pixels));
    a = {};
    // The texture has taken over the first picture, so its 64 pixels are given back.
    EXPECT_EQ(budget.inFlight(), 64u);
    // The same 5 x 5 picture that was refused above fits now: 64 + 25 = 89.
    ASSERT_TRUE(decodePicture(halves(5, 5).encodeToPNG(), c, error, budget)) << error;
    EXPECT_EQ(budget.inFlight(), 89u);
    // The charge goes along with the pixels: counted twice it would show 153, dropped too early
    // 25.
    DecodedPicture moved = std::move(b);
    EXPECT_EQ(budget.inFlight(), 89u) << "a move keeps the count";
    moved = {};
    c = {};
    EXPECT_EQ(budget.inFlight(), 0u);
}

// Polls for about two seconds or somewhat longer and returns the job even if it is not done, so
// callers must still check isDone().
std::shared_ptr<PictureJob> finished(std::shared_ptr<PictureJob> job) {
    for (int i = 0; i < 2000 && !job->isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return job;
}

TEST(PictureDecoder, JobDecodesOffThreadAndHandsTheTextureOverOnce) {
    const Texture source = halves(9, 7);
    const std::vector<uint8_t> png = source.encodeToPNG();
    auto good = finished(startPictureJob(std::string(png.begin(), png.end())));
    ASSERT_TRUE(good->isDone());
    EXPECT_EQ(good->error(), "");
    // Read before the texture is taken, because the shared budget may also hold pixels charged
    // elsewhere; just the drop of 9 x 7 = 63 is checked.
    const size_t held = PictureBudget::shared().inFlight();
    std::shared_ptr<Texture> texture = good->takeTexture("icon.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(PictureBudget::shared().inFlight(), held - 63) << "its texture holds the pixels";
    EXPECT_EQ(texture->name, "icon.png");
    EXPECT_EQ(texture->getPixels32(), source.getPixels32());
    // The first call gave the texture away, so a second one gets null and not a copy.
    EXPECT_EQ(good->takeTexture("again"), nullptr);

    const std::vector<uint8_t> huge = pngWithSize(png, 16000, 16000);
    auto bad = finished(startPictureJob(std::string(huge.begin(), huge.end())));
    // A failed job counts as done too; the error text and the null texture tell it from a good
    // one.
    ASSERT_TRUE(bad->isDone());
    EXPECT_THAT(bad->error(), HasSubstr("over the limit"));
    EXPECT_EQ(bad->takeTexture("x"), nullptr);
}

TEST(PictureDecoder, JobsDroppedBeforeTheyRunAreSkipped) {
    const std::vector<uint8_t> png = halves(64, 64).encodeToPNG();
    // The returned pointer is discarded at once, so nobody waits for these 50 jobs when their turn
    // comes.
    for (int i = 0; i < 50; ++i) startPictureJob(std::string(png.begin(), png.end()));
    auto last = finished(startPictureJob(std::string(png.begin(), png.end())));
    ASSERT_TRUE(last->isDone()) << "the queue moved past the dropped jobs";
    EXPECT_NE(last->takeTexture("last"), nullptr);
}

TEST(PictureDecoder, AwaitingTheJobsReturnsOnceEveryQueuedJobHasRun) {
    const std::vector<uint8_t> png = halves(256, 256).encodeToPNG();
    // Keeps the jobs referenced until they have run; dropped ones would be skipped and could not
    // be checked.
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.push_back(startPictureJob(std::string(png.begin(), png.end())));
    // 30 s is an upper bound for a slow machine; the call returns as soon as the queue has run.
    ASSERT_TRUE(awaitPictureJobs(30.0));
    for (auto& job : jobs) EXPECT_TRUE(job->isDone());
    EXPECT_TRUE(awaitPictureJobs(0.0)) << "nothing queued: no wait";
}

}  // namespace
}  // namespace eng::test
