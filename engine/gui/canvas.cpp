/*
 * Lays out, draws and feeds input to the component-based GUI. A frame's drawing sorts the root
 * canvases, runs layout over their trees, then flattens each tree into a back-to-front list of
 * graphics with screen rectangles and clips. Input builds the same list and reads it from the
 * front, giving a chain of objects from the hit element up to its canvas, in which the nearest
 * willing handler gets the event. The pointer's hold and the focused field persist between frames.
 * Layout must come before collecting, because it can move the rectangles that drawing and hit
 * tests use.
 */
#include "engine/gui/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/screen_scale.h"
#include "engine/input/full_screen_menus.h"
#include "engine/render/screen.h"

namespace eng {

ENG_REGISTER(Canvas) {
    b.field("sortingOrder", &Canvas::sortingOrder).field("scaleFactor", &Canvas::scaleFactor);
}
ENG_REGISTER(EventSystem) {}
ENG_REGISTER(GraphicRaycaster) {}
ENG_REGISTER(RectTransform) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}
ENG_REGISTER(Graphic) {
    b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
ENG_REGISTER(Image) {
    b.field("texture", &Image::texture)
        .field("filled", &Image::filled)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount);
}
ENG_REGISTER(Text) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wordWrap", &Text::wordWrap)
        .field("shrinkToFit", &Text::shrinkToFit);
}
ENG_REGISTER(Button) {
    b.field("interactable", &Button::interactable);
}
ENG_REGISTER(ProgressBar) {
    b.field("fill", &ProgressBar::fill);
}
ENG_REGISTER(SpriteSelector) {
    b.field("names", &SpriteSelector::names)
        .field("textures", &SpriteSelector::textures)
        .field("spriteName", &SpriteSelector::spriteName);
}
ENG_REGISTER(ScrollBar) {
    b.field("vertical", &ScrollBar::vertical)
        .field("value", &ScrollBar::value)
        .field("size", &ScrollBar::size)
        .field("handleRect", &ScrollBar::handleRect);
}
ENG_REGISTER(InputField) {
    b.field("multiLine", &InputField::multiLine)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textComponent", &InputField::textComponent);
}

