#include "engine/gui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/render/screen.h"

namespace eng {

ENG_REGISTER(Canvas) { b.field("sortingOrder", &Canvas::sortingOrder).field("scaleFactor", &Canvas::scaleFactor); }
ENG_REGISTER(EventSystem) {}
ENG_REGISTER(GraphicRaycaster) {}
ENG_REGISTER(RectTransform) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}
ENG_REGISTER(Graphic) { b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }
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
        .field("wordWrap", &Text::wordWrap);
}
ENG_REGISTER(Button) { b.field("interactable", &Button::interactable); }
ENG_REGISTER(ProgressBar) { b.field("fill", &ProgressBar::fill); }
ENG_REGISTER(SpriteSelector) {
    b.field("names", &SpriteSelector::names)
        .field("textures", &SpriteSelector::textures)
        .field("spriteName", &SpriteSelector::spriteName);
}
ENG_REGISTER(ScrollBar) {
    b.field("vertical", &ScrollBar::vertical).field("value", &ScrollBar::value).field("size", &ScrollBar::size)
        .field("handleRect", &ScrollBar::handleRect);
}
ENG_REGISTER(InputField) {
    b.field("multiLine", &InputField::multiLine)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textComponent", &InputField::textComponent);
}

namespace {
Canvas* canvasOf(const GameObject& object) {
    Component* c = object.getComponentInParent(Canvas::staticType());
    return static_cast<Canvas*>(c);
}

// Canvas pixels (bottom-left origin) to screen pixels (top-left origin).
Rect toScreen(const Rect& r, float scale) {
    return {r.x * scale, Screen::height() - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

struct Element {
    GameObject* object;
    Graphic* graphic;
    Rect screen;
};

void collect(GameObject& object, float scale, std::vector<Element>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* rt = object.getComponent<RectTransform>()) {
        Rect screen = toScreen(rt->rect(), scale);
        for (Graphic* g : object.getComponents<Graphic>())
            if (g->enabled()) out.push_back({&object, g, screen});
    }
    for (Transform* child : object.transform().children()) collect(child->gameObject(), scale, out);
}

std::vector<Canvas*> sortedCanvases() {
    std::vector<Canvas*> list;
    // Nested canvases draw as part of their parent; only root canvases are walked.
    for (Canvas* c : Engine::current().findComponents<Canvas>()) {
        Transform* parent = c->transform().parent();
        if (c->isActiveAndEnabled() && !(parent && canvasOf(parent->gameObject()))) list.push_back(c);
    }
    std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

std::vector<Element> elementsOf(Canvas& canvas) {
    std::vector<Element> out;
    collect(canvas.gameObject(), canvas.scaleFactor > 0 ? canvas.scaleFactor : 1, out);
    return out;
}

void quad(DrawList2D& list, const Rect& r, const UVRect& uv, const Color& c, const Texture* t) {
    glm::vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    list.addQuad(corners, uv, Color32::from(c), t);
}

PerRun<Ref<Button>> pressedButton;
PerRun<Ref<ScrollBar>> draggedBar;
PerRun<Ref<InputField>> focusedField;
}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* e : Engine::current().findComponents<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

Rect RectTransform::rect() const {
    Rect parentRect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Canvas* canvas = canvasOf(gameObject()); canvas && canvas->scaleFactor > 0) {
        parentRect.width /= canvas->scaleFactor;
        parentRect.height /= canvas->scaleFactor;
    }
    Transform* parent = transform().parent();
    if (parent && !gameObject().getComponent<Canvas>())
        if (auto* prt = parent->gameObject().getComponent<RectTransform>()) parentRect = prt->rect();
    glm::vec2 lo = parentRect.position() + anchorMin * parentRect.size();
    glm::vec2 hi = parentRect.position() + anchorMax * parentRect.size();
    glm::vec2 size = hi - lo + sizeDelta;
    glm::vec2 anchorPoint = lo + (hi - lo) * pivot;
    glm::vec2 origin = anchorPoint + anchoredPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

void Image::draw(DrawList2D& list, const Rect& r) const {
    float amount = filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        // A fan from the centre, clockwise from the top.
        glm::vec2 c = r.center();
        std::vector<glm::vec2> points{c}, uvs{{0.5f, 0.5f}};
        int steps = std::max(2, static_cast<int>(std::ceil(amount * 64)));
        for (int i = 0; i <= steps; ++i) {
            float a = amount * 2 * 3.14159265f * i / steps;
            glm::vec2 d(std::sin(a), -std::cos(a));  // screen y down
            float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            glm::vec2 uv(0.5f + d.x * k, 0.5f - d.y * k);
            points.push_back({r.x + uv.x * r.width, r.y + (1 - uv.y) * r.height});
            uvs.push_back(uv);
        }
        list.addFan(points, uvs, Color32::from(color), texture.get());
        return;
    }
    Rect shown = r;
    UVRect uv;
    if (fillMethod == FillMethod::Horizontal) {
        shown.width = r.width * amount;
        uv.u1 = amount;
    } else if (fillMethod == FillMethod::Vertical) {
        shown.height = r.height * amount;
        shown.y = r.yMax() - shown.height;
        uv.v1 = amount;
    }
    quad(list, shown, uv, color, texture.get());
}

void Text::draw(DrawList2D& list, const Rect& r) const {
    GuiSystem* gui = GuiSystem::current();
    if (!gui || text.empty()) return;
    TextLayoutParams p;
    p.pixelSize = fontSize;
    p.boxWidth = std::max(r.width, 1.f);
    p.boxHeight = std::max(r.height, 1.f);
    p.anchor = alignment;
    p.richText = richText;
    p.wordWrap = wordWrap;
    p.color = Color::white();
    gui->drawText(list, r, text, p, glm::mat4(1), color);
}

int Button::add(int kind, std::function<void()> listener) {
    listeners_.push_back({nextId_, kind, std::move(listener)});
    return nextId_++;
}
int Button::onClick(std::function<void()> l) { return add(0, std::move(l)); }
int Button::onPress(std::function<void()> l) { return add(1, std::move(l)); }
int Button::onRelease(std::function<void()> l) { return add(2, std::move(l)); }
void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}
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
void Button::release(bool inside) {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    fire(2);
    if (inside && self) fire(0);
}

