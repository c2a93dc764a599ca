#pragma once
// The album overview's page buttons in a grid that fills the screen: as many columns as give
// the largest pages, clear of the home button (beside the grid when the screen is wide, above
// it otherwise) and of a banner at the bottom. A page and everything on it (the toy pictures,
// its name, its count) grow together, so the names stay readable on a tablet. The grid is laid
// out again whenever the canvas changes size or turns.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/gui/canvas.h"

namespace qv {

namespace albumgrid {
struct Plan {
    int columns = 0;
    int rows = 0;
    float pitch = 0;  // canvas units from one page's centre to the next; 0 when nothing fits
};
// The grid of `pages` square cells that shows them largest in a width x height area.
Plan plan(float width, float height, int pages);
}  // namespace albumgrid

class AlbumGrid : public eng::Component, public eng::CanvasHandler {
    ENG_COMPONENT(AlbumGrid, eng::Component)
public:
    // Canvas units: the home button's corner kept free (beside or above the grid), the
    // banner's band at the bottom, the margin at the other edges.
    float HomeBand = 380;
    float BottomBand = 220;
    float Margin = 20;
    // The home button: where it has grown for a finger, its corner widens to keep it clear.
    eng::Ref<eng::GameObject> Home;

    void awake() override;
    void layout() override;

private:
    struct Piece {
        eng::Ref<eng::RectTransform> rect;
        glm::vec2 size{0, 0}, position{0, 0};  // as authored
        eng::Ref<eng::Text> text;
        int fontSize = 0;
    };
    struct Page {
        std::vector<Piece> pieces;  // the page first, then what is on it
        float side = 0;             // the page's authored width
    };
    std::vector<Page> pages_;
    float authoredPitch_ = 0;  // the authored distance between neighbouring pages
    eng::Rect laidOut_;
    float laidOutBand_ = 0;
};

}  // namespace qv