namespace {
// Canvas units (bottom-left origin) to screen pixels (top-left origin).
Rect toScreen(const Rect& r, float scale) {
    // The upper edge becomes y. On a 600 pixel high screen at scale 2, y 10 with height 20 gives
    // 600 - 30 * 2 = 540, height 40.
    return {r.x * scale, Screen::height() - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}

// Rectangles that do not meet give a size of zero, never a negative one.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Strict comparisons: two rectangles that merely share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The component as a canvas handler, or null. Being one is a property of the class, so the
// cast (slow: it compares type names) runs only for classes known to be handlers.
CanvasHandler* asHandler(Component& c) {
    // Keyed by class and kept for the life of the process; the first component seen of a class
    // answers for the rest of it.
    static std::unordered_map<const TypeInfo*, bool> isHandler;
    auto [it, fresh] = isHandler.try_emplace(&c.type(), false);
    if (fresh) it->second = dynamic_cast<CanvasHandler*>(&c) != nullptr;
    return it->second ? dynamic_cast<CanvasHandler*>(&c) : nullptr;
}

template <class F>
void forEachHandler(GameObject& object, F&& f) {
    // Disabled or inactive components are passed over, so switching one off also stops its layout,
    // clipping and input.
    for (auto& c : object.components())
        if (auto* h = asHandler(*c); h && c->isActiveAndEnabled()) f(*c, *h);
}

bool clipsChildren(GameObject& object) {
    bool clips = false;
    forEachHandler(object,
                   [&](Component&, CanvasHandler& h) { clips = clips || h.clipsChildren(); });
    return clips;
}

struct Element {
    // Plain pointers: an element is good only while the tree it was collected from stays
    // unchanged.
    GameObject* object;
    Graphic* graphic;
    Rect screen;
    // The clip comes from the object's ancestors; its own clipping applies to its children alone.
    bool clipped;  // drawn and hit only inside `clip`
    Rect clip;
    bool hit(glm::vec2 p) const { return screen.contains(p) && (!clipped || clip.contains(p)); }
};

// Where the walk of a canvas stands: its scale and rectangle, and the clip so far.
struct Walk {
    // Handed down by value, so a clip or scale set in one branch does not reach its siblings.
    float scale;
    Rect canvasRect;  // canvas units
    bool clipped;
    Rect clip;  // screen pixels
};

// Walks the visible hierarchy with each object's rectangle (canvas units), placed as
// RectTransform::rect places it: in the parent's rectangle, or the canvas's where the parent
// has none.
void collect(GameObject& object, const Rect& parentRect, Walk walk, std::vector<Element>& out) {
    if (!object.activeInHierarchy()) return;
    auto* rt = object.getComponent<RectTransform>();
    // Used when the object has neither a canvas nor a RectTransform; its children are then placed
    // in the whole canvas.
    Rect rect = walk.canvasRect;
    if (auto* nested = object.getComponent<Canvas>()) {
        // A canvas inside another fills the screen at its own scale.
        walk.scale = nested->scale();
        // The root canvas takes this branch too, so a RectTransform on a canvas object does not
        // place it here. A clip from outside stays in force.
        rect = walk.canvasRect = nested->rect();
    } else if (rt) {
        rect = rt->rectIn(parentRect);
    }
    Rect screen = toScreen(rect, walk.scale);
    // Skips only this object's graphics. Its children are still walked, since they may lie outside
    // its rectangle and inside the clip.
    if (rt && (!walk.clipped || overlaps(screen, walk.clip)))
        for (auto& c : object.components())
            if (c->isActiveAndEnabled() && c->type().isA(Graphic::staticType()))
                out.push_back(
                    {&object, static_cast<Graphic*>(c.get()), screen, walk.clipped, walk.clip});
    if (rt && clipsChildren(object)) {
        walk.clip = walk.clipped ? intersect(walk.clip, screen) : screen;
        walk.clipped = true;
        if (walk.clip.width <= 0 || walk.clip.height <= 0) return;  // none of the children shows
    }
    // Parents come before children and siblings keep their order, which makes the list run back to
    // front. Hit testing relies on this by reading it in reverse.
    for (Transform* child : object.transform().children())
        collect(child->gameObject(), rect, walk, out);
}

void layoutTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Children first, so a handler's layout runs when those below it have finished theirs.
    for (Transform* child : object.transform().children()) layoutTree(child->gameObject());
    forEachHandler(object, [](Component&, CanvasHandler& h) { h.layout(); });
}

// Into `list` (cleared first), so that the frame's drawing keeps its buffer.
void sortedCanvases(std::vector<Canvas*>& list) {
    list.clear();
    // Nested canvases draw as part of their parent; only root canvases are walked. Each goes
    // after those of a lower or the same sorting order, as a stable sort puts them.
    Engine::current().visitComponents<Canvas>([&](Canvas* c) {
        Transform* parent = c->transform().parent();
        if (parent && canvasOf(parent->gameObject())) return true;
        // With orders 0 and 5 in the list, another 0 goes between them and draws over the first 0.
        auto at = std::upper_bound(
            list.begin(), list.end(), c->sortingOrder,
            [](int order, const Canvas* other) { return order < other->sortingOrder; });
        list.insert(at, c);
        return true;
    });
}

std::vector<Canvas*> sortedCanvases() {
    std::vector<Canvas*> list;
    sortedCanvases(list);
    return list;
}

void elementsOf(Canvas& canvas, std::vector<Element>& out) {
    out.clear();
    // The walk starts unclipped. The canvas branch in collect replaces the parent rectangle passed
    // here.
    collect(canvas.gameObject(), canvas.rect(), {canvas.scale(), canvas.rect(), false, {}}, out);
}

std::vector<Element> elementsOf(Canvas& canvas) {
    std::vector<Element> out;
    elementsOf(canvas, out);
    return out;
}

void quad(DrawList2D& list, const Rect& r, const UVRect& uv, const Color& c, const Texture* t,
          const Rect& clip) {
    // Top left, top right, bottom right, bottom left, with screen y downwards.
    glm::vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    list.addQuad(corners, uv, Color32::from(c), t, clip);
}

// The pointer's hold on the canvas between frames.
struct PointerHold {
    // Held as references, because a handler's object may be destroyed between press and release.
    Ref<Component> press;    // took the press
    Ref<Component> dragger;  // takes the drag once it starts
    bool dragging = false;
    glm::vec2 pressAt{0, 0};  // screen pixels
    glm::vec2 last{0, 0};
};
PerRun<PointerHold> pointerHold;
// At most one field has the focus. InputField::setFocused keeps this in agreement with the field's
// own flag.
PerRun<Ref<InputField>> focusedField;

// Null as well when the component was switched off during the hold; it then gets no further
// events.
CanvasHandler* handlerOf(const Ref<Component>& c) {
    return c && c->isActiveAndEnabled() ? asHandler(*c) : nullptr;
}

// Positions and movement are converted at the scale of the component's own canvas. On a 600 pixel
// high screen at scale 2, (100, 400) becomes (50, 100), and moving up to y 380 gives a movement of
// (0, 10).
PointerEvent eventFor(const Component& c, glm::vec2 screen, glm::vec2 previous) {
    float s = 1;
    if (Canvas* canvas = canvasOf(c.gameObject())) s = canvas->scale();
    auto toCanvas = [&](glm::vec2 p) { return glm::vec2(p.x / s, (Screen::height() - p.y) / s); };
    return {screen, toCanvas(screen), toCanvas(screen) - toCanvas(previous)};
}

// Pointer moves shorter than this (screen pixels) are a tap, longer ones a drag.
float dragThreshold() {
    // Grows with pixel density: 5 pixels up to 160 dpi, 10 at 320.
    return 5 * std::max(Screen::dpi(), 160.f) / 160;
}
}  // namespace

