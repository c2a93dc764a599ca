// The browser's facts: navigator's processor count, memory and language, and the screen as the
// page's canvas shows it: its size in CSS pixels times devicePixelRatio, at 160 dpi per CSS pixel
// ratio (a CSS pixel is a phone's density-independent pixel).
// Limits: navigator.deviceMemory exists in some browsers only, and rounds to a power of two.
#include <emscripten.h>

#include "engine/platform/host_facts.h"

namespace eng {

HostFacts hostFacts() {
    HostFacts f;
    f.processors = EM_ASM_INT(
        { return (typeof navigator != "undefined" && navigator.hardwareConcurrency) || 1; });
    f.memoryMB = EM_ASM_INT({
        return (typeof navigator != "undefined" && navigator.deviceMemory)
                   ? Math.round(navigator.deviceMemory * 1024)
                   : 0;
    });
    char locale[64] = {};
    EM_ASM(
        {
            var lang = (typeof navigator != "undefined" && navigator.language) || "en-US";
            stringToUTF8(lang.replace("-", "_"), $0, $1);
        },
        locale, static_cast<int>(sizeof locale));
    f.locale = locale;
    const double ratio =
        EM_ASM_DOUBLE({ return (typeof window != "undefined" && window.devicePixelRatio) || 1; });
    int css[2] = {};
    EM_ASM(
        {
            var canvas = Module.canvas;
            if (!canvas) return;
            HEAP32[$0 >> 2] = canvas.clientWidth;
            HEAP32[($0 >> 2) + 1] = canvas.clientHeight;
        },
        css);
    if (css[0] > 0 && css[1] > 0) {
        f.screenWidth = static_cast<int>(css[0] * ratio + 0.5);
        f.screenHeight = static_cast<int>(css[1] * ratio + 0.5);
        f.screenDpi = static_cast<float>(160 * ratio);
    }
    return f;
}

}  // namespace eng
