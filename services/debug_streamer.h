#pragma once
// The on-screen debug overlay: any component appends lines to `messages`; the overlay keeps the
// last `numberOfLines` in green at a corner or edge of the screen (oldest on top), and can also
// show them in a text area over the top third.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"

namespace qv {

class DebugStreamer : public eng::Component {
    ENG_COMPONENT(DebugStreamer, eng::Component)
public:
    static constexpr std::string_view kTextObjectName = "Debug Streamer";
    static constexpr int kGuiDepth = -999999990;

    // Lines appended since the last frame.
    static inline eng::PerRun<std::vector<std::string>> messages{std::vector<std::string>{}};

    bool showOverlayArea = false;
    bool showLineMovement = false;
    eng::TextAnchor anchorAt = eng::TextAnchor::LowerLeft;
    int numberOfLines = 5;
    int pixelOffset = 5;
    eng::Ref<eng::GameObject> guiObj;
    eng::Ref<eng::Text> guiTxt;
    eng::TextAnchor _anchorAt = eng::TextAnchor::LowerLeft;
    int _pixelOffset = 5;
    std::vector<std::string> messageHistory;  // newest first
    std::string displayText;
    int patternIndex = 0;
    std::vector<std::string> pattern{"-", "\\", "|", "/"};

    void awake() override;
    void update() override;
    void onGUI() override;
    void onDisable() override;

private:
    void makeTextObject();
    void place();
};

}  // namespace qv