Canvas* canvasOf(const GameObject& object) {
    return static_cast<Canvas*>(object.getComponentInParent(Canvas::staticType()));
}

// An enabled scaler takes precedence over scaleFactor. A scaleFactor of zero or less counts as 1,
// as callers divide by the result.
float Canvas::scale() const {
    if (auto* scaler = getComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->scale();
    return scaleFactor > 0 ? scaleFactor : 1;
}

// In canvas units, and not always from (0, 0). A 1200 x 800 screen at scale 2 is 600 x 400;
// margins of 10 left, 20 bottom and 10 right leave {10, 20, 580, 380}.
Rect Canvas::rect() const {
    float s = scale();
    Rect r{0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    if (auto* scaler = getComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const glm::vec4& m = scaler->safeMargins;  // left, bottom, right, top
        r = {r.x + m.x, r.y + m.y, std::max(0.f, r.width - m.x - m.z),
             std::max(0.f, r.height - m.y - m.w)};
    }
    return r;
}

EventSystem* EventSystem::current() {
    return Engine::current().findComponent<EventSystem>();
}

// Worked out afresh up the chain of parents on each call. A parent with no RectTransform is
// skipped in favour of the whole canvas, which must match what collect does, or hits and drawing
// would disagree with this result.
Rect RectTransform::rect() const {
    Rect parentRect{0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
    Transform* parent = transform().parent();
    if (gameObject().getComponent<Canvas>()) {
        // A canvas placed as an element of an outer one still fills the screen.
    } else if (auto* prt = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
               prt && !parent->gameObject().getComponent<Canvas>()) {
        parentRect = prt->rect();
    } else if (Canvas* canvas = canvasOf(gameObject())) {
        parentRect = canvas->rect();
    }
    return rectIn(parentRect);
}

// sizeDelta is added to the span between the anchors, so it is the size itself when they coincide.
// In a 200 x 100 parent, anchors (0.5, 0) to (1, 1) span 100 x 100 from x 100; a sizeDelta of
// (-20, -20) and a centred pivot give {110, 10, 80, 80}.
Rect RectTransform::rectIn(const Rect& parentRect) const {
    glm::vec2 lo = parentRect.position() + anchorMin * parentRect.size();
    glm::vec2 hi = parentRect.position() + anchorMax * parentRect.size();
    glm::vec2 size = hi - lo + sizeDelta;
    glm::vec2 anchorPoint = lo + (hi - lo) * pivot;
    glm::vec2 origin = anchorPoint + anchoredPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    Canvas* canvas = canvasOf(gameObject());
    return toScreen(rect(), canvas ? canvas->scale() : 1.f);
}

// Cuts by clipping ancestors up to and including the nearest canvas. The object's own clipping
// does not count, and a wholly hidden one gives a zero size.
Rect RectTransform::visibleScreenRect() const {
    Rect shown = screenRect();
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* rt = o.getComponent<RectTransform>(); rt && clipsChildren(o))
            shown = intersect(shown, rt->screenRect());
        if (o.getComponent<Canvas>()) break;
    }
    return shown;
}

void Image::draw(DrawList2D& list, const Rect& r, const Rect& clip) const {
    // Unless filled is set the amount is 1, and the picture is drawn whole under any fill method.
    float amount = filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
    if (amount <= 0) return;
    // A full circle needs no fan and falls through to the plain quad.
    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        // A fan from the centre, clockwise from the top.
        glm::vec2 c = r.center();
        std::vector<glm::vec2> points{c}, uvs{{0.5f, 0.5f}};
        // About 64 steps to the full turn: a quarter takes 16, which makes 17 rim points.
        int steps = std::max(2, static_cast<int>(std::ceil(amount * 64)));
        for (int i = 0; i <= steps; ++i) {
            float a = amount * 2 * 3.14159265f * i / steps;
            glm::vec2 d(std::sin(a), -std::cos(a));  // screen y down
            // Stretches the direction until it meets the edge of the unit square. At 45 degrees d
            // is (0.707, -0.707) and k 0.707, which gives uv (1, 1), the top right corner.
            float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            glm::vec2 uv(0.5f + d.x * k, 0.5f - d.y * k);
            // v runs upwards while screen y runs downwards, hence 1 - v.
            points.push_back({r.x + uv.x * r.width, r.y + (1 - uv.y) * r.height});
            uvs.push_back(uv);
        }
        list.addFan(points, uvs, Color32::from(color), texture.get(), clip);
        return;
    }
    Rect shown = r;
    UVRect uv;
    if (fillMethod == FillMethod::Horizontal) {
        // Rectangle and texture range shrink together, so the picture is cropped, not squeezed.
        shown.width = r.width * amount;
        uv.u1 = amount;
    } else if (fillMethod == FillMethod::Vertical) {
        shown.height = r.height * amount;
        // Fills from the bottom: at y 200, height 100 and amount 0.3, the strip is 30 high and
        // starts at 270.
        shown.y = r.yMax() - shown.height;
        uv.v1 = amount;
    }
    quad(list, shown, uv, color, texture.get(), clip);
}

