/*
 * Folds each frame's time into running totals and a list of scene switches, which print() then
 * writes out. add() expects one call per frame, in order. A switch opens with a load or an
 * arriving scene, becomes activated once that scene's name is known, and closes after a fixed
 * count of further frames.
 */
#include "app/frame_times.h"

namespace player {

void FrameTimes::add(double ms, bool loading, const std::string& loaded, bool drawnForPicture) {
    ++frames_;
    if (drawnForPicture) {
        ++drawn_;
        if (ms > worstDrawnMs_) {
            worstDrawnMs_ = ms;
            worstDrawnFrame_ = frames_;
        }
        ms = 0;  // the scene bookkeeping below goes on; the time does not count there
    } else {
        // The first counted frame is taken even at 0 ms, so that a frame number is set with it.
        if (ms > worstMs_ || worstFrame_ == 0) {
            worstMs_ = ms;
            worstFrame_ = frames_;
        }
        if (ms > kBudgetMs) ++overBudget_;
    }
    // A new load ends the last few frames of the switch before it.
    if (open_ && activated_ && (loading || !loaded.empty() || framesLeft_ == 0)) open_ = false;
    if (!open_ && (loading || !loaded.empty())) {
        switches_.push_back({scene_, {}, 0});
        open_ = true;
        activated_ = false;
    }
    if (open_) {
        if (ms > switches_.back().worstMs) switches_.back().worstMs = ms;
        // The countdown runs before the block below sets it, so the loading frame is not counted:
        // a scene loaded in frame 50 takes frames 51 to 60, and frame 61 closes the switch.
        if (activated_) --framesLeft_;
    }
    if (!loaded.empty()) {
        switches_.back().to = loaded;
        scene_ = loaded;
        activated_ = true;
        framesLeft_ = kSwitchFrames;
    }
}

void FrameTimes::print(std::FILE* out) const {
    std::fprintf(
        out,
        "report: main-thread frame time: worst %.2f ms (frame %d), frames over %.1f ms: %d of %d\n",
        worstMs_, worstFrame_, kBudgetMs, overBudget_, frames_ - drawn_);
    if (drawn_ > 0)
        std::fprintf(out,
                     "report: frames drawn for pictures (not counted above): %d, longest %.2f ms "
                     "(frame %d)\n",
                     drawn_, worstDrawnMs_, worstDrawnFrame_);
    std::fprintf(out, "report: scene switches, longest frame:");
    if (switches_.empty()) std::fprintf(out, " none");
    for (size_t i = 0; i < switches_.size(); ++i)
        std::fprintf(out, "%s %s -> %s %.2f ms", i ? "," : "", switches_[i].from.c_str(),
                     switches_[i].to.empty() ? "(still loading)" : switches_[i].to.c_str(),
                     switches_[i].worstMs);
    std::fprintf(out, "\n");
}

}  // namespace player
