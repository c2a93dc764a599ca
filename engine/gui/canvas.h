#pragma once
// The retained UI canvas: a Canvas component draws the UI elements below its object over the
// 3D scene (after it, before the immediate-mode GUI), parents before children, siblings in
// order. Canvas space is screen pixels with the origin at the bottom left, y up.
//
// Canvas units are screen pixels divided by the canvas's scale (its CanvasScaler's, else its
// scaleFactor); a canvas's direct children anchor to the screen less the scaler's margins.
//
// Before it is drawn, and before the pointer is tested against it, the canvas lays out: every
// CanvasHandler's layout() runs, children before their parents (a list sizes itself before the
// scroll view that holds it places it).
//
// Input: each frame the pointer goes to the frontmost element whose graphic is a raycast
// target and is not clipped away, on a canvas whose GraphicRaycaster is enabled, while an
// enabled EventSystem exists. Anything in front blocks what is behind it. From that element
// up to its canvas, the nearest handler that takes presses gets the press and, on release
// over it, the click; the nearest that takes drags gets the drag once the pointer has moved
// 5 dp (at once when it also took the press), and the press then clicks nothing; the
// nearest that takes the wheel gets the wheel. A press focuses the input field it lands on
// and unfocuses any other; typed text goes to the focused field.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/gui/text/text_layout.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace eng {

class DrawList2D;
struct GuiPointer;

class Canvas : public Component {
    ENG_COMPONENT(Canvas, Component)
public:
    int sortingOrder = 0;   // higher draws over lower
    float scaleFactor = 1;  // used without a CanvasScaler
    // Screen pixels per canvas unit.
    float scale() const;
    // What the direct children anchor to, in canvas units: the screen less the margins.
    Rect rect() const;
};

// The canvas above (or on) an object; null outside any canvas.
Canvas* canvasOf(const GameObject& object);

// The pointer as a canvas handler sees it.
struct PointerEvent {
    glm::vec2 screen{0, 0};  // screen pixels, top-left origin
    glm::vec2 point{0, 0};   // canvas units of the handler's canvas, bottom-left origin
    glm::vec2 delta{0, 0};   // canvas units moved since the last call
};

// Implemented beside Component by canvas components that lay out or take the pointer.
class CanvasHandler {
public:
    virtual ~CanvasHandler() = default;
    virtual void layout() {}
    // Its children are drawn and hit only inside its rectangle.
    virtual bool clipsChildren() const { return false; }
    virtual bool takesPress() const { return false; }
    virtual void pointerDown(const PointerEvent&) {}
    // click: the release is over it, no drag took the press, and input is on.
    virtual void pointerUp(const PointerEvent&, bool click) { (void)click; }
    virtual bool takesDrag() const { return false; }
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void endDrag(const PointerEvent&) {}
    virtual bool takesWheel() const { return false; }
    // `steps` of the wheel: y > 0 away from the user, x > 0 to the right.
    virtual void wheel(glm::vec2 steps) { (void)steps; }
};

// Switches canvas input on and off as a whole; no enabled one means no canvas input.
class EventSystem : public Component {
    ENG_COMPONENT(EventSystem, Component)
public:
    static EventSystem* current();
};

// A canvas takes input only with this enabled on its object.
class GraphicRaycaster : public Component {
    ENG_COMPONENT(GraphicRaycaster, Component)
};

