#pragma once
// What the machine the runtime runs on tells about itself, for the host device profile.
#include <string>

namespace eng {

struct HostFacts {
    int processors = 1;
    int memoryMB = 0;  // 0: not known
    std::string locale = "en_US";
    // The screen, in device pixels; 0 where the host has none of its own to give (the desktop's
    // window shows an emulated screen).
    int screenWidth = 0;
    int screenHeight = 0;
    float screenDpi = 0;
};

HostFacts hostFacts();

}  // namespace eng
