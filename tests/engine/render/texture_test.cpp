/*
 * Checks how a texture stores pixels, codes them as PNG and sends them to the render backend.
 * Changes gather in one pending rectangle until apply() uploads it, and isReadable decides whether
 * the pixels stay in memory afterwards. The first tests need no engine; the RenderUpload ones
 * install the null backend, whose stats record each uploaded rectangle. ContentPictureList adds a
 * content folder with two pictures and varies the list that marks pictures as readable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/assets.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

std::vector<uint8_t> pngOf(const Texture& t) {
    return t.encodeToPNG();
}

TEST(RenderTexture, UndecodableBytesLeaveTheTextureAsItWas) {
    Texture t(3, 2, Color{0, 1, 0, 1});
    // One pixel differs from the fill, so checking it and a filled one shows that the old picture
    // survived, not just its size.
    t.setPixel(1, 1, Color{1, 0, 0, 1});
    // No bytes at all, bytes of no picture format, and bytes that begin like a PNG but stop too
    // early.
    const std::vector<uint8_t> cases[] = {
        {}, {1, 2, 3, 4, 5}, {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}};
    for (const auto& bytes : cases) {
        EXPECT_FALSE(t.loadImage(bytes));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.height(), 2);
        EXPECT_EQ(Color32::from(t.getPixel(1, 1)), (Color32{255, 0, 0, 255}));
        EXPECT_EQ(Color32::from(t.getPixel(0, 0)), (Color32{0, 255, 0, 255}));
    }
}

TEST(RenderTexture, PngRoundTripKeepsSizeAndBottomLeftOrigin) {
    Texture source(4, 3, Color::clear());
    source.setPixel(0, 0, Color{1, 0, 0, 1});     // bottom left
    // The marks sit in opposite corners of a picture that is not square, so a flip or swapped
    // sides would show. The half alpha checks that transparency survives too.
    source.setPixel(3, 2, Color{0, 0, 1, 0.5f});  // top right
    std::vector<uint8_t> png = pngOf(source);
    ASSERT_FALSE(png.empty());
    Texture decoded(1, 1);
    ASSERT_TRUE(decoded.loadImage(png));
    EXPECT_EQ(decoded.width(), 4);
    EXPECT_EQ(decoded.height(), 3);
    EXPECT_EQ(decoded.getPixels32(), source.getPixels32());
}

TEST(RenderTexture, UnreadableTextureRefusesReads) {
    Texture t(2, 2, Color::white());
    t.isReadable = false;
    EXPECT_TRUE(t.getPixels32().empty());
    EXPECT_TRUE(log::contains("not readable"));
}

TEST(RenderTexture, BlockWriteOutsideIsRefused) {
    Texture t(4, 4, Color::clear());
    std::vector<Color32> block(4, Color32{1, 2, 3, 4});
    // A 2 by 2 block at (3, 3) would reach column and row 4, past the last index 3. The whole
    // block is refused, even its one pixel that fits.
    t.setPixels32(3, 3, 2, 2, block);
    EXPECT_EQ(t.getPixels32(), Texture(4, 4, Color::clear()).getPixels32());
    // At (1, 2) the block covers columns 1 to 2 and rows 2 to 3, so (2, 3) is its far corner.
    t.setPixels32(1, 2, 2, 2, block);
    EXPECT_EQ(Color32::from(t.getPixel(2, 3)), (Color32{1, 2, 3, 4}));
}

class RenderUpload : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since engine() is used right after it.
        EngineTest::SetUp();
        installRendering(engine(), RenderBackendKind::Null);
        backend = &engine().subsystem<RenderSystem>()->backend();
    }
    // Taken from the engine's render system in SetUp and not renewed when a test builds another
    // engine.
    RenderBackend* backend = nullptr;
};

TEST_F(RenderUpload, OnlyTheChangedRectangleIsSent) {
    Texture t(64, 64, Color::white());
    // Gets the first upload out of the way, so the stats below hold later changes only.
    t.apply();
    backend->stats().clearUploads();
    t.setPixel(10, 20, Color::black());
    t.setPixel(15, 25, Color::black());
    t.setPixel(12, 22, Color::black());
    // The box around the three points spans x 10 to 15 and y 20 to 25, hence 6 by 6. The point
    // (12, 22) lies inside and does not widen it.
    EXPECT_EQ(t.pendingRect(), (PixelRect{10, 20, 6, 6}));
    t.apply();
    ASSERT_EQ(backend->stats().uploads.size(), 1u);
    EXPECT_EQ(backend->stats().uploads[0], (PixelRect{10, 20, 6, 6}));
    EXPECT_EQ(t.lastAppliedRect(), (PixelRect{10, 20, 6, 6}));
    EXPECT_TRUE(t.pendingRect().empty());
    t.apply();  // nothing changed since
    EXPECT_EQ(backend->stats().uploads.size(), 1u);
    t.setPixel(100, 100, Color::black());  // outside: no change
    EXPECT_TRUE(t.pendingRect().empty());
}

TEST_F(RenderUpload, DecodedPictureIsSentWhole) {
    Texture source(5, 7, Color{0.2f, 0.4f, 0.6f, 1});
    Texture t(2, 2);
    t.apply();
    backend->stats().clearUploads();
    ASSERT_TRUE(t.loadImage(source.encodeToPNG()));
    t.apply();
    ASSERT_EQ(backend->stats().uploads.size(), 1u);
    // Decoding changed the size from 2 by 2 to 5 by 7, so the upload must cover the new picture,
    // not the old area.
    EXPECT_EQ(backend->stats().uploads[0], (PixelRect{0, 0, 5, 7}));
}

// Once the backend has an unreadable texture, the GPU alone holds the picture; without a backend
// the pixels stay, and a readable texture keeps them either way.
TEST_F(RenderUpload, AnUnreadableTextureGivesItsPixelsToTheBackend) {
    Texture readable(8, 4, Color::white()), unreadable(8, 4, Color::white());
    unreadable.isReadable = false;
    readable.apply();
    // Applied last, so the last recorded upload is the one of this texture.
    unreadable.apply();
    EXPECT_TRUE(readable.hasPixels());
    EXPECT_EQ(Color32::from(readable.getPixel(7, 3)), (Color32{255, 255, 255, 255}));
    EXPECT_FALSE(unreadable.hasPixels());
    EXPECT_EQ(unreadable.data(), nullptr);
    EXPECT_EQ(unreadable.width(), 8);
    EXPECT_EQ(backend->stats().uploads.back(), (PixelRect{0, 0, 8, 4}));

    const std::vector<Color32> block(4, Color32{1, 2, 3, 4});
    unreadable.setPixel(1, 1, Color::black());
    // 32 pixels are exactly 8 by 4, so the refusal cannot come from a wrong count. All three ways
    // of writing are tried and share one log message.
    unreadable.setPixels32(std::vector<Color32>(32));
    unreadable.setPixels32(0, 0, 2, 2, block);
    EXPECT_TRUE(unreadable.pendingRect().empty());
    EXPECT_FALSE(unreadable.hasPixels());
    EXPECT_EQ(log::count("writes are refused"), 1);  // said once, not per pixel

    // With no active backend, apply() has nowhere to send the pixels. The checks before the
    // backend is put back are EXPECTs, which do not leave the test early.
    RenderBackend::setActive(nullptr);
    Texture offline(2, 2, Color::white());
    offline.isReadable = false;
    offline.apply();
    EXPECT_TRUE(offline.hasPixels());
    RenderBackend::setActive(backend);
}

// Content pictures are unreadable unless the content's picture list names them; each is sent
// to the backend as it is loaded.
class ContentPictureList : public RenderUpload {
protected:
    void configure(EngineConfig& c) override {
        c.contentDir = dir_.path() + "/content";
        std::filesystem::create_directories(c.contentDir);
        // Both files hold the same picture, so a difference after loading comes from the list
        // alone.
        std::vector<uint8_t> png = Texture(3, 2, Color{1, 0, 0, 1}).encodeToPNG();
        for (const char* name : {"foil.png", "skin.png"})
            std::ofstream(c.contentDir + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
    }
    void writeList(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // picture is loaded.
        std::ofstream(config_.contentDir + "/pictures.json") << text;
    }
    std::shared_ptr<Texture> load(const std::string& name) {
        return loadTextureFile(engine().contentPath(name));
    }
};

TEST_F(ContentPictureList, OnlyListedPicturesKeepTheirPixels) {
    // The 7 is not a string: it is reported, and the valid entry beside it still counts.
    writeList(R"({"readable": ["foil.png", 7]})");
    auto foil = load("foil.png"), skin = load("skin.png");
    ASSERT_TRUE(foil && skin);
    EXPECT_TRUE(foil->isReadable);
    EXPECT_EQ(Color32::from(foil->getPixel(2, 1)), (Color32{255, 0, 0, 255}));
    EXPECT_FALSE(skin->isReadable);
    EXPECT_FALSE(skin->hasPixels());
    EXPECT_EQ(skin->width(), 3);
    EXPECT_EQ(backend->stats().uploads.size(), 2u);
    EXPECT_TRUE(log::contains("lists a readable picture that is not a path: 7"));
}

TEST_F(ContentPictureList, AListThatIsMissingOrUnusableLeavesEveryPictureUnreadable) {
    // Each pair is the list's text and the message expected for it; a null text means that no file
    // is written.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "no picture list"},
        {"{\"readable\": \"foil.png\"}", "has no \"readable\" list"},
        {"[\"foil.png\"]", "has no \"readable\" list"},
        {"{\"readable\": [", "has no \"readable\" list"},
    };
    for (const auto& [text, said] : cases) {
        SCOPED_TRACE(text ? text : "missing");
        // Each case gets a new engine, so nothing read under the previous list carries over. The
        // log is cleared as well, so the message must come from this case, and rendering is
        // installed again for the new engine.
        engine_.reset();
        std::filesystem::remove(config_.contentDir + "/pictures.json");
        if (text) writeList(text);
        log::clearCaptured();
        engine_ = std::make_unique<Engine>(config_);
        installRendering(engine(), RenderBackendKind::Null);
        auto foil = load("foil.png");
        ASSERT_TRUE(foil);
        EXPECT_FALSE(foil->isReadable);
        EXPECT_FALSE(foil->hasPixels());
        EXPECT_TRUE(log::contains(said));
    }
}

TEST_F(RenderUpload, NullBackendCannotScreenshot) {
    // A frame has run, so the failed read is due to the backend and not to a missing frame.
    frames(1);
    Texture frame;
    EXPECT_FALSE(engine().subsystem<RenderSystem>()->readFrame(frame));
    EXPECT_TRUE(log::contains("null backend"));
}

}  // namespace
}  // namespace eng::test