// The rectangle is in screen pixels, so the font size is multiplied by the canvas scale to match:
// 14 at scale 1.5 gives 21. Without a GUI system there is nothing to lay out with, and the result
// is empty.
std::optional<TextLayoutParams> Text::layoutParams(const Rect& r) const {
    GuiSystem* gui = GuiSystem::current();
    if (!gui) return std::nullopt;
    TextLayoutParams p;
    // The font size is in canvas units, as the box is: a scaled canvas scales its letters too.
    const Canvas* canvas = canvasOf(gameObject());
    const float scale = canvas ? canvas->scale() : 1.f;
    p.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    p.boxWidth = std::max(r.width, 1.f);
    p.boxHeight = std::max(r.height, 1.f);
    p.anchor = alignment;
    p.richText = richText;
    p.wordWrap = wordWrap;
    // The component's own colour is not part of the layout; draw hands it to drawText separately.
    p.color = Color::white();
    if (!shrinkToFit) return p;
    // A tenth smaller each step, so that few sizes are laid out (each is cached).
    for (const int least = std::max(1, p.pixelSize / 2);;) {
        const auto laid = gui->textLayout().layout(text, p);
        if ((laid->width <= p.boxWidth && laid->height <= p.boxHeight) || p.pixelSize <= least)
            return p;
        // From 20 the sizes tried are 18, 16, 14, 12 and 10. Half the first size is the floor, and
        // it is returned even when the text still does not fit.
        p.pixelSize = std::max(least, p.pixelSize * 9 / 10);
    }
}

void Text::draw(DrawList2D& list, const Rect& r, const Rect& clip) const {
    GuiSystem* gui = GuiSystem::current();
    if (!gui || text.empty()) return;
    if (const std::optional<TextLayoutParams> p = layoutParams(r))
        gui->drawText(list, r, text, *p, glm::mat4(1), color, clip);
}

