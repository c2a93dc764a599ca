// GUI styles and skins set from scene files, and a style's border drawn as nine slices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/field_codecs.h"
#include "engine/gui/gui.h"
#include "support/engine_fixture.h"
#include "support/offscreen_render.h"

namespace eng::test {

class StyledProbe : public Component {
    ENG_COMPONENT(StyledProbe, Component)
public:
    // Both fields are registered under these names, so a scene file can set them; drawBox is not
    // and is set from code.
    GUIStyle myGuiStyle;
    GUISkin guiSkin;
    bool drawBox = false;
    // Draws only on request, so the tests that just read fields put nothing on the screen.
    void onGUI() override {
        if (drawBox) GUI::box({0, 0, 200, 100}, "", myGuiStyle);
    }
};
ENG_REGISTER(StyledProbe) {
    b.field("myGuiStyle", &StyledProbe::myGuiStyle).field("guiSkin", &StyledProbe::guiSkin);
}

namespace {

// A 30 x 30 picture in nine 10 x 10 cells: red corners, green edges, a blue middle.
void writeNineCellPicture(const std::string& path) {
    // Filled with blue first, so the loop has to paint only the corners and edges.
    Texture t(30, 30, Color{0, 0, 1, 1});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Columns 0 to 9 and 20 to 29 count as edge, and rows likewise. Both make a corner,
            // one alone an edge: (5, 15) is green, (15, 15) stays blue. The pattern is the same
            // upside down, so the row order of the picture does not matter.
            bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            if (edgeX && edgeY)
                t.setPixel(x, y, {1, 0, 0, 1});
            else if (edgeX || edgeY)
                t.setPixel(x, y, {0, 1, 0, 1});
        }
    std::vector<uint8_t> png = t.encodeToPNG();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opened as binary, since a text stream may translate line ends on some platforms and spoil
    // the PNG.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class GuiStyleScene : public EngineTest {
protected:
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    // Takes the component's "fields" object as JSON text and splices it into a scene with one
    // object. The picture and the scene file are written again on each call, so a test can load
    // several variants in turn.
    void scene(const std::string& fields) {
        writeNineCellPicture(dir_.path() + "/content/pictures/frame.png");
        std::filesystem::create_directories(dir_.path() + "/content/scenes");
        std::ofstream(dir_.path() + "/content/scenes/styled.json")
            << R"({"objects": [{"name": "Styled", "components": [{"type": "StyledProbe", "fields": )"
            << fields << "}]}]}";
        ASSERT_TRUE(engine().scenes().loadSceneNow("styled"));
    }
    // Looked up on each call instead of kept, because scene() may have loaded the file again in
    // between.
    StyledProbe* probe() { return engine().find("Styled")->getComponent<StyledProbe>(); }
};

TEST_F(GuiStyleScene, StyleAndSkinAreReadFromTheSceneFile) {
    // Colours come in both accepted forms, a hex string and an array of numbers. Several members
    // are left out on purpose, to check that they keep their defaults.
    scene(R"({
      "myGuiStyle": {"normal": {"background": "pictures/frame.png", "textColor": "#ff8000"},
                     "active": {"textColor": [0, 0, 1, 0.5]},
                     "fontSize": 24, "alignment": "LowerRight", "wordWrap": true, "richText": false,
                     "padding": 2, "border": {"left": 10, "right": 10, "top": 6, "bottom": 4}},
      "guiSkin": {"fontSize": 20, "button": {"fontSize": 30, "alignment": "MiddleCenter",
                                             "hover": {"background": "pictures/frame.png"}}}})");
    const GUIStyle& s = probe()->myGuiStyle;
    ASSERT_TRUE(s.normal.background);
    // The texture is named after its file, without folder or extension.
    EXPECT_EQ(s.normal.background->name, "frame");
    EXPECT_EQ(s.normal.background->width(), 30);
    // The hex digits 80 are 128 of 255, and a colour without an alpha part is opaque.
    EXPECT_EQ(s.normal.textColor, (Color{1, 128 / 255.f, 0, 1}));
    // The "active" state sets only its text colour, so it has no picture of its own.
    EXPECT_FALSE(s.active.background);
    EXPECT_EQ(s.active.textColor, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(s.hover.textColor, Color::white()) << "a state left out keeps its value";
    EXPECT_EQ(s.fontSize, 24);
    EXPECT_EQ(s.alignment, TextAnchor::LowerRight);
    EXPECT_TRUE(s.wordWrap);
    EXPECT_FALSE(s.richText);
    EXPECT_EQ(s.padding, 2);
    // The order is left, right, top, bottom; top and bottom differ in the file so that a swap
    // would show.
    EXPECT_EQ(s.border, (RectOffset{10, 10, 6, 4}));

    const GUISkin& skin = probe()->guiSkin;
    // The skin's own font size and that of its button style are separate values.
    EXPECT_EQ(skin.fontSize, 20);
    EXPECT_EQ(skin.button.fontSize, 30);
    EXPECT_EQ(skin.button.alignment, TextAnchor::MiddleCenter);
    ASSERT_TRUE(skin.button.hover.background);
    EXPECT_EQ(skin.button.hover.background.get(), s.normal.background.get())
        << "one picture, loaded once";
    EXPECT_EQ(skin.label.alignment, TextAnchor::UpperLeft) << "styles left out keep theirs";
    // What the scene set shows in the component's description.
    EXPECT_NE(StyledProbe::staticType().describe(*probe()).find("alignment: LowerRight"),
              std::string::npos);
}

TEST_F(GuiStyleScene, BadStyleMembersAreRefusedByNameAndTheFieldKeepsItsValue) {
    // Each case pairs the fields with the message expected in the log, which spells out the path
    // from the field down to the bad member. The limits differ: a style may have font size 0, a
    // skin must have at least 1. The size 1e12 does not fit a 32-bit integer, so it has to be
    // refused before any conversion.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"myGuiStyle": {"fontSize": -3}})",
         "myGuiStyle: fontSize: expected a whole number from 0 to 1000"},
        {R"({"myGuiStyle": {"fontSize": 1e12}})",
         "myGuiStyle: fontSize: expected a whole number from 0 to 1000"},
        {R"({"myGuiStyle": {"alignment": "Sideways"}})",
         "myGuiStyle: alignment: unknown value 'Sideways'"},
        {R"({"myGuiStyle": {"alignment": 42}})", "myGuiStyle: alignment: no such alignment"},
        {R"({"myGuiStyle": {"border": {"left": 2.5}}})",
         "myGuiStyle: border: left: expected a whole number"},
        {R"({"myGuiStyle": {"border": [1, 2, 3, 4]}})",
         "myGuiStyle: border: expected a border object"},
        {R"({"myGuiStyle": {"padding": -1}})", "myGuiStyle: padding: expected a number from 0"},
        {R"({"myGuiStyle": {"normal": {"background": "pictures/none.png"}}})",
         "myGuiStyle: normal: background: cannot load texture 'pictures/none.png'"},
        {R"({"myGuiStyle": "big"})", "myGuiStyle: expected a style object"},
        {R"({"guiSkin": {"fontSize": 0}})",
         "guiSkin: fontSize: expected a whole number from 1 to 1000"},
        {R"({"guiSkin": {"box": {"normal": 3}}})",
         "guiSkin: box: normal: expected a style state object"},
    };
    for (auto& [fields, message] : cases) {
        SCOPED_TRACE(fields);
        // The first two cases expect the same text, so without clearing, the first one's message
        // would satisfy the second.
        log::clearCaptured();
        // The load itself must succeed, as scene() asserts it: a refused field leaves the rest of
        // the scene standing.
        scene(fields);
        EXPECT_TRUE(log::contains(message));
        // These are the defaults: font size 0 in a style and 16 in a skin.
        EXPECT_EQ(probe()->myGuiStyle.fontSize, 0);
        EXPECT_EQ(probe()->myGuiStyle.alignment, TextAnchor::UpperLeft);
        EXPECT_EQ(probe()->myGuiStyle.border, RectOffset{});
        EXPECT_EQ(probe()->guiSkin.fontSize, 16);
        EXPECT_FALSE(probe()->guiSkin.box.normal.background);
    }
}

