#pragma once
// A page button of the album overview shows what its page holds: the picture of each toy of
// the page that is in the album, the page's silhouette for each one still to be found, and how
// many of them are collected ("3 / 6"), so a child who cannot read finds the page.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace eng {
class Text;
}

namespace qv {

class AlbumPageButton : public eng::Component {
    ENG_COMPONENT(AlbumPageButton, eng::Component)
public:
    int FirstItemID = 1;  // the page's toy numbers, both included
    int LastItemID = 6;
    std::shared_ptr<eng::Texture> Silhouette;         // for a toy still to be found
    std::vector<eng::Ref<eng::GameObject>> Pictures;  // one Image per toy number, in order
    eng::Ref<eng::Text> Count;
    eng::Ref<eng::Text> Label;  // the page's name, said in the device's language on start

    int collected() const { return collected_; }
    void start() override;

private:
    eng::Routine load();
    int collected_ = 0;
};

}  // namespace qv
