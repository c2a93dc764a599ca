/*
 * Fits the egg slots, their boards and the wallpaper to what the main camera sees. awake records
 * the slots, and layout turns screen pixels into world units at the shelf's depth, asks plan for a
 * grid and places everything from it. start, a page turn and a change of screen size or bottom
 * band lead to layout, which works from the recorded scales and can therefore run again and again
 * without drift.
 */
#include "game/shelf_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/screen_scale.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "game/egg_roster.h"

namespace qv {

ENG_REGISTER(ShelfLayout) {
    b.field("Boards", &ShelfLayout::Boards)
        .field("Background", &ShelfLayout::Background)
        .field("TopBand", &ShelfLayout::TopBand)
        .field("BottomBand", &ShelfLayout::BottomBand)
        .field("BottomControls", &ShelfLayout::BottomControls)
        .field("NextPage", &ShelfLayout::NextPage);
}

namespace shelf {

// Tries each column count and keeps the one with the largest cell scale. Rows are rounded up: 25
// eggs in 9 columns need 3 rows. With at most 5 rows, fewer than 5 columns are passed over. On
// equal scales the smaller column count stays.
Grid plan(float width, float height, int eggs, int maxRows, float minimumPitch) {
    Grid best;
    if (width <= 0 || height <= 0 || eggs <= 0 || maxRows <= 0) return best;
    for (int columns = 1; columns <= eggs; ++columns) {
        const int rows = (eggs + columns - 1) / columns;
        if (rows > maxRows) continue;
        const float scale = std::min(width / (columns * kCellWidth), height / (rows * kCellHeight));
        if (scale > best.scale) best = {columns, rows, scale, eggs};
    }
    // With the default pitch of 0 this returns, so the divisions by the pitch below are not
    // reached.
    if (best.scale <= 0 || std::min(width / best.columns, height / best.rows) >= minimumPitch)
        return best;
    // Paging fallback: an area of 10 x 8 with a pitch of 3 gives 3 columns and 2 rows, so 6 eggs a
    // page and 5 pages for 25 eggs. At least one cell remains even where the area is smaller than
    // the pitch.
    const int columns = std::max(1, static_cast<int>(width / minimumPitch));
    const int rows = std::clamp(static_cast<int>(height / minimumPitch), 1, maxRows);
    return {columns, rows, std::min(width / (columns * kCellWidth), height / (rows * kCellHeight)),
            std::min(eggs, columns * rows)};
}

}  // namespace shelf

namespace {
// The width of a sprite at scale 1, in world units.
float spriteWidth(const eng::GameObject& o) {
    // A result of 0 means there is no usable sprite; layout then skips the sizing that would
    // divide by it.
    auto* sprite = o.getComponent<eng::SpriteRenderer>();
    if (!sprite || !sprite->sprite || sprite->pixelsPerUnit <= 0) return 0;
    return static_cast<float>(sprite->sprite->width()) / sprite->pixelsPerUnit;
}
float spriteHeight(const eng::GameObject& o) {
    auto* sprite = o.getComponent<eng::SpriteRenderer>();
    if (!sprite || !sprite->sprite || sprite->pixelsPerUnit <= 0) return 0;
    return static_cast<float>(sprite->sprite->height()) / sprite->pixelsPerUnit;
}
}  // namespace

void ShelfLayout::awake() {
    // Taken before any slot starts: a slot whose egg was opened removes itself, and its place
    // stays empty rather than the others moving up.
    for (eng::Transform* child : transform().children())
        if (child->gameObject().getComponent<EggSelection>()) {
            // Both lists grow together, so one index serves for a slot and its authored scale.
            slots_.emplace_back(&child->gameObject());
            slotScales_.push_back(child->localScale);
        }
}

void ShelfLayout::start() {
    if (eng::GameObject* next = NextPage.get())
        if (auto* button = next->getComponent<eng::Button>()) {
            eng::Ref<ShelfLayout> self(this);
            button->onClick([self] {
                if (ShelfLayout* shelf = self.get()) shelf->nextPage();
            });
        }
    layout();
}

// The band is measured anew each frame because a bottom control may appear, hide or move while the
// screen size stays the same. Half a pixel of difference is tolerated.
void ShelfLayout::update() {
    if (eng::Screen::width() != laidOutWidth_ || eng::Screen::height() != laidOutHeight_ ||
        std::abs(bottomBandPixels() - laidOutBand_) > 0.5f)
        layout();
}

void ShelfLayout::nextPage() {
    // Wraps from the last page to the first.
    page_ = pages_ > 1 ? (page_ + 1) % pages_ : 0;
    layout();
}

float ShelfLayout::bottomBandPixels() const {
    const float w = static_cast<float>(eng::Screen::width()),
                h = static_cast<float>(eng::Screen::height());
    float band = BottomBand * eng::expandScale({w, h}, {1080, 1920});
    const float dpi = eng::Screen::dpi() > 0 ? eng::Screen::dpi() : 160;
    for (const auto& control : BottomControls) {
        const eng::GameObject* o = control.get();
        const auto* rect =
            o && o->activeInHierarchy() ? o->getComponent<eng::RectTransform>() : nullptr;
        if (!rect) continue;
        // The distance from the screen's bottom edge up to the control's top, plus the finger's
        // gap. On a screen 1920 high at 160 dpi, a control whose top is at 1300 asks for 620 +
        // 15.7 pixels. Hidden controls ask for nothing.
        band = std::max(band, h - rect->screenRect().y + shelf::kTapGapMm / 25.4f * dpi);
    }
    return band;
}

// The home camera looks straight along +z at the shelf; the view at the shelf's depth is what
// the eggs are fitted into.
void ShelfLayout::layout() {
    laidOutWidth_ = eng::Screen::width();
    laidOutHeight_ = eng::Screen::height();
    eng::Camera* camera = eng::Camera::main();
    if (!camera || laidOutWidth_ <= 0 || laidOutHeight_ <= 0) {
        eng::log::warning(
            "ShelfLayout: no main camera or no screen; the shelf keeps its authored layout");
        return;
    }
    const glm::vec3 eye = camera->transform().position();
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) / 2);
    const float aspect = static_cast<float>(laidOutWidth_) / static_cast<float>(laidOutHeight_);
    // The view's size grows with distance from the camera, so the measures below hold only at this
    // depth.
    const float depth = transform().position().z - eye.z;
    const float halfHeight = depth * tanHalf, halfWidth = halfHeight * aspect;

    // The bands in screen pixels, then as world heights at the shelf's depth.
    const float unit = eng::expandScale(
        {static_cast<float>(laidOutWidth_), static_cast<float>(laidOutHeight_)}, {1080, 1920});
    const float worldPerPixel = 2 * halfHeight / static_cast<float>(laidOutHeight_);
    const float top = eye.y + halfHeight - TopBand * unit * worldPerPixel;
    laidOutBand_ = bottomBandPixels();
    const float bottom = eye.y - halfHeight + laidOutBand_ * worldPerPixel;
    // Three percent of the view's width stays free on either side.
    const float sideMargin = 0.03f * 2 * halfWidth;
    const float width = 2 * halfWidth - 2 * sideMargin;

    const int slotCount = static_cast<int>(slots_.size());
    const float dpi = eng::Screen::dpi() > 0 ? eng::Screen::dpi() : 160;
    const float worldPerMm = dpi / 25.4f * worldPerPixel;
    // The least pitch is a tap area plus a gap, 11.7 mm between centres, converted to world units.
    // Bands that meet or overlap leave no height, and plan then returns a scale of 0.
    const shelf::Grid grid =
        shelf::plan(width, top - bottom, slotCount, std::max(1, static_cast<int>(Boards.size())),
                    (shelf::kTapSideMm + shelf::kTapGapMm) * worldPerMm);
    if (grid.scale <= 0) {
        eng::log::warning(
            "ShelfLayout: no room for the eggs on this screen; the shelf keeps its authored "
            "layout");
        return;
    }
    // The cells share out the whole area, so that the eggs stand as far apart as it allows.
    const float cellWidth = std::max(shelf::kCellWidth * grid.scale, width / grid.columns),
                cellHeight = std::max(shelf::kCellHeight * grid.scale, (top - bottom) / grid.rows);
    // Each egg is tapped on a disc that leaves a finger's gap to its neighbours.
    const float gap = shelf::kTapGapMm * worldPerMm;
    const float tapRadius = (std::min(cellWidth, cellHeight) - gap) / 2;
    // The grid is centred between the two bands.
    const float gridTop = (top + bottom) / 2 + grid.rows * cellHeight / 2;
    const float z = transform().position().z;

    pages_ = (slotCount + grid.perPage - 1) / grid.perPage;
    // A new screen shape can reduce the pages: someone on the fifth of five lands on the second
    // when only two remain.
    page_ = std::min(page_, pages_ - 1);
    if (eng::GameObject* next = NextPage.get()) next->setActive(pages_ > 1);
    const int first = page_ * grid.perPage, onPage = std::min(grid.perPage, slotCount - first);
    for (int i = 0; i < slotCount; ++i) {
        eng::GameObject* egg = slots_[i].get();
        // The place comes from the slot's index, so a removed egg leaves a hole and still counts
        // towards the pages.
        if (!egg) continue;
        const int place = i - first;
        egg->setActive(place >= 0 && place < onPage);
        if (place < 0 || place >= onPage) continue;
        const int row = place / grid.columns, column = place % grid.columns;
        // A short last row is centred: 7 eggs in a grid of 9 columns stand from -3 to +3 cells
        // around the camera's x.
        const int inRow = std::min(grid.columns, onPage - row * grid.columns);
        const float x = eye.x + (column - (inRow - 1) / 2.f) * cellWidth;
        const float y = gridTop - (row + 0.5f) * cellHeight;
        egg->transform().setPosition({x, y, z});
        egg->transform().localScale = slotScales_[i] * grid.scale;
        // The collider's radius is in the egg's local units, so the world radius is divided by the
        // egg's full scale. This has to follow the new localScale above.
        const float eggScale = egg->transform().lossyScale().x;
        if (auto* disc = egg->getComponent<eng::SphereCollider>(); disc && eggScale > 0)
            disc->radius = std::max(tapRadius, 0.f) / eggScale;
    }

    // Each board's top edge is where its row's eggs stand; the boards run across the view.
    for (int row = 0; row < static_cast<int>(Boards.size()); ++row) {
        eng::GameObject* board = Boards[row].get();
        if (!board) continue;
        // Rows are those of the grid, not of the current page, so a last page with few eggs keeps
        // its empty boards.
        board->setActive(row < grid.rows);
        const float w = spriteWidth(*board), h = spriteHeight(*board);
        if (row >= grid.rows || w <= 0 || h <= 0) continue;
        // From the row's centre down by half an egg, which is where the eggs' feet are.
        const float standY =
            gridTop - (row + 0.5f) * cellHeight - shelf::kEggHalfHeight * grid.scale;
        const float boardHeight = 0.45f * grid.scale;
        board->transform().localScale = {2 * halfWidth / w, boardHeight / h, 1};
        board->transform().setPosition({eye.x, standY - boardHeight / 2, z});
    }

    if (eng::GameObject* wall = Background.get()) {
        const float w = spriteWidth(*wall), h = spriteHeight(*wall);
        // The wallpaper has a depth of its own, so its view size is worked out separately from the
        // shelf's.
        const float wallDepth = wall->transform().position().z - eye.z;
        if (w > 0 && h > 0 && wallDepth > 0) {
            const float wallHalfHeight = wallDepth * tanHalf;
            // A little larger than the view, so no edge of it shows.
            wall->transform().localScale = {2.04f * wallHalfHeight * aspect / w,
                                            2.04f * wallHalfHeight / h, 1};
            wall->transform().setPosition({eye.x, eye.y, wall->transform().position().z});
        }
    }
}

}  // namespace qv