// Kind 0 is a click, 1 a press, 2 a release. Ids count up per button and are not used again after
// removal.
int Button::add(int kind, std::function<void()> listener) {
    listeners_.push_back({nextId_, kind, std::move(listener)});
    return nextId_++;
}
int Button::onClick(std::function<void()> l) {
    return add(0, std::move(l));
}
int Button::onPress(std::function<void()> l) {
    return add(1, std::move(l));
}
int Button::onRelease(std::function<void()> l) {
    return add(2, std::move(l));
}
void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}
// Because the loop runs over a copy, a listener added meanwhile waits for the next event, and one
// removed meanwhile still gets this call. Once the button is gone the remaining ones are skipped.
void Button::fire(int kind) {
    // A listener may add or remove listeners, or destroy this button's object.
    auto copy = listeners_;
    Ref<Button> self(this);
    for (const Listener& l : copy)
        if (l.kind == kind && self) l.call();
}
void Button::press() {
    if (interactable && isActiveAndEnabled()) fire(1);
}
// Release listeners run before click listeners, and letting go outside gives no click.
// interactable is not looked at again between the two, so clearing it in a release listener does
// not stop the click.
void Button::release(bool inside) {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    fire(2);
    if (inside && self) fire(0);
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) fire(0);
}

void ProgressBar::setValue(float v) {
    // Kept even when there is no image to show it.
    value_ = std::clamp(v, 0.f, 1.f);
    Image* image = fill ? fill.get() : getComponent<Image>();
    if (!image) return;
    image->filled = true;
    image->fillAmount = value_;
}

void SpriteSelector::start() {
    if (!spriteName.empty()) setSpriteName(spriteName);
}

// names and textures pair up by index, and the first of equal names wins. A name that is unknown
// or has no texture leaves the current sprite in place.
bool SpriteSelector::setSpriteName(const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    size_t i = static_cast<size_t>(it - names.begin());
    if (it == names.end() || i >= textures.size()) {
        log::warning("SpriteSelector on '" + gameObject().name() + "': no sprite named '" + name +
                     "'");
        return false;
    }
    spriteName = name;
    if (auto* image = getComponent<Image>()) image->texture = textures[i];
    return true;
}

void ScrollBar::setValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    // No change, no call: a listener that sets the same value again does not start a loop.
    if (v == value) return;
    value = v;
    for (auto& l : listeners_) l(value);
}

// Takes a point in canvas units and centres the handle on it. For a horizontal bar 200 wide from x
// 0 with size 0.2, the span is 160: x 20 gives 0, x 100 gives 0.5 and x 180 gives 1.
void ScrollBar::dragTo(glm::vec2 p) {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    float span = (vertical ? r.height : r.width) * (1 - size);
    // A handle as long as the bar has nowhere to go.
    if (span <= 0) return;
    float along = vertical ? (p.y - r.y - r.height * size / 2) : (p.x - r.x - r.width * size / 2);
    setValue(along / span);
}

void ScrollBar::layout() {
    if (!handleRect) return;
    // Both are plain fields that can be set without setValue, so they are clamped again here.
    float s = std::clamp(size, 0.f, 1.f);
    float v = std::clamp(value, 0.f, 1.f);
    glm::vec2 lo = vertical ? glm::vec2(0, v * (1 - s)) : glm::vec2(v * (1 - s), 0);
    glm::vec2 hi = vertical ? glm::vec2(1, lo.y + s) : glm::vec2(lo.x + s, 1);
    // The handle is placed by anchors alone: value 0.5 with size 0.2 spans 0.4 to 0.6 of its
    // parent. Other placement is overwritten at each layout.
    handleRect->anchorMin = lo;
    handleRect->anchorMax = hi;
    handleRect->sizeDelta = {0, 0};
    handleRect->anchoredPosition = {0, 0};
}

Text* InputField::target() const {
    return textComponent ? textComponent.get() : getComponent<Text>();
}

void InputField::setFocused(bool on) {
    // Asking for focus on a disabled or inactive field counts as giving it up.
    focused_ = on && interactable && isActiveAndEnabled();
    Ref<InputField>& focused = focusedField.get();
    if (focused_ && focused.get() != this) {
        if (focused) focused->focused_ = false;
        focused = Ref<InputField>(this);
    } else if (!focused_ && focused.get() == this) {
        focused.reset();
    }
}

void InputField::setText(const std::string& t) {
    std::string next = t;
    if (!multiLine) std::erase(next, '\n');
    // The limit counts bytes. With a limit of 4, "abcé" has 5 bytes; the cut at 4 falls inside the
    // last letter and moves back to 3, leaving "abc".
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) {
        // Cut at a character boundary, not inside a UTF-8 sequence.
        size_t cut = characterLimit;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.resize(cut);
    }
    // Unchanged text tells no listener.
    if (next == text_) return;
    text_ = next;
    if (Text* t2 = target()) t2->text = text_;
    for (auto& l : listeners_) l(text_);
}

