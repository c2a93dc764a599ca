#pragma once
// The GUI subsystem: runs the two GUI passes each frame (see gui.h), draws the canvases after
// the 3D scene, dispatches canvas input, owns the shared font library, glyph atlas and text
// layout, and submits everything to the render subsystem. Included by the GUI module only.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_labels.h"
#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/text_layout.h"

namespace eng {

class GuiSystem : public Subsystem {
public:
    GuiSystem();
    ~GuiSystem() override;

    void afterUpdate() override;  // canvas input
    void render() override;       // canvases
    bool runGui(const std::function<void()>& drawAll) override;

    // Made on first use and shared by everything that draws text.
    FontLibrary& fonts();
    TextLayout& textLayout();
    // The atlas page as an RGBA texture (white, coverage in alpha), brought up to date.
    const Texture* atlasPage(int page);

    // Appends the glyph quads of `text` laid out in `box` (top-left origin) to `list`,
    // each corner mapped through `matrix`, tinted by `tint`.
    void drawText(DrawList2D& list, const Rect& box, std::string_view text,
                  const TextLayoutParams& params, const glm::mat4& matrix, const Color& tint,
                  const Rect& clip = {});

    // State of the immediate-mode GUI, used by the GUI facade.
    // A control as the same one from frame to frame: the component that draws it and its place
    // among that component's controls, so that a press holds even when another component's
    // control comes or goes before it between the press and the release.
    struct ControlKey {
        Handle owner;
        int index = -1;
        bool operator==(const ControlKey&) const = default;
    };
    struct Control {
        Rect rect;
        glm::mat4 inverse;
        int depth;
        ControlKey key;
        bool behindMenu;  // drawn by a component behind a full-screen menu: takes nothing
    };
    struct Span {
        int depth;
        uint32_t seq;
        DrawList2D list;
    };
    bool layoutPass = false;
    bool inPass = false;
    int depth = 0;
    Color color = Color::white(), backgroundColor = Color::white(), contentColor = Color::white();
    glm::mat4 matrix{1};
    GUISkin skin;
    GuiPointer pointer;
    std::vector<Control> controls;     // recorded in the layout pass
    int controlIndex = 0;              // position in the call order within a pass
    int hover = -1;                    // frontmost input control under the pointer
    ControlKey pressed;                // control that took the current press
    ControlKey lastControl;            // the control last registered in this pass
    std::vector<Span> spans;           // drawing commands of the drawing pass, per depth run
    const TypeInfo* drawer = nullptr;  // the component whose onGUI runs
    Handle drawerHandle;               // and which one it is
    int drawerIndex = 0;               // controls it registered so far in this pass
    bool drawerBehindMenu = false;     // it lies behind a full-screen menu
    // Labels of the layout pass (gui_labels.h). Entries are reused from frame to frame, so
    // that a steady GUI records without allocating.
    bool recordLabels = false;
    std::vector<GuiControlLabel> labels;
    size_t labelCount = 0;

    // Whether a control recorded in the last layout pass lies under `position`.
    bool takesInputAt(glm::vec2 position) const;
    // Registers one control of the current pass; answers its index.
    int control(const Rect& rect, bool takesInput);
    // Labels one control of the layout pass while labels are recorded: `text`, else the name
    // of `picture`; with `style`, also where the text's lines fall.
    void note(const Rect& rect, std::string_view text, const Texture* picture, bool takesInput,
              const GUIStyle* style = nullptr) {
        if (recordLabels && layoutPass) addLabel(rect, text, picture, takesInput, style);
    }
    // How a control's text is laid out in `rect` with `style`; `inner` is its box.
    TextLayoutParams textParams(const Rect& rect, const GUIStyle& style, const GUIStyleState& state,
                                Rect& inner) const;
    DrawList2D& listAtDepth();

    static GuiSystem* current();

    // Depth, colours and matrix back to their defaults: each pass and each component's onGUI
    // starts from them.
    void resetState();

private:
    void addLabel(const Rect& rect, std::string_view text, const Texture* picture, bool takesInput,
                  const GUIStyle* style);
    void resolveHover();
    void submit(DrawList2D& list);
    void syncAtlas();
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> layout_;
    std::vector<std::shared_ptr<Texture>> atlasPages_;
    // The first page's texture, filled on a load worker from the start: a fresh 4 MiB block
    // that cost a third of the first frame.
    struct PreparedPage;
    std::unique_ptr<PreparedPage> firstPage_;
    DrawList2D frame_;
};

// Installs the GUI (after rendering, so that it draws over the scene).
void installGui(Engine& engine);

}  // namespace eng
