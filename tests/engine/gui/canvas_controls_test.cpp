// The small canvas controls: the toggle, the click binding filled from a scene file, and text
// typed into an input field through the input module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "canvas_fixture.h"
#include "engine/gui/click_binding.h"
#include "engine/gui/toggle.h"

namespace eng::test {

// Hears messages and keeps what they carried.
class BindingReceiver : public Component {
    // Picked and Ping only append to heard, so a test can compare the whole list and catch an
    // extra or repeated message as well as a missing one.
    ENG_COMPONENT(BindingReceiver, Component)
public:
    std::vector<std::string> heard;
    // Turns whichever alternative the value holds into text, so one list of strings can check both
    // the kind and the content of an argument.
    void Picked(Value v) {
        std::string s = std::visit(
            [](const auto& x) -> std::string {
                using X = std::decay_t<decltype(x)>;
                // The order of these branches matters: bool counts as arithmetic too, so it has to
                // be caught before the std::to_string branch, or true would be recorded as "1".
                // The quotes around strings keep the text '5' apart from the number 5.
                if constexpr (std::is_same_v<X, std::monostate>)
                    return "none";
                else if constexpr (std::is_same_v<X, bool>)
                    return x ? "true" : "false";
                else if constexpr (std::is_same_v<X, std::string>)
                    return "'" + x + "'";
                else if constexpr (std::is_same_v<X, Ref<GameObject>>)
                    return x ? "object " + x->name() : "null object";
                else if constexpr (std::is_arithmetic_v<X>)
                    return std::to_string(x);
                else
                    return "vector";
            },
            v);
        heard.push_back(s);
    }
    void Ping() { heard.push_back("ping"); }
};
// A scene file's "operation" field holds one of these names as text, so renaming one here breaks
// the bindings in the JSON below without a compile error.
ENG_REGISTER(BindingReceiver) {
    b.message("Picked", &BindingReceiver::Picked).message("Ping", &BindingReceiver::Ping);
}

namespace {

class CanvasControls : public CanvasTest {
protected:
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before a test goes on to load the scene. Directories that already exist are
    // left alone.
    void writeScene(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_.path() + "/content/scenes");
        std::ofstream(dir_.path() + "/content/scenes/" + name + ".json") << text;
    }
};

TEST_F(CanvasControls, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* c = canvas();
    Image* box = element<Image>(c, "box", {0, 0, 100, 100});
    auto* toggle = box->gameObject().addComponent<Toggle>();
    Image* mark = element<Image>(&box->gameObject(), "mark", {20, 20, 60, 60});
    // The mark covers 20 to 80 of the box, including the centre at 50 that clickOn aims at. With
    // its raycast target off, the press lands on the box that carries the toggle.
    mark->raycastTarget = false;
    toggle->graphic = Ref<Graphic>(mark);
    toggle->isOn = false;  // as a scene file sets it
    std::vector<bool> changes;
    toggle->onValueChanged([&](bool on) { changes.push_back(on); });
    // The field was written directly, not through setIsOn, so the toggle needs a frame to bring
    // the mark in line with it.
    frames(1);
    EXPECT_FALSE(mark->enabled());

    clickOn(box->gameObject());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->enabled());
    clickOn(box->gameObject());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    toggle->setIsOn(false);  // no change, no event
    toggle->interactable = false;
    // interactable stops the pointer only: this click changes nothing, while setIsOn below still
    // flips the toggle, updates the mark and adds the third entry to changes.
    clickOn(box->gameObject());
    EXPECT_FALSE(toggle->isOn);
    toggle->setIsOn(true);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    // A press that slides off before the release does not flip it.
    toggle->interactable = true;
    // The box reaches 50 to either side of its centre, so a release 300 to the right is well
    // outside it. The toggle is on at this point, and a wrong flip would turn it off.
    mouseDrag(engine(), centreOf(box->gameObject()),
              centreOf(box->gameObject()) + glm::vec2(300, 0), 2);
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(CanvasControls, ClickBindingFromASceneCallsAnotherObjectsHandler) {
    // Zero anchors and pivot make anchoredPosition the bottom-left corner. The buttons cover x 0
    // to 200, 300 to 500 and 600 to 800, with Self higher up at y 300, so no click can hit two of
    // them.
    writeScene("panel", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Receiver", "components": [{"type": "BindingReceiver"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
        {"name": "Year", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"},
          {"type": "ClickBinding", "fields": {"target": "Receiver", "operation": "Picked", "argument": 2025}}]},
        {"name": "Half", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [300, 0], "sizeDelta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"},
          {"type": "ClickBinding", "fields": {"target": "Receiver", "operation": "Picked", "argument": 0.5}}]},
        {"name": "Word", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [600, 0], "sizeDelta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"},
          {"type": "ClickBinding", "fields": {"targetName": "Later", "operation": "Picked",
                                              "argument": {"object": "Canvas/Word"}}}]},
        {"name": "Self", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [0, 300], "sizeDelta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"}, {"type": "BindingReceiver"},
          {"type": "ClickBinding", "fields": {"operation": "Ping"}}]}
      ]}
    ]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("panel"));
    frames(1);
    auto* receiver = engine().find("Receiver")->getComponent<BindingReceiver>();
    clickOn(*engine().find("Year"));
    clickOn(*engine().find("Half"));
    // The number keeps the kind it had in the file: 2025 arrives as an integer, as a floating
    // value would read "2025.000000", and 0.5 gets the six decimals of std::to_string.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"2025", "0.500000"}));

    // Looked up by name at the click: missing first (a warning, nothing sent), then made.
    log::clearCaptured();
    clickOn(*engine().find("Word"));
    EXPECT_TRUE(log::contains("no object named 'Later'"));
    auto* later = make("Later")->addComponent<BindingReceiver>();
    clickOn(*engine().find("Word"));
    // The argument's path "Canvas/Word" arrived as a reference to that object. A single entry also
    // shows that the click made while Later was missing was not kept and sent afterwards.
    EXPECT_EQ(later->heard, std::vector<std::string>{"object Word"});

    // Without a target it goes to its own object.
    clickOn(*engine().find("Self"));
    EXPECT_EQ(engine().find("Self")->getComponent<BindingReceiver>()->heard,
              std::vector<std::string>{"ping"});
    // Still the two entries from Year and Half, so neither the Word clicks nor the Self click
    // reached this receiver.
    EXPECT_EQ(receiver->heard.size(), 2u);

    // A disabled binding sends nothing.
    engine().find("Year")->getComponent<ClickBinding>()->setEnabled(false);
    clickOn(*engine().find("Year"));
    EXPECT_EQ(receiver->heard.size(), 2u);
}

