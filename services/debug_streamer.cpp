/*
 * Turns lines queued in a shared per-run list into on-screen text. Each frame update() makes sure
 * the text object exists and sits at the chosen anchor, then moves the queued lines through a
 * bounded history into one string, which feeds both the text object and the optional GUI area. The
 * text object is disposable: disabling destroys it, and a later update rebuilds it from the kept
 * string.
 */
#include "services/debug_streamer.h"

#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace qv {

namespace {

struct Placement {
    glm::vec2 viewport;
    glm::vec2 direction;  // pixel offset per unit of pixelOffset
};

// Indexed by the anchor (upper left .. lower right); the alignment is the anchor itself.
constexpr Placement kPlacements[9] = {
    {{0, 1}, {1, -1}},   {{0.5f, 1}, {0, -1}},   {{1, 1}, {-1, -1}},
    {{0, 0.5f}, {1, 0}}, {{0.5f, 0.5f}, {0, 0}}, {{1, 0.5f}, {-1, 0}},
    {{0, 0}, {1, 1}},    {{0.5f, 0}, {0, 1}},    {{1, 0}, {-1, 1}},
};

constexpr eng::Color kGreen{0, 1, 0, 1};

}  // namespace

ENG_REGISTER(DebugStreamer) {
    b.field("showOverlayArea", &DebugStreamer::showOverlayArea)
        .field("showLineMovement", &DebugStreamer::showLineMovement)
        .field("anchorAt", &DebugStreamer::anchorAt)
        .field("numberOfLines", &DebugStreamer::numberOfLines)
        .field("pixelOffset", &DebugStreamer::pixelOffset)
        .field("guiObj", &DebugStreamer::guiObj)
        .field("guiTxt", &DebugStreamer::guiTxt)
        .field("_anchorAt", &DebugStreamer::_anchorAt)
        .field("_pixelOffset", &DebugStreamer::_pixelOffset)
        .field("messageHistory", &DebugStreamer::messageHistory)
        .field("displayText", &DebugStreamer::displayText)
        .field("patternIndex", &DebugStreamer::patternIndex)
        .field("pattern", &DebugStreamer::pattern);
}

// If another instance is found, this one destroys its whole game object and returns before asking
// to be kept across scene loads.
void DebugStreamer::awake() {
    for (DebugStreamer* other : eng::Engine::current().findComponents<DebugStreamer>(true)) {
        if (other != this) {
            eng::destroy(&gameObject());
            return;
        }
    }
    eng::Engine::current().scenes().dontDestroyOnLoad(&gameObject());
}

void DebugStreamer::makeTextObject() {
    eng::GameObject* object = eng::Engine::current().createObject(std::string(kTextObjectName));
    object->transform().localPosition = {0, 0, 0};
    object->transform().localScale = {0, 0, 1};
    // Kept across loads like the streamer itself, so that a scene change doesn't force a rebuild.
    eng::Engine::current().scenes().dontDestroyOnLoad(object);
    object->addComponent<eng::Canvas>()->sortingOrder = 32767;
    object->addComponent<eng::RectTransform>();
    eng::Text* text = object->addComponent<eng::Text>();
    text->wordWrap = false;
    text->color = kGreen;
    text->text = displayText;
    guiObj = eng::Ref<eng::GameObject>(object);
    guiTxt = eng::Ref<eng::Text>(text);
}

void DebugStreamer::place() {
    auto* rect = guiObj ? guiObj->getComponent<eng::RectTransform>() : nullptr;
    const auto index = static_cast<size_t>(anchorAt);
    // On this early return _anchorAt and _pixelOffset stay as they were, so update() tries again
    // each frame while they differ from the wanted values.
    if (!rect || !guiTxt || index >= std::size(kPlacements)) return;
    const Placement& p = kPlacements[index];
    // The text box is the screen moved by the offset; the alignment puts the text at the anchor.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->pivot = p.viewport;
    // Offsets push inward: at the upper right, direction {-1, -1} with pixelOffset 5 gives {-5,
    // -5}; at the centre the result is zero.
    rect->anchoredPosition = p.direction * static_cast<float>(pixelOffset);
    guiTxt->alignment = anchorAt;
    _anchorAt = anchorAt;
    _pixelOffset = pixelOffset;
}

void DebugStreamer::update() {
    if (gameObject().isDestroying()) return;  // a later copy, removed at the end of this frame
    if (!eng::find(kTextObjectName) || !guiObj || !guiTxt) {
        makeTextObject();
        place();
    } else if (anchorAt != _anchorAt || pixelOffset != _pixelOffset) {
        place();
    }

    std::vector<std::string>& pending = messages.get();
    for (const std::string& line : pending) {
        std::string shown = line;
        if (showLineMovement && !pattern.empty())
            shown += "\t" + pattern[static_cast<size_t>(patternIndex) % pattern.size()];
        messageHistory.insert(messageHistory.begin(), std::move(shown));
        // Advances for hidden markers too, cycling 0 to 3; the modulo by pattern.size() where it
        // is read keeps a shorter pattern in range.
        patternIndex = (patternIndex + 1) % 4;
        // With numberOfLines 2, after lines a, b and c the history is c, b and the text reads b
        // above c. A zero or negative limit empties the history.
        while (!messageHistory.empty() && static_cast<int>(messageHistory.size()) > numberOfLines)
            messageHistory.pop_back();
        displayText.clear();
        for (auto it = messageHistory.rbegin(); it != messageHistory.rend(); ++it) {
            if (it != messageHistory.rbegin()) displayText += "\n";
            displayText += *it;
        }
        guiTxt->text = displayText;
        guiTxt->color = kGreen;
    }
    pending.clear();
}

void DebugStreamer::onGUI() {
    if (!showOverlayArea) return;
    eng::GUI::setDepth(kGuiDepth);
    // A screen 720 high gives an area 240 high.
    eng::GUI::textArea(eng::Rect{0, 0, static_cast<float>(eng::Screen::width()),
                                 static_cast<float>(eng::Screen::height()) / 3.f},
                       displayText);
}

void DebugStreamer::onDisable() {
    if (guiObj) eng::destroy(guiObj.get());
    guiObj.reset();
    guiTxt.reset();
}

}  // namespace qv