// Edits gather in a local string and are stored by one setText, so a batch of keys notifies text
// listeners at most once.
void InputField::typeText(const std::string& typed) {
    if (!focused_ || !interactable || typed.empty()) return;
    std::string next = text_;
    for (char ch : typed) {
        if (ch == '\b') {
            // Back over one whole UTF-8 character.
            while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80)
                next.pop_back();
            // Removes the lead byte, or the single byte of a plain ASCII character.
            if (!next.empty()) next.pop_back();
        } else if (ch == '\n' && !multiLine) {
            // Enter ends a single-line edit: the text is stored and the focus dropped before the
            // end-edit listeners run. Whatever was typed after it is discarded.
            setText(next);
            setFocused(false);
            Ref<InputField> self(this);
            auto listeners = endEditListeners_;
            for (auto& l : listeners)
                if (self) l(text_);
            return;
        } else if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\n' || ch == '\t') {
            // Other control characters are dropped. The unsigned comparison lets the bytes of
            // UTF-8 sequences through where char is signed.
            next += ch;
        }
    }
    setText(next);
}

void drawCanvases(DrawList2D& list) {
    // Kept from frame to frame: drawing the canvases allocates nothing once they have grown.
    static std::vector<Canvas*> canvases;
    // Refilled for each canvas, so the pointers left over from the last one are never read.
    static std::vector<Element> elements;
    sortedCanvases(canvases);
    // A separate pass over the canvases, so no graphic is drawn until layout is complete
    // everywhere.
    for (Canvas* canvas : canvases) layoutTree(canvas->gameObject());
    for (Canvas* canvas : canvases) {
        elementsOf(*canvas, elements);
        for (const Element& e : elements)
            e.graphic->draw(list, e.screen, e.clipped ? e.clip : Rect{});
    }
}

namespace {
// The objects from the frontmost hit element up to its canvas; empty when nothing is hit.
std::vector<GameObject*> hitChain(const std::vector<Canvas*>& canvases, glm::vec2 at) {
    std::vector<GameObject*> chain;
    // Reverse of the drawing order: the canvas and the element drawn last are tried first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto* raycaster = (*c)->getComponent<GraphicRaycaster>();
        // Such a canvas is still drawn, but the pointer passes through it.
        if (!raycaster || !raycaster->enabled()) continue;
        auto elements = elementsOf(**c);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->graphic->raycastTarget || !e->hit(at)) continue;
            // Behind a full-screen menu an element is neither hit nor in the way.
            if (!FullScreenMenus::takesPress(e->object)) continue;
            for (Transform* t = &e->object->transform(); t; t = t->parent()) {
                chain.push_back(&t->gameObject());
                if (t->gameObject().getComponent<Canvas>()) break;
            }
            // The first hit ends the search, even if nothing in its chain handles input, so a
            // plain picture blocks what lies behind it.
            return chain;
        }
    }
    return chain;
}

template <class Pred>
Component* nearest(const std::vector<GameObject*>& chain, Pred takes) {
    // The chain starts at the hit element, so the innermost object with a taker wins; within one
    // object it is the first such component. An empty chain gives null.
    for (GameObject* o : chain) {
        Component* found = nullptr;
        forEachHandler(*o, [&](Component& c, CanvasHandler& h) {
            if (!found && takes(h)) found = &c;
        });
        if (found) return found;
    }
    return nullptr;
}
}  // namespace

Component* canvasInputAt(glm::vec2 position) {
    if (!EventSystem::current()) return nullptr;
    std::vector<Canvas*> canvases = sortedCanvases();
    // Hit tests use current rectangles even when nothing has been drawn since the last change.
    for (Canvas* canvas : canvases) layoutTree(canvas->gameObject());
    std::vector<GameObject*> chain = hitChain(canvases, position);
    if (chain.empty()) return nullptr;
    // The frontmost target takes the pointer; it goes to the nearest handler above it.
    if (Component* handler =
            nearest(chain, [](CanvasHandler& h) { return h.takesPress() || h.takesDrag(); }))
        return handler;
    return chain.front()->getComponent<Graphic>();  // a blocker
}

