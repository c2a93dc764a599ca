#pragma once
// The main-thread time of each frame (the engine's step, in real time, headless too) and what
// the player's report says of it: the worst frame, the frames that miss a 60 Hz refresh, and
// the longest frame of each scene switch.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace player {

class FrameTimes {
public:
    // A frame longer than this misses a 60 Hz display's refresh.
    static constexpr double kBudgetMs = 16.7;
    // A switch spans the frames of a background load, the frame that loads the scene and this
    // many after it, where the new scene's start calls and its first draws land.
    static constexpr int kSwitchFrames = 10;

    struct Switch {
        std::string from, to;  // `to` is empty while the load is under way
        double worstMs = 0;
    };

    // The scene shown before the first frame.
    explicit FrameTimes(std::string firstScene) : scene_(std::move(firstScene)) {}
    // One frame that took `ms`; `loading`: a background load was under way at its end;
    // `loaded` is the scene it loaded, empty for none. A frame drawn only to keep a picture of
    // it (a headless run draws no other) is counted apart: its time says what drawing costs,
    // not what the run's frames do.
    void add(double ms, bool loading, const std::string& loaded, bool drawnForPicture = false);

    int frames() const { return frames_; }
    double worstMs() const { return worstMs_; }
    int worstFrame() const { return worstFrame_; }  // 1 for the first frame, 0 before any
    int overBudget() const { return overBudget_; }
    int drawnForPictures() const { return drawn_; }
    double worstDrawnMs() const { return worstDrawnMs_; }
    const std::vector<Switch>& switches() const { return switches_; }

    // The report's lines on frame times.
    void print(std::FILE* out) const;

private:
    std::string scene_;
    int frames_ = 0;
    double worstMs_ = 0;
    int worstFrame_ = 0;
    int overBudget_ = 0;
    int drawn_ = 0;
    double worstDrawnMs_ = 0;
    int worstDrawnFrame_ = 0;
    std::vector<Switch> switches_;
    bool open_ = false;       // the last switch still takes frames
    bool activated_ = false;  // its scene is loaded: only its last few frames are left
    int framesLeft_ = 0;
};

}  // namespace player
