#pragma once
// The home shelf fitted to the screen: the 25 egg slots stand in rows on the shelf boards,
// as many to a row as the screen's shape allows (five rows of five on a phone, three long rows
// on a landscape tablet), between a band at the top (the promotion spots) and one at the
// bottom (the home buttons and a banner). The eggs keep their slot order, row by row from the
// top left; an opened egg leaves its place empty. The cells share out the whole area, and each
// egg takes taps on a disc that fills its cell less a finger's gap to its neighbours. Where the
// screen is too small for all 25 at a finger's size, the eggs stand on pages of the shelf, and
// a button turns to the next page. The wallpaper
// covers the whole view. The layout is made again whenever the screen changes size or turns.
#include <vector>

#include "engine/core/game_object.h"

namespace qv {

namespace shelf {
// Unscaled cell of one egg: the egg model is about 1.45 wide and 2 tall.
constexpr float kCellWidth = 1.7f;
constexpr float kCellHeight = 2.4f;
constexpr float kEggHalfHeight = 1.f;
// Between the tap areas of two eggs, in millimetres on the screen.
constexpr float kTapGapMm = 2.5f;
// The least side of an egg's tap area, in millimetres on the screen.
constexpr float kTapSideMm = 9.2f;

struct Grid {
    int columns = 0;
    int rows = 0;
    float scale = 0;  // of the cell; 0 when nothing fits
    int perPage = 0;  // eggs on one page of the shelf
};

// The grid of at most `maxRows` rows that shows `eggs` cells largest in a width x height area,
// all on one page when that leaves their centres at least `minimumPitch` apart; else a page
// holds as many cells as fit at that pitch, and the eggs take as many pages as they need.
Grid plan(float width, float height, int eggs, int maxRows, float minimumPitch = 0);
}  // namespace shelf

class ShelfLayout : public eng::Component {
    ENG_COMPONENT(ShelfLayout, eng::Component)
public:
    std::vector<eng::Ref<eng::GameObject>> Boards;  // one per row, top first; the unused are hidden
    eng::Ref<eng::GameObject> Background;           // a sprite stretched over the view
    // Bands kept free of eggs, in units of a 1080 x 1920 screen (the canvases' expanding rule).
    float TopBand = 280;
    float BottomBand = 500;
    // Canvas controls in the bottom band: the eggs stay a finger's gap above the highest.
    std::vector<eng::Ref<eng::GameObject>> BottomControls;
    // The button that turns to the next page of eggs; it shows only when there is more than one.
    eng::Ref<eng::GameObject> NextPage;

    int page() const { return page_; }
    int pages() const { return pages_; }
    void nextPage();

    void awake() override;
    void start() override;
    void update() override;

private:
    void layout();
    // The bottom band in screen pixels: BottomBand or the top of the bottom controls.
    float bottomBandPixels() const;
    std::vector<eng::Ref<eng::GameObject>> slots_;  // the eggs in authored order
    std::vector<glm::vec3> slotScales_;             // their authored scales
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
    float laidOutBand_ = 0;
    int page_ = 0, pages_ = 1;
};

}  // namespace qv