// Handles one frame in a fixed order: press, movement, release, wheel, typed text. Focus is
// settled in the press step, so text typed in the same frame goes to the field just clicked.
void dispatchCanvasInput(const GuiPointer& pointer) {
    PointerHold& hold = pointerHold.get();
    bool inputOn = EventSystem::current() != nullptr;
    // Only a press, a release and the wheel look at what is under the pointer.
    std::vector<GameObject*> chain;
    // The last condition catches a pointer found up with a press still held though no release was
    // reported; the control then still learns whether it was let go inside.
    if (inputOn && (pointer.pressedThisFrame || pointer.releasedThisFrame ||
                    pointer.wheel != glm::vec2(0) || (!pointer.down && hold.press))) {
        std::vector<Canvas*> canvases = sortedCanvases();
        for (Canvas* canvas : canvases) layoutTree(canvas->gameObject());
        chain = hitChain(canvases, pointer.position);
    }
    Component* underPress = nearest(chain, [](CanvasHandler& h) { return h.takesPress(); });

    if (pointer.pressedThisFrame && inputOn) {
        hold = {};
        hold.pressAt = hold.last = pointer.position;
        // A null or another kind of handler gives null here, so pressing anywhere else takes the
        // focus from the current field.
        auto* field = dynamic_cast<InputField*>(underPress);
        Ref<InputField>& focused = focusedField.get();
        if (focused && focused.get() != field) focused->setFocused(false);
        if (field) field->setFocused(true);
        if (underPress) {
            hold.press = Ref<Component>(underPress);
            asHandler(*underPress)
                ->pointerDown(eventFor(*underPress, pointer.position, pointer.position));
        }
        // May be an ancestor of the pressed control, as with a button inside a draggable list;
        // then the choice between tap and drag waits for the threshold.
        if (Component* d = nearest(chain, [](CanvasHandler& h) { return h.takesDrag(); })) {
            hold.dragger = Ref<Component>(d);
            // A handler that takes both starts dragging at once (a scroll bar's handle).
            if (d == underPress) {
                hold.dragging = true;
                asHandler(*d)->beginDrag(eventFor(*d, pointer.position, pointer.position));
            }
        }
    }
    if (pointer.down && inputOn && pointer.position != hold.last) {
        if (CanvasHandler* d = handlerOf(hold.dragger)) {
            if (!hold.dragging &&
                glm::distance(pointer.position, hold.pressAt) >= dragThreshold()) {
                hold.dragging = true;
                d->beginDrag(eventFor(*hold.dragger, hold.pressAt, hold.pressAt));
                // Returns to the press point so that no travel is lost: pressed at x 100, moved to
                // 103 and then 112 with a threshold of 5, the first drag covers 12 pixels.
                hold.last = hold.pressAt;
                // The drag takes the press over: the control under it will not click.
                if (CanvasHandler* p = handlerOf(hold.press); p && hold.press != hold.dragger)
                    p->pointerUp(eventFor(*hold.press, pointer.position, hold.last), false);
                // With the press forgotten, the later release cannot reach that control a second
                // time.
                if (hold.press != hold.dragger) hold.press.reset();
            }
            if (hold.dragging) d->drag(eventFor(*hold.dragger, pointer.position, hold.last));
        }
        hold.last = pointer.position;
    }
    // Runs with the event system gone as well, so a held control is let go rather than left
    // pressed; it is then told the pointer was outside. The drag ends before the press does.
    if (pointer.releasedThisFrame || !pointer.down) {
        if (CanvasHandler* d = handlerOf(hold.dragger); d && hold.dragging)
            d->endDrag(eventFor(*hold.dragger, pointer.position, hold.last));
        if (CanvasHandler* p = handlerOf(hold.press))
            p->pointerUp(eventFor(*hold.press, pointer.position, hold.last),
                         inputOn && underPress == hold.press.get());
        hold = {};
    }
    // The wheel follows what is under the pointer, whoever holds the press.
    if (inputOn && pointer.wheel != glm::vec2(0))
        if (Component* w = nearest(chain, [](CanvasHandler& h) { return h.takesWheel(); }))
            asHandler(*w)->wheel(pointer.wheel);
    if (Ref<InputField>& focused = focusedField.get(); focused && !pointer.typed.empty())
        focused->typeText(pointer.typed);
}

}  // namespace eng
