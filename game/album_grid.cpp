/*
 * Fits the page buttons into the largest square cells the screen allows. First awake records the
 * authored sizes, positions and font sizes of each page and what hangs below it, along with the
 * authored spacing. Then layout compares two candidate grids from albumgrid::plan and writes each
 * piece as its authored value times a scale. As the scale applies to the recorded values and not
 * to the current ones, repeated layouts do not compound.
 */
#include "game/album_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/album_page_button.h"
#include "game/finger_target.h"

namespace qv {

ENG_REGISTER(AlbumGrid) {
    b.field("HomeBand", &AlbumGrid::HomeBand)
        .field("BottomBand", &AlbumGrid::BottomBand)
        .field("Margin", &AlbumGrid::Margin)
        .field("Home", &AlbumGrid::Home);
}

namespace albumgrid {

// Tries each column count and keeps the largest pitch. For 9 pages in 1000 x 600, 3 columns need 3
// rows and give min(333, 200) = 200; 4 and 5 columns also reach 200, but the strict comparison
// keeps the earlier 3 x 3.
Plan plan(float width, float height, int pages) {
    Plan best;
    if (width <= 0 || height <= 0 || pages <= 0) return best;
    for (int columns = 1; columns <= pages; ++columns) {
        // Rounds up, so a partly filled last row still gets its height: 7 pages in 3 columns take
        // 3 rows.
        const int rows = (pages + columns - 1) / columns;
        const float pitch =
            std::min(width / static_cast<float>(columns), height / static_cast<float>(rows));
        if (pitch > best.pitch) best = {columns, rows, pitch};
    }
    return best;
}

}  // namespace albumgrid

namespace {
// Between two pages, for a small finger to tap one and not the other.
constexpr float kPageGapMm = 2.5f;

// Adds the parent before its children, which puts the page itself at index 0; layout relies on
// that to place it differently from its contents.
void collect(eng::GameObject& object, std::vector<eng::Ref<eng::GameObject>>& out) {
    out.emplace_back(&object);
    for (eng::Transform* child : object.transform().children()) collect(child->gameObject(), out);
}

}  // namespace

void AlbumGrid::awake() {
    std::vector<glm::vec2> centres;
    for (eng::Transform* child : transform().children()) {
        eng::GameObject& page = child->gameObject();
        auto* pageRect = page.getComponent<eng::RectTransform>();
        if (!page.getComponent<AlbumPageButton>() || !pageRect) continue;
        Page p;
        p.side = pageRect->sizeDelta.x;
        std::vector<eng::Ref<eng::GameObject>> objects;
        collect(page, objects);
        for (auto& o : objects) {
            Piece piece;
            if (auto* r = o->getComponent<eng::RectTransform>()) {
                piece.rect = eng::Ref<eng::RectTransform>(r);
                piece.size = r->sizeDelta;
                piece.position = r->anchoredPosition;
            }
            if (auto* t = o->getComponent<eng::Text>()) {
                piece.text = eng::Ref<eng::Text>(t);
                piece.fontSize = t->fontSize;
            }
            // Added even when the object has neither a rectangle nor a text, so the order of the
            // pieces stays that of the hierarchy.
            p.pieces.push_back(piece);
        }
        centres.push_back(pageRect->anchoredPosition);
        pages_.push_back(std::move(p));
    }
    // The authored spacing is the nearest distance between two page centres.
    for (size_t i = 0; i < centres.size(); ++i)
        for (size_t j = i + 1; j < centres.size(); ++j) {
            // The larger of the two axis distances: side neighbours 300 apart and diagonal ones
            // offset by 300 both ways each give 300. Coinciding centres give 0 and are passed over
            // below, since the spacing is later a divisor.
            const float d = std::max(std::abs(centres[i].x - centres[j].x),
                                     std::abs(centres[i].y - centres[j].y));
            if (d > 0 && (authoredPitch_ == 0 || d < authoredPitch_)) authoredPitch_ = d;
        }
    if (pages_.empty())
        eng::log::warning("AlbumGrid: '" + gameObject().name() +
                          "' holds no album page buttons; there is nothing to lay out");
}

void AlbumGrid::layout() {
    auto* own = gameObject().getComponent<eng::RectTransform>();
    if (!own || pages_.empty()) return;
    // On the canvas itself, the pages anchor to what the canvas gives its children.
    auto* canvas = gameObject().getComponent<eng::Canvas>();
    const eng::Rect area = canvas ? canvas->rect() : own->rect();
    // Home is laid out before this (children first): its corner, a finger's gap around it.
    eng::Canvas* drawnOn = eng::canvasOf(gameObject());
    const float gap = drawnOn ? finger::canvasUnits(kPageGapMm, *drawnOn) : 0;
    float band = HomeBand;
    if (eng::GameObject* home = Home.get())
        if (auto* r = home->getComponent<eng::RectTransform>(); r && home->activeInHierarchy()) {
            const eng::Rect h = r->rect();
            // Measures how far the button reaches in from the left edge and down from the top
            // edge. With the left edge at -500, the button's right side at -100 and a gap of 20,
            // the band becomes 420 instead of 380.
            band = std::max({band, h.xMax() - area.x + gap, area.yMax() - h.y + gap});
        }
    // The band is compared as well as the area, because the home button can grow while the canvas
    // keeps its size.
    if (area == laidOut_ && band == laidOutBand_) return;
    laidOut_ = area;
    laidOutBand_ = band;
    const int count = static_cast<int>(pages_.size());
    // The home button's corner: beside the grid (a band down each side) or above it.
    const albumgrid::Plan beside =
        albumgrid::plan(area.width - 2 * band, area.height - BottomBand - Margin, count);
    // Only the height gives up the home band here; the grid beside the button loses it on both
    // sides, which keeps that grid centred across the screen.
    const albumgrid::Plan above =
        albumgrid::plan(area.width - 2 * Margin, area.height - band - BottomBand, count);
    const bool besideWins = beside.pitch >= above.pitch;
    const albumgrid::Plan grid = besideWins ? beside : above;
    if (grid.pitch <= 0 || authoredPitch_ <= 0) {
        eng::log::warning(
            "AlbumGrid: no room for the album pages; they keep their authored layout");
        return;
    }
    // The pages grow with the grid but keep a finger's gap between them.
    const float scale = grid.pitch / authoredPitch_;
    // The grid's centre, relative to the centre of this rectangle, which the pages anchor to.
    const float top = besideWins ? area.height / 2 - Margin : area.height / 2 - band;
    const float bottom = -area.height / 2 + BottomBand;
    // With a height of 1000 and the default bands, a grid beside the button has its top at 480 and
    // its bottom at -280, so its centre lies at 100, above the banner.
    const float centreY = (top + bottom) / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / grid.columns, column = i % grid.columns;
        // A short last row is centred by its own count: the seventh page in 3 columns is alone in
        // its row and lands at x = 0.
        const int inRow = std::min(grid.columns, count - row * grid.columns);
        const glm::vec2 at{
            (static_cast<float>(column) - (inRow - 1) / 2.f) * grid.pitch,
            centreY + ((grid.rows - 1) / 2.f - static_cast<float>(row)) * grid.pitch};
        // With a scale of 2, a side of 290 would grow to 580; in a pitch of 600 with a gap of 30
        // it is held to 570, a scale of about 1.97.
        const float side = pages_[i].side;
        const float grown =
            side > 0 && side * scale > grid.pitch - gap ? (grid.pitch - gap) / side : scale;
        // When the gap is as wide as the pitch or wider, the capped scale is zero or negative and
        // would collapse or flip the page, so the plain scale is used.
        const float pieceScale = grown > 0 ? grown : scale;
        const std::vector<Piece>& pieces = pages_[i].pieces;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& piece = pieces[k];
            if (eng::RectTransform* r = piece.rect.get()) {
                r->sizeDelta = piece.size * pieceScale;
                // Only the page moves to its grid cell; the pieces on it keep their authored
                // offsets, scaled with it.
                r->anchoredPosition = k == 0 ? at : piece.position * pieceScale;
            }
            // Font sizes are whole numbers, so the scaled size is rounded and never drops below 1.
            if (eng::Text* t = piece.text.get())
                t->fontSize =
                    std::max(1, static_cast<int>(std::lround(piece.fontSize * pieceScale)));
        }
    }
}

}  // namespace qv
