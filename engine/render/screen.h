#pragma once
// The screen the game draws to: size, density, orientation, resolution and sleep settings, and
// the quality presets. The state belongs to the running engine (fresh for each engine) and
// starts as the emulated phone: 1080 x 1920 portrait at 420 dpi. The rendering subsystem
// reads it every frame; a resolution change renders the scene at the new size and scales the
// picture to the window.
//
// The one rule for sizes, also after the screen optimiser lowers the render resolution:
// - width(), height() and dpi() are render pixels: the resolution the scene renders at, and
//   the device's density scaled with it, so that a size in inches or dp comes out the same
//   before and after. Input positions, the immediate-mode GUI and every canvas lay out in
//   these; the rendered picture is then scaled to the window.
// - displayWidth(), displayHeight() and displayDpi() are the device's own screen: on a phone
//   its window, on the desktop the emulated phone (whatever size the host window shows it
//   at). They keep the size from before the first resolution change and the device's
//   density. The ads SDK's banners and full-screen ads, and the player's script positions,
//   are in these pixels, as the real SDK draws over the app in the device's window.
// - renderScale() is the one conversion: render pixels = display pixels * renderScale().
// - windowWidth/windowHeight (state only) are the host window's size, for the backend and
//   the mouse; no layout depends on them.
// Without a resolution change both sets are equal.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// Values of Screen::sleepTimeout other than a number of seconds.
namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

struct ScreenState {
    int width = 1080;  // the resolution the scene renders at
    int height = 1920;
    int windowWidth = 1080;  // the host window the picture is scaled to
    int windowHeight = 1920;
    int displayWidth = 0;  // the device's screen; 0 until the first resolution change
    int displayHeight = 0;
    float dpi = 420;  // the device's density
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int qualityLevel = 3;  // "Good"
};

class Screen {
public:
    // Render pixels (see the rule above).
    static int width();
    static int height();
    static float dpi();
    // The device's own screen, which a resolution change leaves as it was.
    static int displayWidth();
    static int displayHeight();
    static float displayDpi();
    // Render pixels per display pixel (1 without a resolution change).
    static float renderScale();
    static bool fullScreen();
    static ScreenOrientation orientation();
    // A fixed orientation swaps width and height when it turns between portrait and
    // landscape; AutoRotation keeps the current one.
    static void setOrientation(ScreenOrientation o);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void setAutorotateToPortrait(bool on);
    static void setAutorotateToPortraitUpsideDown(bool on);
    static void setAutorotateToLandscapeLeft(bool on);
    static void setAutorotateToLandscapeRight(bool on);
    // Changes the render resolution; the display keeps its size. Sizes below 1 are refused
    // with a warning.
    static void setResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void setSleepTimeout(int value);

    // The running engine's state (a per-run default without an engine).
    static ScreenState& state();
};

// Named quality presets, from "Fastest" (0) to "Fantastic" (5).
struct QualityPreset {
    std::string name;
    int antiAliasing;    // samples
    int shadowDistance;  // 0: no shadows
    int textureLimit;    // 0 full size, 1 half, ...
    float lodBias;
};

class QualitySettings {
public:
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();
    static int getQualityLevel();
    // Out-of-range indices are clamped. applyExpensiveChanges is accepted for the callers'
    // sake: switching a preset here never rebuilds anything costly either way.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    // Index of a preset by exact name, -1 when there is none.
    static int indexOf(std::string_view name);
    static const QualityPreset& current();
};

}  // namespace eng