void ProgressBar::setValue(float v) {
    value_ = std::clamp(v, 0.f, 1.f);
    Image* image = fill ? fill.get() : getComponent<Image>();
    if (!image) return;
    image->filled = true;
    image->fillAmount = value_;
}

void SpriteSelector::start() {
    if (!spriteName.empty()) setSpriteName(spriteName);
}

bool SpriteSelector::setSpriteName(const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    size_t i = static_cast<size_t>(it - names.begin());
    if (it == names.end() || i >= textures.size()) {
        log::warning("SpriteSelector on '" + gameObject().name() + "': no sprite named '" + name + "'");
        return false;
    }
    spriteName = name;
    if (auto* image = getComponent<Image>()) image->texture = textures[i];
    return true;
}

void ScrollBar::setValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == value) return;
    value = v;
    for (auto& l : listeners_) l(value);
}

void ScrollBar::drag(glm::vec2 p) {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    float span = (vertical ? r.height : r.width) * (1 - size);
    if (span <= 0) return;
    float along = vertical ? (p.y - r.y - r.height * size / 2) : (p.x - r.x - r.width * size / 2);
    setValue(along / span);
}

void ScrollBar::lateUpdate() {
    if (!handleRect) return;
    float s = std::clamp(size, 0.f, 1.f);
    float v = std::clamp(value, 0.f, 1.f);
    glm::vec2 lo = vertical ? glm::vec2(0, v * (1 - s)) : glm::vec2(v * (1 - s), 0);
    glm::vec2 hi = vertical ? glm::vec2(1, lo.y + s) : glm::vec2(lo.x + s, 1);
    handleRect->anchorMin = lo;
    handleRect->anchorMax = hi;
    handleRect->sizeDelta = {0, 0};
    handleRect->anchoredPosition = {0, 0};
}

Text* InputField::target() const { return textComponent ? textComponent.get() : getComponent<Text>(); }

void InputField::setText(const std::string& t) {
    std::string next = t;
    if (!multiLine) std::erase(next, '\n');
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) {
        // Cut at a character boundary, not inside a UTF-8 sequence.
        size_t cut = characterLimit;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.resize(cut);
    }
    if (next == text_) return;
    text_ = next;
    if (Text* t2 = target()) t2->text = text_;
    for (auto& l : listeners_) l(text_);
}

void InputField::appendText(const std::string& typed) {
    if (focused_ && interactable) setText(text_ + typed);
}

void drawCanvases(DrawList2D& list) {
    for (Canvas* canvas : sortedCanvases())
        for (const Element& e : elementsOf(*canvas)) e.graphic->draw(list, e.screen);
}

Component* canvasInputAt(glm::vec2 position) {
    if (!EventSystem::current()) return nullptr;
    auto canvases = sortedCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto* raycaster = (*c)->getComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        auto elements = elementsOf(**c);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->graphic->raycastTarget || !e->screen.contains(position)) continue;
            // The frontmost target takes the pointer; it goes to the nearest handler above it.
            for (Transform* t = &e->object->transform(); t; t = t->parent()) {
                GameObject& o = t->gameObject();
                Component* handler = nullptr;
                if ((handler = o.getComponent<Button>()) || (handler = o.getComponent<ScrollBar>()) ||
                    (handler = o.getComponent<InputField>()))
                    return handler;
                if (o.getComponent<Canvas>()) break;
            }
            return e->graphic;  // a blocker
        }
    }
    return nullptr;
}

void dispatchCanvasInput(const GuiPointer& pointer) {
    Ref<Button>& pressed = pressedButton.get();
    Ref<ScrollBar>& dragged = draggedBar.get();
    bool inputOn = EventSystem::current() != nullptr;
    Component* handler = canvasInputAt(pointer.position);
    if (pointer.pressedThisFrame && inputOn) {
        if (auto* b = dynamic_cast<Button*>(handler)) {
            pressed = Ref<Button>(b);
            b->press();
        }
        if (auto* s = dynamic_cast<ScrollBar*>(handler)) dragged = Ref<ScrollBar>(s);
        auto* field = dynamic_cast<InputField*>(handler);
        Ref<InputField>& focused = focusedField.get();
        if (focused && focused.get() != field) focused->setFocused(false);
        if (field) {
            field->setFocused(true);
            focused = Ref<InputField>(field);
        }
    }
    if (dragged && pointer.down && inputOn) {
        float scale = 1;
        if (Canvas* c = canvasOf(dragged->gameObject()); c && c->scaleFactor > 0) scale = c->scaleFactor;
        dragged->drag({pointer.position.x / scale, (Screen::height() - pointer.position.y) / scale});
    }
    if (pointer.releasedThisFrame || !pointer.down) {
        if (pressed) pressed->release(inputOn && handler == pressed.get());
        pressed.reset();
        dragged.reset();
    }
}

}  // namespace eng
