#pragma once
// What the quit menu and the social networks screen share: a picture placed by one of nine
// anchors and scaled down on big screens, buttons given in picture units, the freeze of the
// game's time while a screen is up, and the plate in front of the camera that catches every
// touch meant for the game.
#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/render/rect.h"

namespace eng {
class GraphicRaycaster;
}

namespace qv {

// Which screen's reduction steps apply: the social screen keeps its size at 250 mm and below.
enum class MenuReduction { QuitMenu, SocialScreen };

// The screen's diagonal in millimetres (a density of 0 counts as 300).
float screenDiagonalMm(int width, int height, float dpi);
// The picture scale `s` after the reduction for a screen of `diagonalMm`.
float reducedMenuScale(float s, float diagonalMm, MenuReduction steps);

// The nine anchors in the order LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle,
// LeftBottom, MiddleBottom, RightBottom; the last one set wins, none set is the top left.
using MenuAnchors = std::array<bool, 9>;
struct MenuMargins {
    int overall = 0, left = 0, right = 0, top = 0, bottom = 0;
};

struct MenuLayout {
    float p = 1;  // screen pixels per picture pixel
    float s = 1;  // the picture scale after the reduction
    eng::Rect picture;
    // A rectangle in picture units (s * p screen pixels) from the picture's top-left corner.
    eng::Rect unit(float x, float y, float w, float h) const {
        const float k = s * p;
        return {picture.x + x * k, picture.y + y * k, w * k, h * k};
    }
};

// The picture of `pictureWidth` x `pictureHeight` pixels on a `width` x `height` screen, `s`
// already reduced.
MenuLayout menuLayout(int width, int height, int pictureWidth, int pictureHeight, float s,
                      const MenuAnchors& anchors, const MenuMargins& margins);

// A button's touch area less a strip down each side, so that buttons a picture draws edge to
// edge keep the gap a child's finger needs (2 mm) between their touch areas; `dpi` 0 counts as
// 300.
eng::Rect fingerSpaced(const eng::Rect& button, float dpi);

// Captions over a picture's buttons: white, centred, on one line unless they hold a break.
eng::GUIStyle menuCaptionStyle();
// A caption's font size: `heightShare` of the box's height, smaller where the text would not
// fit the box's width on one line.
int captionFontSize(const eng::Rect& box, std::string_view text, float heightShare);

// The time freeze and the blocking plate of one screen.
class MenuHold {
public:
    explicit MenuHold(std::string plateName) : plateName_(std::move(plateName)) {}

    // Remembers a running time scale, then holds it at 0 while `freeze`.
    void freezeStep(bool freeze);
    // Restores the remembered time scale, removes the plate and gives the ray casters back.
    void release(bool rayban);
    // Makes the plate (unless one of its name exists) and switches off the enabled ray casters.
    void makePlate(float raybanDistance);
    // Turns the plate to face the camera; call each frame.
    void facePlate();
    bool plateExists() const { return static_cast<bool>(plate_); }

private:
    std::string plateName_;
    float savedTimeScale_ = 0;
    eng::Ref<eng::GameObject> plate_;
    std::vector<eng::Ref<eng::GraphicRaycaster>> raycasters_;
};

}  // namespace qv
