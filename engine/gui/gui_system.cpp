/*
 * Runs every onGUI twice a frame and hands the result to the renderer as one draw list. The layout
 * pass registers controls, resolveHover picks the frontmost one under the pointer, and the drawing
 * pass makes the same calls again, answering against that layout. Draw commands gather in one list
 * per run of equal depth, which runGui sorts back to front and joins. Text goes through a shared
 * layout and glyph atlas, and submit copies the atlas's changed pixels to its textures before
 * passing on the quads that use them. Canvases are drawn from render() and go through the same
 * submit.
 */
#include "engine/gui/gui_system.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "engine/core/load_workers.h"
#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/input/full_screen_menus.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {
std::shared_ptr<Texture> solid(Color c) {
    return std::make_shared<Texture>(1, 1, c);
}

constexpr int kGlyphPageSize = 1024;

// White, so that filtering at a glyph's edge blends towards its own colour; coverage in alpha.
std::shared_ptr<Texture> atlasTexture(size_t index) {
    auto t = std::make_shared<Texture>(kGlyphPageSize, kGlyphPageSize, Color{1, 1, 1, 0});
    t->name = "glyph atlas " + std::to_string(index);
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

GUISkin defaultSkin() {
    GUISkin s;
    s.box.normal.background = solid({0.1f, 0.1f, 0.1f, 0.75f});
    s.box.alignment = TextAnchor::UpperCenter;
    s.label.wordWrap = true;
    s.button.normal.background = solid({0.25f, 0.25f, 0.25f, 0.9f});
    s.button.hover.background = solid({0.35f, 0.35f, 0.35f, 0.9f});
    s.button.active.background = solid({0.15f, 0.15f, 0.15f, 0.9f});
    s.button.alignment = TextAnchor::MiddleCenter;
    s.textArea.normal.background = solid({0.05f, 0.05f, 0.05f, 0.85f});
    s.textArea.wordWrap = true;
    return s;
}
}  // namespace

struct GuiSystem::PreparedPage {
    std::future<std::shared_ptr<Texture>> texture;
};

GuiSystem::GuiSystem() : skin(defaultSkin()), firstPage_(std::make_unique<PreparedPage>()) {
    auto made = std::make_shared<std::promise<std::shared_ptr<Texture>>>();
    firstPage_->texture = made->get_future();
    loadwork::post([made] { made->set_value(atlasTexture(0)); });
}

// The texture goes on this thread, as every texture does.
GuiSystem::~GuiSystem() {
    if (firstPage_->texture.valid()) firstPage_->texture.wait();
}

GuiSystem* GuiSystem::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->subsystem<GuiSystem>() : nullptr;
}

FontLibrary& GuiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    return *fonts_;
}

// The atlas is built from the fonts and the layout from both, hence the order. drawText reads
// atlas_ directly and counts on having called this first.
TextLayout& GuiSystem::textLayout() {
    if (!layout_) {
        atlas_ = std::make_unique<GlyphAtlas>(fonts(), kGlyphPageSize);
        layout_ = std::make_unique<TextLayout>(fonts(), *atlas_);
    }
    return *layout_;
}