// An object without a RectTransform between two elements: what is drawn and hit is where
// RectTransform::rect (and so a script's aim) puts it, in the canvas's rectangle.
TEST_F(CanvasControls, ElementsUnderAPlainObjectSitInTheCanvas) {
    GameObject* c = canvas();
    element<Image>(c, "panel", {300, 300, 400, 400})->raycastTarget = false;
    GameObject* group = make("group", engine().find("panel"));
    Image* image = element<Image>(group, "button", {10, 10, 100, 100});
    int clicks = 0;
    image->gameObject().addComponent<Button>()->onClick([&] { ++clicks; });
    // The panel's offset of 300 does not count, because the plain group between them has no
    // rectangle to pass on: the button starts at 10 from the canvas's corner, not at 310.
    EXPECT_EQ(image->getComponent<RectTransform>()->rect(), (Rect{10, 10, 100, 100}));
    // clickOn takes its aim from the RectTransform, so a counted click means that hit testing puts
    // the button in the same place.
    clickOn(image->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasControls, ArgumentOfAWrongKindIsAnErrorOfTheFile) {
    writeScene("bad", R"({"objects": [
      {"name": "B", "components": [{"type": "ClickBinding", "fields": {"operation": "Ping", "argument": [1, 2]}}]}
    ]})");
    // Clears earlier log lines, so the word "argument" can only come from loading this scene.
    log::clearCaptured();
    ASSERT_TRUE(engine().scenes().loadSceneNow("bad"));
    EXPECT_TRUE(log::contains("argument"));
    // The scene still loads and the object exists. Only the bad field is refused, which leaves the
    // binding with a default value and not with part of the array.
    EXPECT_EQ(engine().find("B")->getComponent<ClickBinding>()->argument, Value{});
}

TEST_F(CanvasControls, TypedTextGoesToTheFieldFocusedByATap) {
    GameObject* c = canvas();
    auto field = [&](const std::string& name, float x, bool multiLine) {
        Text* text = element<Text>(c, name, {x, 0, 300, 100});
        // The object has no Image, so its Text must be what the pointer hits, or a tap could not
        // focus the field.
        text->raycastTarget = true;
        auto* f = text->gameObject().addComponent<InputField>();
        f->multiLine = multiLine;
        return f;
    };
    InputField* name = field("name", 0, false);
    InputField* notes = field("notes", 400, true);
    std::vector<std::string> ended;
    name->onEndEdit([&](const std::string& t) { ended.push_back(t); });
    frames(1);

    // Text typed without a focused field is dropped, not held back: "lost" does not turn up when
    // the field gains focus later.
    scriptedInput()->type("lost");  // nothing focused yet
    frames(1);
    EXPECT_EQ(name->text(), "");

    clickOn(name->gameObject());
    ASSERT_TRUE(name->focused());
    scriptedInput()->type("Mia");
    frames(1);
    // Step by step: "Mia" becomes "Miax", two backspaces leave "Mi", é is added and removed as a
    // whole, and ü gives "Miü". Removing one byte per backspace would leave half of é in front of
    // ü.
    scriptedInput()->type("x\b\bé\bü");  // back over "x" and "a", and over a two-byte letter
    frames(1);
    EXPECT_EQ(name->text(), "Miü");
    EXPECT_EQ(name->getComponent<Text>()->text, "Miü");

    // A tap on the other field moves the focus.
    clickOn(notes->gameObject());
    EXPECT_FALSE(name->focused());
    // The line break counts as one letter, so three backspaces empty the field and the fourth
    // finds nothing to remove.
    scriptedInput()->type("a\nb\b\b\b\b");  // more backspaces than letters
    frames(1);
    EXPECT_EQ(notes->text(), "");
    scriptedInput()->type("one\ntwo");
    frames(1);
    EXPECT_EQ(notes->text(), "one\ntwo");
    EXPECT_EQ(name->text(), "Miü");

    // Enter ends a single-line field's editing.
    clickOn(name->gameObject());
    // Everything arrives in one batch: "!" is added, the line break ends the editing and drops the
    // focus, and "more" then has no field to go to.
    scriptedInput()->type("!\nmore");
    frames(1);
    EXPECT_EQ(name->text(), "Miü!");
    EXPECT_FALSE(name->focused());
    // One entry only: losing the focus to the other field earlier did not report an end of
    // editing, Enter did.
    EXPECT_EQ(ended, std::vector<std::string>{"Miü!"});

    // A tap on nothing unfocuses.
    clickOn(notes->gameObject());
    // The fields end at x 300 and 700, so 900 lies to the right of both.
    click({900, 100});
    EXPECT_FALSE(notes->focused());
}

}  // namespace
}  // namespace eng::test