// An anchored rectangle: the anchors are fractions of the parent's rectangle, the size and
// position are added in pixels, the pivot is the point that sits at the anchored position.
class RectTransform : public Component {
    ENG_COMPONENT(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 anchoredPosition{0, 0};

    // In canvas units (bottom-left origin).
    Rect rect() const;
    // Placed in the given parent rectangle.
    Rect rectIn(const Rect& parent) const;
    // In screen pixels, top-left origin.
    Rect screenRect() const;
    // The part of screenRect that shows through the clipping parents (a scroll view's
    // viewport); empty (zero size) when none of it shows.
    Rect visibleScreenRect() const;
};

class Graphic : public Component {
    ENG_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // screenRect: top-left origin; clip: the scissor (empty: none).
    virtual void draw(DrawList2D& list, const Rect& screenRect, const Rect& clip) const {
        (void)list, (void)screenRect, (void)clip;
    }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

// A picture; fillAmount draws only a part: from the left, from the bottom, or clockwise
// from the top.
class Image : public Graphic {
    ENG_COMPONENT(Image, Graphic)
public:
    std::shared_ptr<Texture> texture;  // null: a plain rectangle of the colour
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    void draw(DrawList2D& list, const Rect& screenRect, const Rect& clip) const override;
};

class Text : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    std::string text;
    int fontSize = 24;  // canvas units, scaled with the canvas as its rectangle is
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;
    // Takes a smaller font size, down to half, where the text's lines would not fit its
    // rectangle (a script with tall lines, a language with long words).
    bool shrinkToFit = false;
    Text() { raycastTarget = false; }
    void draw(DrawList2D& list, const Rect& screenRect, const Rect& clip) const override;
    // How the text is laid out in `screenRect` (the font size scaled with its canvas); null
    // without a GUI.
    std::optional<TextLayoutParams> layoutParams(const Rect& screenRect) const;
};

class Button : public Component, public CanvasHandler {
    ENG_COMPONENT(Button, Component)
public:
    bool interactable = true;
    // Returned ids remove a listener again.
    int onClick(std::function<void()> listener);
    int onPress(std::function<void()> listener);
    int onRelease(std::function<void()> listener);
    void removeListener(int id);
    // What the pointer does to it (called by the canvas input).
    void press();
    void release(bool inside);
    // Runs the click listeners as a tap would (another input acting as this button).
    void click();
    bool takesPress() const override { return true; }
    void pointerDown(const PointerEvent&) override { press(); }
    void pointerUp(const PointerEvent&, bool click) override { release(click); }

private:
    struct Listener {
        int id;
        int kind;  // 0 click, 1 press, 2 release
        std::function<void()> call;
    };
    int add(int kind, std::function<void()> listener);
    void fire(int kind);
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

// Sets the fill amount of `fill` (or of the Image on its own object) to the value.
class ProgressBar : public Component {
    ENG_COMPONENT(ProgressBar, Component)
public:
    Ref<Image> fill;
    float value() const { return value_; }
    void setValue(float v);

private:
    float value_ = 0;
};

// Shows one of a set of named textures on the Image of its object.
class SpriteSelector : public Component {
    ENG_COMPONENT(SpriteSelector, Component)
public:
    std::vector<std::string> names;
    std::vector<std::shared_ptr<Texture>> textures;
    std::string spriteName;
    void start() override;
    // False (logged) for a name not in the set; the picture is then unchanged.
    bool setSpriteName(const std::string& name);
};

// A bar with a handle: value 0..1 along the bar (from the bottom, or from the left), size the
// handle's share of it. Pressing or dragging on the bar puts the handle's centre there.
class ScrollBar : public Component, public CanvasHandler {
    ENG_COMPONENT(ScrollBar, Component)
public:
    bool vertical = true;
    float value = 0;
    float size = 0.2f;
    Ref<RectTransform> handleRect;
    void setValue(float v);
    void onValueChanged(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // Moves the value to a point in canvas units.
    void dragTo(glm::vec2 canvasPoint);
    // Places the handle.
    void layout() override;
    bool takesPress() const override { return true; }
    void pointerDown(const PointerEvent& e) override { dragTo(e.point); }
    bool takesDrag() const override { return true; }
    void drag(const PointerEvent& e) override { dragTo(e.point); }

private:
    std::vector<std::function<void(float)>> listeners_;
};

// Text entry into the Text of `textComponent` (or of its own object). A tap focuses it;
// typed text (from the window's keyboard or a script) goes to the focused field.
class InputField : public Component, public CanvasHandler {
    ENG_COMPONENT(InputField, Component)
public:
    bool multiLine = true;
    int characterLimit = 0;  // 0: none
    bool interactable = true;
    Ref<Text> textComponent;
    std::string text() const { return text_; }
    void setText(const std::string& t);
    // Typed text, applied only while focused: '\b' deletes the character before the end,
    // '\n' starts a line (multi-line) or ends the editing (single line: unfocuses and calls
    // the end-edit listeners); other control characters are dropped.
    void typeText(const std::string& typed);
    bool focused() const { return focused_; }
    void setFocused(bool on);
    void onValueChanged(std::function<void(const std::string&)> l) {
        listeners_.push_back(std::move(l));
    }
    void onEndEdit(std::function<void(const std::string&)> l) {
        endEditListeners_.push_back(std::move(l));
    }
    void onDisable() override { focused_ = false; }
    bool takesPress() const override { return true; }

private:
    Text* target() const;
    std::string text_;
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> listeners_;
    std::vector<std::function<void(const std::string&)>> endEditListeners_;
};

// What takes the pointer at a position (screen pixels, top-left origin): the nearest handler
// that takes a press or a drag above the frontmost raycast target, or the target itself when it
// only blocks; null where no canvas takes input.
Component* canvasInputAt(glm::vec2 position);

// Used by the GUI subsystem.
void drawCanvases(DrawList2D& list);
void dispatchCanvasInput(const GuiPointer& pointer);

}  // namespace eng
