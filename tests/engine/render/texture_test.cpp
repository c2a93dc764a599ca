#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

std::vector<uint8_t> pngOf(const Texture& t) { return t.encodeToPNG(); }

TEST(RenderTexture, UndecodableBytesLeaveTheTextureAsItWas) {
    Texture t(3, 2, Color{0, 1, 0, 1});
    t.setPixel(1, 1, Color{1, 0, 0, 1});
    const std::vector<uint8_t> cases[] = {{}, {1, 2, 3, 4, 5}, {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}};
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
    t.setPixels32(3, 3, 2, 2, block);
    EXPECT_EQ(t.getPixels32(), Texture(4, 4, Color::clear()).getPixels32());
    t.setPixels32(1, 2, 2, 2, block);
    EXPECT_EQ(Color32::from(t.getPixel(2, 3)), (Color32{1, 2, 3, 4}));
}

class RenderUpload : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installRendering(engine(), RenderBackendKind::Null);
        backend = &engine().subsystem<RenderSystem>()->backend();
    }
    RenderBackend* backend = nullptr;
};

TEST_F(RenderUpload, OnlyTheChangedRectangleIsSent) {
    Texture t(64, 64, Color::white());
    t.apply();
    backend->stats().clearUploads();
    t.setPixel(10, 20, Color::black());
    t.setPixel(15, 25, Color::black());
    t.setPixel(12, 22, Color::black());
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
    EXPECT_EQ(backend->stats().uploads[0], (PixelRect{0, 0, 5, 7}));
}

TEST_F(RenderUpload, NullBackendCannotScreenshot) {
    frames(1);
    Texture frame;
    EXPECT_FALSE(engine().subsystem<RenderSystem>()->readFrame(frame));
    EXPECT_TRUE(log::contains("null backend"));
}

}  // namespace
}  // namespace eng::test
