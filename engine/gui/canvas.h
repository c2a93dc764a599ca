#pragma once
// The retained UI canvas: a Canvas component draws the UI elements below its object over the
// 3D scene (after it, before the immediate-mode GUI), parents before children, siblings in
// order. Canvas space is screen pixels with the origin at the bottom left, y up.
//
// Input: each frame the pointer goes to the frontmost element whose graphic is a raycast
// target, on a canvas whose GraphicRaycaster is enabled, while an enabled EventSystem exists.
// The element (or the nearest parent) with a Button, ScrollBar or InputField receives it;
// anything else in front blocks it.
#include <functional>
#include <memory>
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
    int sortingOrder = 0;  // higher draws over lower
    float scaleFactor = 1;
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

    // In canvas pixels (bottom-left origin); the canvas itself fills the screen.
    Rect rect() const;
};

class Graphic : public Component {
    ENG_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;
    virtual void draw(DrawList2D& list, const Rect& screenRect) const { (void)list; (void)screenRect; }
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
    void draw(DrawList2D& list, const Rect& screenRect) const override;
};

class Text : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;
    Text() { raycastTarget = false; }
    void draw(DrawList2D& list, const Rect& screenRect) const override;
};

class Button : public Component {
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

// A bar with a handle: value 0..1 along the bar, size the handle's share of it. Dragging
// along the bar moves the value.
class ScrollBar : public Component {
    ENG_COMPONENT(ScrollBar, Component)
public:
    bool vertical = true;
    float value = 0;
    float size = 0.2f;
    Ref<RectTransform> handleRect;
    void setValue(float v);
    void onValueChanged(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void drag(glm::vec2 canvasPoint);
    void lateUpdate() override;

private:
    std::vector<std::function<void(float)>> listeners_;
};

// Multi-line text entry into the Text of `textComponent` (or of its own object). A tap
// focuses it; typed text arrives through appendText.
class InputField : public Component {
    ENG_COMPONENT(InputField, Component)
public:
    bool multiLine = true;
    int characterLimit = 0;  // 0: none
    bool interactable = true;
    Ref<Text> textComponent;
    std::string text() const { return text_; }
    void setText(const std::string& t);
    void appendText(const std::string& typed);
    bool focused() const { return focused_; }
    void setFocused(bool on) { focused_ = on && interactable; }
    void onValueChanged(std::function<void(const std::string&)> l) { listeners_.push_back(std::move(l)); }

private:
    Text* target() const;
    std::string text_;
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

// What takes the pointer at a position (screen pixels, top-left origin): the handler (Button,
// ScrollBar, InputField) of the frontmost raycast target, or the target itself when it only
// blocks; null where no canvas takes input.
Component* canvasInputAt(glm::vec2 position);

// Used by the GUI subsystem.
void drawCanvases(DrawList2D& list);
void dispatchCanvasInput(const GuiPointer& pointer);

}  // namespace eng
