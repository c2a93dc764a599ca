#include "app/frame_times.h"

namespace player {

void FrameTimes::add(double ms, const std::string& loaded) {
    ++frames_;
    if (ms > worstMs_ || worstFrame_ == 0) {
        worstMs_ = ms;
        worstFrame_ = frames_;
    }
    if (ms > kBudgetMs) ++overBudget_;
    if (!loaded.empty()) {
        switches_.push_back({scene_, loaded, 0});
        scene_ = loaded;
        switchFramesLeft_ = kSwitchFrames + 1;
    }
    if (switchFramesLeft_ > 0) {
        --switchFramesLeft_;
        if (ms > switches_.back().worstMs) switches_.back().worstMs = ms;
    }
}

void FrameTimes::print(std::FILE* out) const {
    std::fprintf(
        out,
        "report: main-thread frame time: worst %.2f ms (frame %d), frames over %.1f ms: %d of %d\n",
        worstMs_, worstFrame_, kBudgetMs, overBudget_, frames_);
    std::fprintf(out, "report: scene switches, longest frame:");
    if (switches_.empty()) std::fprintf(out, " none");
    for (size_t i = 0; i < switches_.size(); ++i)
        std::fprintf(out, "%s %s -> %s %.2f ms", i ? "," : "", switches_[i].from.c_str(),
                     switches_[i].to.c_str(), switches_[i].worstMs);
    std::fprintf(out, "\n");
}

}  // namespace player