class GuiStyleDrawing : public OffscreenRenderTest {};

// Reads a pixel by its distance from the top left. Texture rows count from the bottom, so row 0
// here is row height - 1 there. Going through Color32 makes the comparison exact in 8-bit steps.
Color32 at(const Texture& frame, int xTopLeft, int yTopLeft) {
    return Color32::from(frame.getPixel(xTopLeft, frame.height() - 1 - yTopLeft));
}

TEST_F(GuiStyleDrawing, BorderKeepsCornersAndEdgesAtTheirSize) {
    const std::string file = dir_.path() + "/frame.png";
    writeNineCellPicture(file);
    auto* probe = make("Styled")->addComponent<StyledProbe>();
    probe->drawBox = true;
    probe->myGuiStyle.normal.background = std::make_shared<Texture>();
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_TRUE(probe->myGuiStyle.normal.background->loadImage(bytes));
    // Point filtering keeps the cells' colours pure; blending across their borders would break the
    // exact comparisons.
    probe->myGuiStyle.normal.background->filterMode = FilterMode::Point;

    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    frames(1);
    Texture stretched;
    ASSERT_TRUE(render->readFrame(stretched));
    // Without a border the 30 pixels cover 200 x 100, so a corner cell is about 67 x 33 and (40,
    // 5) is still red. With the border set the same point is green.
    EXPECT_EQ(at(stretched, 40, 5), red) << "stretched, the corner cell spans a third of the box";

    // Matches the 10 pixel cells of the picture, so each slice holds exactly one colour.
    probe->myGuiStyle.border = {10, 10, 10, 10};
    frames(1);
    Texture sliced;
    ASSERT_TRUE(render->readFrame(sliced));
    // The box is 200 x 100 at the top left: corners 10 px, edges stretched between them.
    const std::pair<glm::ivec2, Color32> expected[] = {
        {{5, 5}, red},    {{195, 95}, red},   {{40, 5}, green}, {{100, 95}, green},
        {{5, 50}, green}, {{195, 30}, green}, {{40, 50}, blue}, {{150, 80}, blue},
    };
    for (auto& [p, colour] : expected)
        EXPECT_EQ(at(sliced, p.x, p.y), colour) << p.x << ", " << p.y;
}

}  // namespace
}  // namespace eng::test
