// The resources that ship with the app, found through the runtime's resources service: the
// build version text and the promoted apps' pictures under "_QuorvelBasic/", under the names the
// ad server gives them, decoding at the sizes the framework lays them out for.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/resources.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"
#include "tools/adserver/catalogue.h"
#include "tools/adserver/picture_files.h"

namespace eng::test {
namespace {

class ShippedResources : public EngineTest {};

TEST_F(ShippedResources, VersionTextAndFallbackPicturesResolveAndDecodeAtTheirSizes) {
    auto version = Resources::loadText("QVPversion");
    ASSERT_TRUE(version);
    EXPECT_FALSE(version->empty());

    struct Case {
        std::string shipped;  // below "_QuorvelBasic/"
        std::string served;   // the ad server's picture of the same name
        int width, height;
    };
    std::vector<Case> cases;
    for (size_t i = 0; i < adserver::kCatalogue.size(); ++i) {
        const std::string id(adserver::kCatalogue[i].packageId);
        // Portrait pre-ads stay under 830 rows, so that their store band (from the middle row
        // to row 415) exists.
        cases.push_back({"pp/" + id + ".jpg", "pread/" + id + ".jpg", 480, 640});
        cases.push_back(
            {"pp/" + id + "_landscape.jpg", "pread/" + id + "_landscape.jpg", 640, 480});
        cases.push_back({"it/" + id + ".jpg", "interstitial/" + id + ".jpg", 540, 960});
        cases.push_back(
            {"it/" + id + "_landscape.jpg", "interstitial/" + id + "_landscape.jpg", 960, 540});
        cases.push_back({"as/" + id + ".png", "appspot/" + id + ".png", 128, 128});
        cases.push_back({"sh/shop_" + id + ".png", "shopspot/shop_" + id + ".png", 128, 128});
    }
    const std::string lastApp(adserver::kCatalogue.back().packageId);
    adserver::PictureFiles served;
    std::string error;
    ASSERT_TRUE(served.open(adserver::defaultPictureFolder(), &error)) << error;
    auto servedBytes = [&](const std::string& key) {
        const std::optional<std::string> bytes = served.read(key);
        return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipped);
        const std::vector<uint8_t> fromServerBytes = servedBytes(c.served);
        Texture fromServer;
        ASSERT_TRUE(fromServer.loadImage(fromServerBytes));
        EXPECT_EQ(fromServer.width(), c.width);
        EXPECT_EQ(fromServer.height(), c.height);

        auto bytes = Resources::loadBytes("_QuorvelBasic/" + c.shipped);
        if (c.shipped.find(lastApp) != std::string::npos) {
            EXPECT_FALSE(bytes) << "the last app of the catalogue is left to download";
            continue;
        }
        ASSERT_TRUE(bytes);
        Texture shipped;
        ASSERT_TRUE(shipped.loadImage(*bytes));
        EXPECT_EQ(shipped.width(), c.width);
        EXPECT_EQ(shipped.height(), c.height);
        EXPECT_EQ(*bytes, fromServerBytes);  // a shipped picture is the one the server would send
    }
    Texture banner;
    ASSERT_TRUE(banner.loadImage(servedBytes("houseads/banner_" + lastApp + ".png")));
    EXPECT_EQ(banner.width(), 320);
    EXPECT_EQ(banner.height(), 50);
}

}  // namespace
}  // namespace eng::test
