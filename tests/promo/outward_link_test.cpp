// Every link that leaves the app waits for the parental gate: the more-apps list's buttons, the
// privacy page and the social pages alike, and no system file reaches the platform's link
// opener except the one gated opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/gui/canvas.h"
#include "menu_fixture.h"
#include "promo/app_list.h"
#include "promo/outward_link.h"
#include "promo/parental_gate.h"
#include "source_paths.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

using OutwardLinkTest = MenuTest;

TEST_F(OutwardLinkTest, AMoreAppsButtonOpensItsStorePageOnlyOnceTheGatePassed) {
    auto* gate = make("Parental Gate")->addComponent<QVParentalGate>();
    eng::GameObject* button = make("com.quorvel.dinoeggs");
    auto* list = button->addComponent<appListLoadGame>();
    frames(1);

    list->onClick("");
    frames(3);
    EXPECT_TRUE(eng::Device::openedURLs().empty()) << "nothing named: nothing to open";
    EXPECT_FALSE(gate->showing());

    list->onClick("com.quorvel.dinoeggs");
    frames(3);
    EXPECT_TRUE(eng::Device::openedURLs().empty()) << "nothing leaves before the gate";
    ASSERT_TRUE(gate->showing());
    eng::test::closeGate(engine(), *gate);
    frames(2);
    EXPECT_TRUE(eng::Device::openedURLs().empty()) << "a closed gate opens nothing";

    list->onClick("com.quorvel.dinoeggs");
    frames(1);
    eng::test::passGate(engine(), *gate);
    EXPECT_EQ(eng::Device::openedURLs(),
              std::vector<std::string>{"market://details?id=com.quorvel.dinoeggs"});
}

TEST_F(OutwardLinkTest, ALinkLongerThanTheCapIsRefused) {
    auto* list = make("More Apps")->addComponent<appListLoadGame>();
    frames(1);
    const std::string prefix = "market://details?id=";
    const std::string atCap(kMaxLinkBytes - prefix.size(), 'a');

    list->onClick(atCap + "a");
    frames(3);
    EXPECT_TRUE(eng::Device::openedURLs().empty()) << "one byte over the cap opens nothing";

    list->onClick(atCap);
    frames(3);
    EXPECT_EQ(eng::Device::openedURLs(), std::vector<std::string>{prefix + atCap})
        << "with no gate in the scene a link up to the cap opens at once";
}

// The platform's raw opener is included by the gated opener alone; a new caller elsewhere in
// the system would open links without asking a grown-up.
TEST(OutwardLinkSources, OnlyTheGatedOpenerReachesThePlatformsLinkOpener) {
    namespace fs = std::filesystem;
    const fs::path root = QV_SOURCE_DIR;
    std::vector<std::string> reaching;
    for (const char* folder :
         {"game", "startup", "services", "ads", "adnetworks", "consent", "promo", "prank", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            if (source.find("engine/platform/link_launch.h") != std::string::npos ||
                source.find("openURL") != std::string::npos)
                reaching.push_back(fs::relative(entry.path(), root).string());
        }
    EXPECT_EQ(reaching, std::vector<std::string>{"promo/outward_link.cpp"});
}

}  // namespace
}  // namespace qv::test
