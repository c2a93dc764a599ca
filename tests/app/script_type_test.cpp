// Scripted play on a canvas: `type` types into the input field that a tap focused, and taps aim
// only at what shows of a canvas element.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/player.h"
#include "app/script.h"
#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "support/engine_fixture.h"

namespace eng::test {

// Keeps the text of the input field on its object in the settings store.
class TypedProbe : public Component {
    ENG_COMPONENT(TypedProbe, Component)
public:
    // Copies the text over on each update, so a script has to let a frame pass after typing before
    // `expect-setting typed` can see the result.
    void update() override {
        if (auto* field = getComponent<InputField>()) Settings::setString("typed", field->text());
    }
};
// Form.json names this type among the components of "Name", so it must be registered before the
// scene loads.
ENG_REGISTER(TypedProbe) {}

namespace {

TEST(ScriptType, TypesIntoTheFocusedFieldAndAimsOnlyAtWhatShows) {
    log::setConsoleLevel(LogLevel::Error);
    TempDir dir;
    std::string content = dir.path() + "/content";
    std::filesystem::create_directories(content + "/scenes");
    std::ofstream(content + "/scenes/build_list.json") << R"({"scenes": ["Form"]})";
    // The list's viewport is 150 high and its rows hang from the top edge, each 100 high. Near
    // fills 0 to 100, Half covers 100 to 200 and so shows its upper 50, and Far starts at 200,
    // wholly below the edge. Changing any of these sizes changes which rows a tap can reach.
    std::ofstream(content + "/scenes/Form.json") << R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
        {"name": "Name", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [600, 120]}},
          {"type": "Text", "fields": {"raycastTarget": true}},
          {"type": "InputField", "fields": {"multiLine": false}}, {"type": "TypedProbe"}]},
        {"name": "List", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [400, 150], "anchoredPosition": [0, -400]}},
          {"type": "Image"}, {"type": "ScrollView", "fields": {"content": "Canvas/List/Rows"}}],
         "children": [{"name": "Rows", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]}},
           {"type": "VerticalLayoutGroup"}],
          "children": [
           {"name": "Near", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 100]}}, {"type": "Image"}]},
           {"name": "Half", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 100]}}, {"type": "Image"}]},
           {"name": "Far", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 100]}}, {"type": "Image"}]}]}]}]}
    ]})";
    // Runs one script and returns the player's result, 0 for a script that passed and 1 for one
    // that failed. The temporary stream closes at the end of its statement, so the file is
    // complete before the player reads it. Runs share the data folder.
    auto play = [&](const std::string& script) {
        std::ofstream(dir.path() + "/play.txt") << script;
        player::Options o;
        o.headless = true;
        o.script = dir.path() + "/play.txt";
        o.dataDir = dir.path() + "/data";
        o.contentDir = content;
        o.adServer = "none";
        return player::run(o);
    };
    // The first `type` comes before any tap, so no field has the focus and its text is dropped.
    // After the tap, eight backspaces take "Lovelace" off "Ada Lovelace", and X lands behind the
    // space that is left: "Ada X".
    EXPECT_EQ(play("type ignored\n"
                   "tap-object Name\n"
                   "type \"Ada Lovelace\"\n"
                   "type \\b\\b\\b\\b\\b\\b\\b\\bX\n"
                   "frames 1\n"
                   "expect-setting typed \"Ada X\"\n"),
              0);
    // The capture has to begin before the run. The failing expectation is the script's fourth
    // line, which the message must name.
    testing::internal::CaptureStderr();
    EXPECT_EQ(play("tap-object Name\ntype Ada\nframes 1\nexpect-setting typed Bob\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 4:"), std::string::npos);

    // A cell scrolled out of its list's viewport is not on the screen; one half shown is.
    EXPECT_EQ(play("frames 1\ntap-object Near\ntap-object Half\n"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(play("frames 1\ntap-object Far\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'Far' is not on the screen"),
              std::string::npos);
}

TEST(ScriptType, ParsesItsTextAndEscapes) {
    player::ParseError error;
    // C++ halves the backslashes first, so the second command reaches the parser as `a\\b \n end`;
    // the parser then turns the pair into one backslash and `\n` into a line break.
    auto ok = player::parseScript("type \"two  blanks\"\ntype a\\\\b \\n end\n", error);
    ASSERT_TRUE(ok) << error.message;
    EXPECT_EQ(ok->commands[0].op, player::Op::Type);
    EXPECT_EQ(ok->commands[0].name, "two  blanks");
    EXPECT_EQ(ok->commands[1].name, "a\\b \n end");
    // No text at all, an unknown escape, and a backslash with nothing after it.
    for (const char* bad : {"type\n", "type \\q\n", "type trailing\\\n"}) {
        EXPECT_FALSE(player::parseScript(bad, error)) << bad;
        EXPECT_EQ(error.line, 1) << bad;
    }
}

}  // namespace
}  // namespace eng::test
