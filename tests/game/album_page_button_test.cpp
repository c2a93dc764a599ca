// The album overview's page buttons show each page's collected toys, a silhouette for the
// others and the count, read from the album flags of the shipped overview scene.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/album.h"
#include "game/album_page_button.h"
#include "game/items_list.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

class AlbumOverview : public SceneFiles {};

TEST_F(AlbumOverview, PageButtonsShowTheCollectedToysAndTheirCount) {
    for (int id : {1, 3, 6, 49, 54}) eng::Settings::setInt(album::collectedKey(id), 1);
    eng::Settings::setInt(album::collectedKey(7), 0);
    ASSERT_TRUE(engine().scenes().loadSceneNow("Album"));
    seconds(0.5);
    const ItemsLest* catalogue = ItemsLest::Instance.get();
    ASSERT_TRUE(catalogue);

    struct Page {
        const char* name;
        const char* count;
        std::vector<int> shown;  // toy numbers whose picture shows
    };
    const Page pages[] = {
        {"Page Cat 1 - 6", "3 / 6", {1, 3, 6}},
        {"Page Human 7 - 12", "0 / 6", {}},
        {"Page Cat And Dog 49 - 54", "2 / 6", {49, 54}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        eng::GameObject* button = at(std::string("Canvas/") + page.name);
        ASSERT_TRUE(button);
        auto* pageButton = button->getComponent<AlbumPageButton>();
        ASSERT_TRUE(pageButton);
        ASSERT_TRUE(pageButton->Count);
        EXPECT_EQ(pageButton->Count->text, page.count);
        ASSERT_EQ(pageButton->Pictures.size(), 6u);
        ASSERT_TRUE(pageButton->Silhouette);
        for (int k = 0; k < 6; ++k) {
            const int id = pageButton->FirstItemID + k;
            auto* picture = pageButton->Pictures[k]->getComponent<eng::Image>();
            ASSERT_TRUE(picture);
            const bool shown =
                std::find(page.shown.begin(), page.shown.end(), id) != page.shown.end();
            ASSERT_TRUE(catalogue->entry(id)) << id;
            EXPECT_EQ(picture->texture,
                      shown ? catalogue->entry(id)->ItemTexture : pageButton->Silhouette)
                << id;
        }
        // The scene name stays on the button.
        EXPECT_EQ(
            at(std::string("Canvas/") + page.name + "/Label")->getComponent<eng::Text>()->text,
            std::string(page.name).substr(5));
    }
}

}  // namespace
}  // namespace qv::test
