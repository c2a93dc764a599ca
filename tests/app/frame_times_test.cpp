// The report's frame times: the worst frame, the frames that miss a 60 Hz refresh, and the
// longest frame of each scene switch, which covers a background load's frames, the loading frame
// and the ten after it.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "app/frame_times.h"

namespace {

struct Frame {
    double ms;
    const char* loaded = "";
    bool loading = false;  // a background load under way at the frame's end
    bool drawn = false;    // drawn only to keep a picture of it
};

player::FrameTimes play(const std::vector<Frame>& frames) {
    player::FrameTimes t("PrePostAd");
    for (const Frame& f : frames) t.add(f.ms, f.loading, f.loaded, f.drawn);
    return t;
}

std::string printed(const player::FrameTimes& t) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    t.print(out);
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

TEST(FrameTimes, CountsOnlyFramesPastTheRefreshAndFindsTheWorst) {
    struct Case {
        std::vector<Frame> frames;
        int over;
        double worst;
        int worstFrame;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{{0.01}}, 0, 0.01, 1},
        {{{16.7}, {16.69}}, 0, 16.7, 1},
        {{{3}, {16.71}, {40}, {2}}, 2, 40, 3},
        {{{50}, {50}, {1}}, 2, 50, 1},  // the first of equal worst frames
    };
    for (const Case& c : cases) {
        player::FrameTimes t = play(c.frames);
        EXPECT_EQ(t.frames(), static_cast<int>(c.frames.size()));
        EXPECT_EQ(t.overBudget(), c.over) << c.frames.size() << " frames";
        EXPECT_DOUBLE_EQ(t.worstMs(), c.worst);
        EXPECT_EQ(t.worstFrame(), c.worstFrame);
    }
}

TEST(FrameTimes, ASwitchTakesTheLongestFrameOfItsLoadAndTheFramesRightAfter) {
    std::vector<Frame> frames = {{90}};  // before any switch: counts for the worst only
    frames.push_back({5, "home"});
    for (int i = 0; i < player::FrameTimes::kSwitchFrames - 1; ++i) frames.push_back({1});
    frames.push_back({30});  // the last frame of the switch
    frames.push_back({70});  // past it
    frames.push_back({2, "test"});
    frames.push_back({8});
    frames.push_back({4, "Album"});  // a switch cut short by the next one keeps its own frames
    frames.push_back({6});
    player::FrameTimes t = play(frames);
    ASSERT_EQ(t.switches().size(), 3u);
    const std::tuple<const char*, const char*, double> expected[] = {
        {"PrePostAd", "home", 30}, {"home", "test", 8}, {"test", "Album", 6}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.switches()[i].from, std::get<0>(expected[i]));
        EXPECT_EQ(t.switches()[i].to, std::get<1>(expected[i]));
        EXPECT_DOUBLE_EQ(t.switches()[i].worstMs, std::get<2>(expected[i])) << i;
    }
    EXPECT_DOUBLE_EQ(t.worstMs(), 90);
    EXPECT_EQ(t.overBudget(), 3);
}

TEST(FrameTimes, ABackgroundLoadCountsFromItsFirstFrameToItsActivation) {
    // A preload held for a while: the freeze of building the scene belongs to the switch.
    player::FrameTimes t = play({{3},
                                 {120, "", true},
                                 {2, "", true},
                                 {1, "home"},
                                 {4},
                                 {60, "", true},
                                 {9, "test"},
                                 {2},
                                 {5, "", true}});
    ASSERT_EQ(t.switches().size(), 3u);
    EXPECT_EQ(t.switches()[0].to, "home");
    EXPECT_DOUBLE_EQ(t.switches()[0].worstMs, 120);
    EXPECT_EQ(t.switches()[1].from, "home");
    EXPECT_EQ(t.switches()[1].to, "test");
    EXPECT_DOUBLE_EQ(t.switches()[1].worstMs, 60) << "the next load starts a switch of its own";
    EXPECT_EQ(t.switches()[2].to, "");
    EXPECT_DOUBLE_EQ(t.switches()[2].worstMs, 5);
}

// A headless run draws only the frames it keeps pictures of; what drawing them costs is said
// apart, so that the worst frame is one of the run's own.
TEST(FrameTimes, AFrameDrawnForAPictureIsCountedApart) {
    const player::FrameTimes t =
        play({{3}, {900, "", false, true}, {20}, {2, "home"}, {4000, "", false, true}, {30}, {1}});
    EXPECT_DOUBLE_EQ(t.worstMs(), 30);
    EXPECT_EQ(t.worstFrame(), 6);
    EXPECT_EQ(t.overBudget(), 2);
    EXPECT_EQ(t.drawnForPictures(), 2);
    EXPECT_DOUBLE_EQ(t.worstDrawnMs(), 4000);
    ASSERT_EQ(t.switches().size(), 1u);
    EXPECT_DOUBLE_EQ(t.switches()[0].worstMs, 30) << "the drawn frame counted in the switch";
    EXPECT_THAT(printed(t),
                testing::StartsWith(
                    "report: main-thread frame time: worst 30.00 ms (frame 6), frames over 16.7 "
                    "ms: 2 of 5\n"
                    "report: frames drawn for pictures (not counted above): 2, longest 4000.00 ms "
                    "(frame 5)\n"));
}

TEST(FrameTimes, TheReportSaysItInTwoLines) {
    EXPECT_EQ(
        printed(play({{2.5}, {20, "home"}, {1}})),
        "report: main-thread frame time: worst 20.00 ms (frame 2), frames over 16.7 ms: 1 of 3\n"
        "report: scene switches, longest frame: PrePostAd -> home 20.00 ms\n");
    EXPECT_THAT(printed(play({{1}})),
                testing::EndsWith("report: scene switches, longest frame: none\n"));
    EXPECT_THAT(printed(play({{1, "home"}, {7, "", true}})),
                testing::EndsWith("PrePostAd -> home 1.00 ms, home -> (still loading) 7.00 ms\n"));
}

}  // namespace
