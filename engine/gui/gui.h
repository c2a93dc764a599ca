#pragma once
// The immediate-mode GUI, called from components' onGUI. Rectangles are screen pixels with
// the origin at the top left and y downwards.
//
// Depth: lower is in front. Draw commands are recorded per depth and flattened back to
// front; input goes front to back: the frontmost control under the pointer takes it. A
// button fires when a press began and ended inside it and no control in front of it took
// the pointer; one drawn with alpha 0 is invisible and still takes input. Boxes, labels and
// textures never take input.
//
// Every frame the GUI runs every onGUI twice: a layout pass that only records where the
// controls are, then the drawing pass, in which controls answer against this frame's layout.
// A control is known by its position in its component's call order, so a GUI that changes
// its controls between the two passes may misattribute a press; another component's controls
// coming or going between a press and its release do not. Depth, colours and matrix reset at the
// start of each pass and otherwise carry over from one onGUI to the next: set them in every
// onGUI that relies on them.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/gui/text/text_layout.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace eng {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// The pointer (and the keyboard's text) as the GUI reads it each frame; the input module (or
// a test) sets it.
struct GuiPointer {
    glm::vec2 position{-1, -1};  // top-left origin
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 wheel{0, 0};  // steps this frame: y > 0 away from the user
    std::string typed;      // text typed this frame; '\b' backspace, '\n' enter
};

// Pixels of a style's background picture kept at their size along each edge while the middle
// stretches (a nine-slice); all 0 stretches the whole picture.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

struct GUIStyleState {
    std::shared_ptr<Texture> background;  // stretched over the control; null: none
    Color textColor = Color::white();
};

struct GUIStyle {
    GUIStyleState normal;
    GUIStyleState hover;   // under the pointer (button); a null background uses normal's
    GUIStyleState active;  // pressed (button); likewise
    int fontSize = 0;      // 0: the skin's font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    float padding = 4;  // text inset on every side
    RectOffset border;  // of the backgrounds
};

struct GUISkin {
    int fontSize = 16;
    GUIStyle box, label, button, textArea;
};

// Scene files write a style as an object of the members above, a state as {"background":
// picture path or null, "textColor": colour}, a border as {"left", "right", "top", "bottom"}
// and a skin as {"fontSize", "box", "label", "button", "textArea"}. Members left out keep the
// field's value, so a scene can change one member of a style.
template <>
struct FieldCodec<RectOffset> {
    static bool read(RectOffset& v, const FieldReader& r, std::string& error);
    static std::string print(const RectOffset& v);
};
template <>
struct FieldCodec<GUIStyleState> {
    static bool read(GUIStyleState& v, const FieldReader& r, std::string& error);
    static std::string print(const GUIStyleState& v);
};
template <>
struct FieldCodec<GUIStyle> {
    static bool read(GUIStyle& v, const FieldReader& r, std::string& error);
    static std::string print(const GUIStyle& v);
};
template <>
struct FieldCodec<GUISkin> {
    static bool read(GUISkin& v, const FieldReader& r, std::string& error);
    static std::string print(const GUISkin& v);
};

class GUI {
public:
    static int depth();
    static void setDepth(int depth);
    // Tints everything drawn.
    static Color color();
    static void setColor(const Color& c);
    // Tints backgrounds only.
    static Color backgroundColor();
    static void setBackgroundColor(const Color& c);
    // Tints text and content textures only.
    static Color contentColor();
    static void setContentColor(const Color& c);

    // Applied to every rectangle drawn (and to the pointer for hit tests).
    static glm::mat4 matrix();
    static void setMatrix(const glm::mat4& m);
    // Rotates what follows by `degrees` (clockwise on screen) about `pivot` (screen pixels).
    static void rotateAroundPivot(float degrees, glm::vec2 pivot);
    static void scaleAroundPivot(glm::vec2 scale, glm::vec2 pivot);

    static void drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                            ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);
    static void box(const Rect& rect, std::string_view text);
    static void box(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void label(const Rect& rect, std::string_view text);
    static void label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void label(const Rect& rect, const std::shared_ptr<Texture>& image);
    // The largest font size up to the style's at which `text` fits inside `rect` less the
    // style's padding (at least 1); the style's size outside a GUI pass.
    static int fittingFontSize(const Rect& rect, std::string_view text, const GUIStyle& style);
    static bool button(const Rect& rect, std::string_view text);
    static bool button(const Rect& rect, std::string_view text, const GUIStyle& style);
    static bool button(const Rect& rect, const std::shared_ptr<Texture>& image);
    static bool button(const Rect& rect, const std::shared_ptr<Texture>& image,
                       const GUIStyle& style);
    // Shows the text in a box; the text is returned as given (no keyboard editing here).
    static std::string textArea(const Rect& rect, std::string_view text);
    static std::string textArea(const Rect& rect, std::string_view text, const GUIStyle& style);

    // True in the layout pass, false in the drawing pass and outside the GUI. A counter or
    // timer advanced in onGUI advances in one pass only, so that it moves once a frame.
    static bool isLayoutPass();

    // The skin of the running GUI (a default one without it).
    static GUISkin& skin();

    static void setPointer(const GuiPointer& pointer);
    static const GuiPointer& pointer();
    // Whether a control of the last frame that takes input lies under `position` (top-left
    // origin): a press there belongs to the GUI, not to the scene behind it.
    static bool takesInputAt(glm::vec2 position);
};

}  // namespace eng