const Texture* GuiSystem::atlasPage(int page) {
    if (!atlas_ || page < 0 || page >= atlas_->pageCount()) return nullptr;
    while (static_cast<int>(atlasPages_.size()) <= page) {
        // Only page 0 comes from the worker: get() empties the future, so later pages are made
        // here on demand. Asking for page 2 first also makes 0 and 1, keeping index and page
        // number equal.
        if (std::future<std::shared_ptr<Texture>>& first = firstPage_->texture;
            atlasPages_.empty() && first.valid()) {
            // Helps with the queue rather than waiting behind it.
            while (first.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                if (!loadwork::runOne()) first.wait();
            atlasPages_.push_back(first.get());
            continue;
        }
        atlasPages_.push_back(atlasTexture(atlasPages_.size()));
    }
    return atlasPages_[page].get();
}

void GuiSystem::syncAtlas() {
    if (!atlas_) return;
    int size = atlas_->pageSize();
    std::vector<Color32> block;
    for (int page = 0; page < atlas_->pageCount(); ++page) {
        AtlasRect dirty = atlas_->dirtyRect(page);
        if (dirty.empty()) continue;
        auto* texture = const_cast<Texture*>(atlasPage(page));
        const uint8_t* coverage = atlas_->pixels(page);
        block.resize(static_cast<size_t>(dirty.w) * dirty.h);
        // The atlas runs top down; textures bottom up.
        for (int row = 0; row < dirty.h; ++row) {
            // With 1024-pixel pages and a dirty area at y 10, 20 high, block row 0 takes atlas row
            // 29 and lands on texture row 1024 - 10 - 20 = 994; row 19 takes atlas row 10 and
            // lands on 1013.
            int atlasRow = dirty.y + dirty.h - 1 - row;
            for (int x = 0; x < dirty.w; ++x)
                block[static_cast<size_t>(row) * dirty.w + x] = Color32{
                    255, 255, 255, coverage[static_cast<size_t>(atlasRow) * size + dirty.x + x]};
        }
        texture->setPixels32(dirty.x, size - dirty.y - dirty.h, dirty.w, dirty.h, block);
        texture->apply();
    }
    atlas_->markUploaded();
}

void GuiSystem::drawText(DrawList2D& list, const Rect& box, std::string_view text,
                         const TextLayoutParams& params, const glm::mat4& m, const Color& tint,
                         const Rect& clip) {
    if (text.empty()) return;
    auto laid = textLayout().layout(text, params);
    if (!laid) return;
    float size = static_cast<float>(atlas_->pageSize());
    for (const GlyphQuad& q : laid->quads) {
        const Texture* page = atlasPage(q.page);
        if (!page) continue;
        float x0 = box.x + q.x, y0 = box.y + q.y, x1 = x0 + q.w, y1 = y0 + q.h;
        glm::vec2 corners[4] = {
            glm::vec2(m * glm::vec4(x0, y0, 0, 1)), glm::vec2(m * glm::vec4(x1, y0, 0, 1)),
            glm::vec2(m * glm::vec4(x1, y1, 0, 1)), glm::vec2(m * glm::vec4(x0, y1, 0, 1))};
        // Flips v to match the bottom-up texture: a glyph at atlas y 10, 20 high, on a 1024 page
        // spans v from 1 - 30/1024 to 1 - 10/1024.
        UVRect uv{q.atlas.x / size, 1 - (q.atlas.y + q.atlas.h) / size,
                  (q.atlas.x + q.atlas.w) / size, 1 - q.atlas.y / size};
        Color c{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        list.addQuad(corners, uv, Color32::from(c), page, clip);
    }
}

// Only controls that take input get an index, so boxes and labels may change between passes
// without shifting it. In the layout pass the index is also the entry's place in `controls`; the
// drawing pass counts again from 0, so its indices compare with `hover` as long as the calls
// match.
int GuiSystem::control(const Rect& rect, bool takesInput) {
    if (!takesInput) return -1;
    int index = controlIndex++;
    lastControl = {drawerHandle, drawerIndex++};
    if (layoutPass)
        controls.push_back({rect, glm::inverse(matrix), depth, lastControl, drawerBehindMenu});
    return index;
}

TextLayoutParams GuiSystem::textParams(const Rect& rect, const GUIStyle& style,
                                       const GUIStyleState& state, Rect& inner) const {
    TextLayoutParams p;
    p.pixelSize = style.fontSize > 0 ? style.fontSize : skin.fontSize;
    // A control smaller than twice its padding still gets a box at least 1 wide and high, not a
    // negative one. At padding 4 a 100 by 30 control leaves 92 by 22.
    p.boxWidth = std::max(rect.width - 2 * style.padding, 1.f);
    p.boxHeight = std::max(rect.height - 2 * style.padding, 1.f);
    p.wordWrap = style.wordWrap;
    p.anchor = style.alignment;
    p.richText = style.richText;
    p.color = state.textColor;
    inner = {rect.x + style.padding, rect.y + style.padding, p.boxWidth, p.boxHeight};
    return p;
}

namespace {
// The bounds of a rectangle after the GUI matrix.
Rect transformed(const glm::mat4& m, const Rect& r) {
    // All four corners count because a rotation can make any of them the extreme one: 100 by 20
    // turned by 90 degrees gives bounds of 20 by 100.
    glm::vec2 lo(m * glm::vec4(r.x, r.y, 0, 1)), hi = lo;
    for (glm::vec2 corner :
         {glm::vec2(r.xMax(), r.y), glm::vec2(r.xMax(), r.yMax()), glm::vec2(r.x, r.yMax())}) {
        glm::vec2 p(m * glm::vec4(corner, 0, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

void GuiSystem::addLabel(const Rect& rect, std::string_view text, const Texture* picture,
                         bool takesInput, const GUIStyle* style) {
    // `labels` only grows and labelCount marks the part in use. Since entries are reused, each
    // field must be set again below, or an earlier frame's value would show.
    if (labelCount == labels.size()) labels.emplace_back();
    GuiControlLabel& l = labels[labelCount++];
    if (!text.empty())
        l.label.assign(text);
    else if (picture)
        l.label.assign(picture->name);
    else
        l.label.clear();
    l.drawer = drawer;
    l.rect = transformed(matrix, rect);
    l.textBox = l.textLines = {};
    l.textWidth = 0;
    if (style && !text.empty()) {
        Rect inner;
        const TextLayoutParams params = textParams(rect, *style, style->normal, inner);
        if (auto laid = textLayout().layout(text, params); laid && !laid->lines.empty()) {
            // The lines' ink boxes are relative to the box's top-left.
            float x0 = laid->lines[0].x, y0 = laid->lines[0].y, x1 = x0, y1 = y0;
            for (const TextLine& line : laid->lines) {
                x0 = std::min(x0, line.x);
                y0 = std::min(y0, line.y);
                x1 = std::max(x1, line.x + line.width);
                y1 = std::max(y1, line.y + line.height);
            }
            l.textWidth = laid->width;
            l.textBox = transformed(matrix, inner);
            l.textLines = transformed(matrix, {inner.x + x0, inner.y + y0, x1 - x0, y1 - y0});
        }
    }
    l.depth = depth;
    l.alpha = color.a;
    l.takesInput = takesInput && !drawerBehindMenu;
}

// Starts a new span only when the depth differs from the last one used: depths 0, 0, 5, 0 give
// three spans. The reference lasts until a call at another depth, which may reallocate `spans`.
DrawList2D& GuiSystem::listAtDepth() {
    if (spans.empty() || spans.back().depth != depth)
        spans.push_back({depth, static_cast<uint32_t>(spans.size()), {}});
    return spans.back().list;
}

// `controls` stays filled until the next runGui, so between frames this answers for the last
// layout. Taking the point through each control's inverse matrix tests rotated controls exactly.
bool GuiSystem::takesInputAt(glm::vec2 position) const {
    for (const Control& c : controls)
        if (!c.behindMenu && c.rect.contains(glm::vec2(c.inverse * glm::vec4(position, 0, 1))))
            return true;
    return false;
}

void GuiSystem::resolveHover() {
    hover = -1;
    int bestDepth = 0;
    for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
        const Control& c = controls[i];
        if (c.behindMenu) continue;
        glm::vec2 local(c.inverse * glm::vec4(pointer.position, 0, 1));
        if (!c.rect.contains(local)) continue;
        // Lower depth is in front; at equal depth the later control is drawn over the earlier.
        if (hover < 0 || c.depth <= bestDepth) {
            // With controls at depths 0, 5, 0, all under the pointer, the first is taken, the
            // second is rejected and the third wins the tie.
            hover = i;
            bestDepth = c.depth;
        }
    }
}

bool GuiSystem::runGui(const std::function<void()>& drawAll) {
    auto beginPass = [&](bool layout) {
        layoutPass = layout;
        inPass = true;
        resetState();
        controlIndex = 0;
        drawer = nullptr;
        drawerHandle = {};
        drawerIndex = 0;
        drawerBehindMenu = false;
    };
    controls.clear();
    spans.clear();
    labelCount = 0;
    beginPass(true);
    drawAll();
    resolveHover();
    // Stores the key, not the index, since indices can shift before a release in a later frame. A
    // press over no control clears any earlier one.
    if (pointer.pressedThisFrame)
        pressed = hover >= 0 ? controls[static_cast<size_t>(hover)].key : ControlKey{};
    beginPass(false);
    drawAll();
    inPass = false;
    drawer = nullptr;
    // Comes after the drawing pass, so that a control can still see it was pressed in the frame of
    // the release. The test of `down` also drops a press whose release was not reported.
    if (pointer.releasedThisFrame || !pointer.down) pressed = {};

    // Back to front: highest depth first; a depth used twice keeps its call order.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.depth > b.depth; });
    DrawList2D all;
    for (const Span& s : spans) all.append(s.list);
    submit(all);
    // A press, release, wheel step or typed text is seen by one frame only, unless the input module
    // says otherwise.
    pointer.pressedThisFrame = pointer.releasedThisFrame = false;
    pointer.wheel = {0, 0};
    pointer.typed.clear();
    return true;
}

void GuiSystem::resetState() {
    depth = 0;
    color = backgroundColor = contentColor = Color::white();
    matrix = glm::mat4(1);
}

void GuiSystem::submit(DrawList2D& list) {
    // Has to come first: the quads may refer to glyphs that are in the atlas but not yet in its
    // textures. Without a render subsystem the list is dropped.
    syncAtlas();
    if (list.empty()) return;
    if (auto* render = Engine::current().subsystem<RenderSystem>())
        render->submit2D(list.vertices(), list.batches());
}

void GuiSystem::afterUpdate() {
    dispatchCanvasInput(pointer);
}

void GuiSystem::render() {
    frame_.clear();
    drawCanvases(frame_);
    submit(frame_);
}

namespace GuiLabels {
void setRecording(bool on) {
    if (GuiSystem* g = GuiSystem::current()) {
        g->recordLabels = on;
        g->labelCount = 0;
    }
}
bool recording() {
    GuiSystem* g = GuiSystem::current();
    return g && g->recordLabels;
}
std::span<const GuiControlLabel> lastFrame() {
    GuiSystem* g = GuiSystem::current();
    if (!g) return {};
    // A view into `labels`, good until the next layout pass rewrites it.
    return {g->labels.data(), g->labelCount};
}
}  // namespace GuiLabels

void installGui(Engine& engine) {
    GuiSystem& gui = engine.addSubsystem<GuiSystem>();
    // Runs ahead of each component's onGUI, so depth, colours and matrix set by one component do
    // not reach the next, and drawerIndex restarts at 0, which makes the index in ControlKey a
    // count per component.
    engine.setBeforeEachGui([&gui](const Component& c) {
        gui.resetState();
        gui.drawer = &c.type();
        gui.drawerHandle = c.handle();
        gui.drawerIndex = 0;
        gui.drawerBehindMenu = !FullScreenMenus::takesPress(&c.gameObject());
    });
}

}  // namespace eng
