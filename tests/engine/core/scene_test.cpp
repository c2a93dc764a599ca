/*
 * Checks how scene and template files become live objects, how messages and lookups reach
 * components, and how the scene manager moves from one scene to the next. The components at the
 * top register fields and messages under names, and the JSON texts and sendMessage calls address
 * them by those names. A typical test writes its files into a content directory of its own, loads
 * a scene and inspects the objects it finds by name. The result of loadSceneNow is there on
 * return, while loadScene and loadSceneAsync need frames to run before the new scene is active.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/field_codecs.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Declared ahead of the components because its names must be specialized before the registration
// of Fielded uses them.
enum class Mood { Calm, Happy, Wild };

}  // namespace
}  // namespace eng::test

// A template can only be specialized from a namespace that encloses it, and eng::test does not
// enclose eng::EnumNames. That is why the namespaces are closed above and opened again below.
template <>
struct eng::EnumNames<eng::test::Mood> {
    // The names stand in the order of the enumerators, so "Wild" at index 2 belongs to Mood::Wild.
    // A new enumerator needs its name at the same place and a larger array.
    static constexpr std::array<std::string_view, 3> names{"Calm", "Happy", "Wild"};
};

namespace eng::test {
namespace {

// Has one member for each kind of field a scene file can fill, and records what happens to it in
// members of its own. Several defaults are not zero, so a test can tell a field left alone from
// one that was cleared.
class Fielded : public Component {
    ENG_COMPONENT(Fielded, Component)
public:
    bool flag = false;
    // The tests count on this default: 3 is expected after a bad value and in a component whose
    // entry gives no count, and 4 after one Bump.
    int count = 3;
    float speed = 1.5f;
    double precise = 0;
    std::string label = "none";
    glm::vec3 offset{0, 0, 0};
    glm::quat turn{1, 0, 0, 0};
    Color tint = Color::white();
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::array<float, 3> triple{};
    // In a file, an object reference is written as a path such as "Root/Kid".
    Ref<GameObject> target;
    // Written as the path of an object too, but it resolves to the component on that object, which
    // may be of a derived type.
    Ref<Fielded> peer;
    // Not registered below, so no file can set it. Only awake changes it, and a value of 1 means
    // the component was woken exactly once.
    int awakeCount = 0;
    std::string lastMessage;
    void awake() override { ++awakeCount; }
    void Hello(std::string who) { lastMessage = "hello " + who; }
    void Bump() { ++count; }
    // Takes a float, while the message test sends an integer, so the call depends on the argument
    // being converted.
    void SetSpeed(float s) { speed = s; }
};
// These strings are the names that files and messages use. A key that is not among them is
// reported as an unknown field and skipped.
ENG_REGISTER(Fielded) {
    b.field("flag", &Fielded::flag)
        .field("count", &Fielded::count)
        .field("speed", &Fielded::speed)
        .field("precise", &Fielded::precise)
        .field("label", &Fielded::label)
        .field("offset", &Fielded::offset)
        .field("turn", &Fielded::turn)
        .field("tint", &Fielded::tint)
        .field("mood", &Fielded::mood)
        .field("numbers", &Fielded::numbers)
        .field("words", &Fielded::words)
        .field("triple", &Fielded::triple)
        .field("target", &Fielded::target)
        .field("peer", &Fielded::peer)
        .message("Hello", &Fielded::Hello)
        .message("Bump", &Fielded::Bump)
        .message("SetSpeed", &Fielded::SetSpeed);
}

// Inherits the fields and messages of its base and adds its own.
class Derived : public Fielded {
    ENG_COMPONENT(Derived, Fielded)
public:
    // The default tells a new component from an overridden one in the test of ranks, where the two
    // end with 5 and 9.
    int extra = 5;
};
ENG_REGISTER(Derived) {
    // Only the new field is listed. The others are reached through the base named in
    // ENG_COMPONENT, so repeating them here is not needed.
    b.field("extra", &Derived::extra);
}

// Handlers that take positions, and note every call.
class Aimed : public Component {
    ENG_COMPONENT(Aimed, Component)
public:
    // Calls are collected in lists rather than kept as a last value, so that no call at all
    // differs from one call with zeros.
    std::vector<glm::vec2> screen;
    std::vector<glm::vec3> world;
    void AtScreen(glm::vec2 p) { screen.push_back(p); }
    // Takes its argument by const reference where AtScreen takes it by value, so both forms of
    // handler are registered and called.
    void AtWorld(const glm::vec3& p) { world.push_back(p); }
};
ENG_REGISTER(Aimed) {
    b.message("AtScreen", &Aimed::AtScreen).message("AtWorld", &Aimed::AtWorld);
}
// Notes, when its scene wakes, what the scene manager says of background loads.
class LoadWatcher : public Component {
    ENG_COMPONENT(LoadWatcher, Component)
public:
    void awake() override {
        // Kept in the settings so that a test can read it without reaching for the component. Each
        // awake overwrites the last, so the value speaks for the scene that woke most recently.
        Settings::setInt("loadingAtAwake", Engine::current().scenes().isLoading());
        auto op = Engine::current().scenes().currentLoad();
        // There may be no load under way, and then the word "none" is stored in place of a name.
        Settings::setString("currentLoadAtAwake", op ? op->sceneName() : "none");
    }
};
// There are no fields to list, but the registration is still needed for scene files to name the
// type.
ENG_REGISTER(LoadWatcher) {}

class Scenes : public EngineTest {
protected:
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    // Replaces a file that already exists. The test of ranks depends on this, as it writes the
    // same scene again for every case.
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(content(relative)).parent_path());
        std::ofstream(content(relative)) << text;
    }
    std::string content(const std::string& relative) {
        return dir_.path() + "/content/" + relative;
    }
};

TEST_F(Scenes, SceneFileFillsObjectsTransformsAndEveryFieldKind) {
    // Root refers to Kid, its own child, and to Other, which comes later in the list. Neither
    // exists yet when Root's fields are met in file order, so references have to be resolved after
    // the objects are made.
    write("scenes/one.json", R"({"objects": [
      {"name": "Root", "tag": "Egg", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Fielded", "fields": {
          "flag": true, "count": 7, "speed": 2.5, "precise": 0.125, "label": "hi",
          "offset": [1, 0, -1], "turn": [0, 0, 90], "tint": "#ff000080", "mood": "Wild",
          "numbers": [1, 2, 3], "words": ["a", "b"], "triple": [1, 2, 3],
          "target": "Root/Kid", "peer": "Other"}}],
       "children": [{"name": "Kid", "active": false, "position": [0, 1, 0]}]},
      {"name": "Other", "components": [{"type": "Derived", "enabled": false, "fields": {"extra": 9, "count": 1}}]}
    ]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("one"));
    GameObject* root = engine().find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Egg");
    EXPECT_EQ(root->layer, 8);
    EXPECT_EQ(root->transform().position(), glm::vec3(1, 2, 3));
    GameObject* kid = engine().find("Kid");
    ASSERT_NE(kid, nullptr) << "inactive objects are found by name";
    EXPECT_FALSE(kid->activeInHierarchy());
    // Child position (0,1,0) under a parent turned 90 degrees about y stays above the parent.
    glm::vec3 kidPos = kid->transform().position();
    // A turn about y leaves an offset along y as it is, so (1,2,3) and (0,1,0) give (1,3,3). The
    // tolerance is for the rounding in the rotation.
    EXPECT_NEAR(kidPos.x, 1, 1e-5);
    EXPECT_NEAR(kidPos.y, 3, 1e-5);

    auto* f = root->getComponent<Fielded>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->awakeCount, 1);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, 7);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_DOUBLE_EQ(f->precise, 0.125);
    EXPECT_EQ(f->label, "hi");
    EXPECT_EQ(f->offset, glm::vec3(1, 0, -1));
    // The rotation is checked by what it does to a vector, because a quaternion and its negative
    // stand for the same turn and comparing the parts could fail for no reason.
    glm::vec3 turned = f->turn * glm::vec3(1, 0, 0);
    EXPECT_NEAR(turned.y, 1, 1e-5) << "90 degrees about z turns x into y";
    // The last two digits of the colour are its alpha: 80 in hexadecimal is 128 of 255.
    EXPECT_NEAR(f->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(f->mood, Mood::Wild);
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->triple[2], 3);
    EXPECT_EQ(f->target.get(), kid);
    auto* other = engine().find("Other")->getComponent<Derived>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(f->peer.get(), other) << "a component reference finds a derived type";
    EXPECT_FALSE(other->enabled());
    EXPECT_EQ(other->extra, 9);
    EXPECT_EQ(other->count, 1) << "inherited fields are settable";
    EXPECT_EQ(other->label, "none") << "unset fields keep their defaults";
    // Asks the derived type for a field of its base, so the lookup has to climb to Fielded, and
    // the default 1.5f is expected as the text "1.5".
    EXPECT_EQ(Derived::staticType().field("speed")->defaultText, "1.5");
}

TEST_F(Scenes, ErrorsNameTheFileAndThePlaceAndLoadingGoesOn) {
    // Object A carries four separate faults and B none. Each fault must be reported on its own,
    // without ending the entry, the object or the scene.
    write("scenes/bad.json", R"({"objects": [
      {"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Fielded", "fields": {
        "count": "many", "nope": 1, "target": "Missing/Path"}}]},
      {"name": "B"}
    ]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("bad"));
    EXPECT_TRUE(
        log::contains("bad.json: objects[0].components[0]: unknown component type 'NoSuchThing'"));
    // Places are counted from zero by position in the file. The Fielded entry stays components[1]
    // although the entry before it produced no component.
    EXPECT_TRUE(
        log::contains("bad.json: objects[0].components[1].fields.count: expected a number"));
    EXPECT_TRUE(log::contains(
        "bad.json: objects[0].components[1].fields.nope: unknown field 'nope' of Fielded"));
    EXPECT_TRUE(log::contains(
        "bad.json: objects[0].components[1].fields.target: no object at path 'Missing/Path'"));
    ASSERT_NE(engine().find("B"), nullptr);
    // The text "many" is refused and the member keeps its default of 3.
    EXPECT_EQ(engine().find("A")->getComponent<Fielded>()->count, 3);
}

TEST_F(Scenes, BrokenFilesAreReportedNotFatal) {
    write("scenes/notjson.json", "{ this is not json");
    // The scene is known because its file exists, so the load succeeds even though the text cannot
    // be parsed. A name that leads to no file is what makes loadScene return false below.
    ASSERT_TRUE(engine().scenes().loadSceneNow("notjson"));
    EXPECT_TRUE(log::contains("notjson.json: not valid JSON"));
    EXPECT_FALSE(engine().scenes().loadScene("missing"));
    EXPECT_TRUE(log::contains("unknown scene 'missing'"));
    EXPECT_EQ(engine().instantiateTemplate("templates/none.json"), nullptr);
}

TEST_F(Scenes, TemplatesInstantiateWithOverridesInScenesAndAtRunTime) {
    // The path in target starts with the template's own root name, Toy, which an instance may
    // replace with another.
    write("templates/toy.json", R"({"object": {"name": "Toy", "components": [
        {"type": "Fielded", "fields": {"count": 11, "target": "Toy/Eye"}}],
        "children": [{"name": "Eye"}]}})");
    // The entry changes the name, the position and one field. What it does not mention, such as
    // the count of 11, has to come from the template.
    write("scenes/shelf.json", R"({"objects": [
        {"template": "templates/toy.json", "name": "Toy A", "position": [2, 0, 0],
         "components": [{"type": "Fielded", "fields": {"label": "first"}}]}]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("shelf"));
    GameObject* a = engine().find("Toy A");
    ASSERT_NE(a, nullptr);
    auto* f = a->getComponent<Fielded>();
    EXPECT_EQ(f->count, 11);
    EXPECT_EQ(f->label, "first");
    // One component, not two: the entry was merged into the template's component instead of being
    // added beside it.
    EXPECT_EQ(a->getComponents<Fielded>().size(), 1u);
    // The reference leads to this instance's own child, although the root is now called "Toy A"
    // and the written path says "Toy".
    EXPECT_EQ(f->target.get(), &a->transform().child(0)->gameObject());
    EXPECT_EQ(a->transform().position().x, 2);

    // The new instance goes below Toy A, which then has two children, Eye and this one. The copy
    // made further down is checked for the same two.
    GameObject* b = engine().instantiateTemplate("templates/toy.json", &a->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(b->getComponent<Fielded>()->awakeCount, 1);

    // Copies the live object, not its template, so the label "first" that came from the scene file
    // is carried over.
    GameObject* copy = engine().instantiate(*a);
    auto* cf = copy->getComponent<Fielded>();
    EXPECT_EQ(copy->name(), "Toy A(Clone)");
    EXPECT_EQ(cf->label, "first");
    EXPECT_EQ(cf->awakeCount, 1);
    EXPECT_EQ(copy->transform().childCount(), 2);
}

// A template instance's n-th entry of a type overrides the template's n-th component of that
// type; every other entry, and every entry of a plain object, is a component of its own.
TEST_F(Scenes, ComponentEntriesOverrideOnlyOnTemplateInstancesAndByTheirRankOfType) {
    write("templates/one.json", R"({"object": {"name": "One", "components": [
        {"type": "Fielded", "fields": {"label": "t0", "count": 10}}]}})");
    // A Derived stands between the two Fielded, so a component's place in the list differs from
    // its rank within its type: t1 is third in the list but second of the Fielded.
    write("templates/two.json", R"({"object": {"name": "Two", "components": [
        {"type": "Fielded", "fields": {"label": "t0", "count": 10}},
        {"type": "Derived", "fields": {"label": "d0"}},
        {"type": "Fielded", "fields": {"label": "t1", "count": 11}}]}})");
    // One object text and what it must produce. The pairs cover components that are exactly
    // Fielded, while those of the derived type are only counted.
    struct Case {
        const char* name;
        const char* object;
        std::vector<std::pair<std::string, int>> fielded;  // label and count, in order
        size_t derived;
    };
    // A pair shows where each value came from. In {"a", 10} the label is the entry's and the count
    // the template's. In {"b", 3} the count is the class default, so the component is new. In
    // {"t1", 21} the second entry changed only the count of the template's second Fielded.
    const Case cases[] = {
        {"plain object, one entry",
         R"({"name": "P", "components": [
             {"type": "Fielded", "fields": {"label": "a"}}]})",
         {{"a", 3}},
         0},
        {"plain object, two of a type",
         R"({"name": "P", "components": [
             {"type": "Fielded", "fields": {"label": "a"}},
             {"type": "Fielded", "fields": {"label": "b", "count": 4}}]})",
         {{"a", 3}, {"b", 4}},
         0},
        {"plain object, a derived type and its base",
         R"({"name": "P", "components": [
             {"type": "Derived", "fields": {"label": "d"}},
             {"type": "Fielded", "fields": {"label": "a"}}]})",
         {{"a", 3}},
         1},
        {"instance of one, one entry",
         R"({"template": "templates/one.json", "name": "P",
             "components": [{"type": "Fielded", "fields": {"label": "a"}}]})",
         {{"a", 10}},
         0},
        {"instance of one, two entries",
         R"({"template": "templates/one.json", "name": "P",
             "components": [{"type": "Fielded", "fields": {"label": "a"}},
                            {"type": "Fielded", "fields": {"label": "b"}}]})",
         {{"a", 10}, {"b", 3}},
         0},
        {"instance of two, one entry",
         R"({"template": "templates/two.json", "name": "P",
             "components": [{"type": "Fielded", "fields": {"label": "a"}}]})",
         {{"a", 10}, {"t1", 11}},
         1},
        {"instance of two, two entries",
         R"({"template": "templates/two.json", "name": "P",
             "components": [{"type": "Fielded", "fields": {"label": "a"}},
                            {"type": "Fielded", "fields": {"count": 21}}]})",
         {{"a", 10}, {"t1", 21}},
         1},
        {"instance of two, a derived entry",
         R"({"template": "templates/two.json", "name": "P",
             "components": [{"type": "Derived", "fields": {"extra": 9}},
                            {"type": "Derived", "fields": {"label": "d1"}}]})",
         {{"t0", 10}, {"t1", 11}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same scene name, so the file must be read afresh at each load. The
        // load also removes the previous P, which leaves a single object for find to return.
        write("scenes/ranks.json", std::string(R"({"objects": [)") + c.object + "]}");
        ASSERT_TRUE(engine().scenes().loadSceneNow("ranks"));
        GameObject* o = engine().find("P");
        ASSERT_NE(o, nullptr);
        std::vector<std::pair<std::string, int>> fielded;
        std::vector<Derived*> derived;
        for (const auto& comp : o->components()) {
            // Compares the exact type, because a Derived is a Fielded as well and would otherwise
            // land in the wrong list. The match also makes the static_cast below it valid.
            if (&comp->type() == &Fielded::staticType()) {
                auto* f = static_cast<Fielded*>(comp.get());
                fielded.emplace_back(f->label, f->count);
            } else if (&comp->type() == &Derived::staticType()) {
                derived.push_back(static_cast<Derived*>(comp.get()));
            }
        }
        EXPECT_EQ(fielded, c.fielded);
        EXPECT_EQ(derived.size(), c.derived);
    }
    // The derived entries of the last case: the first overrides the template's, the second is new.
    GameObject* o = engine().find("P");
    std::vector<Derived*> derived;
    // The lookup by base type returns the derived components too, so the exact type is checked
    // again to leave the plain ones out.
    for (Fielded* f : o->getComponents<Fielded>())
        if (&f->type() == &Derived::staticType()) derived.push_back(static_cast<Derived*>(f));
    ASSERT_EQ(derived.size(), 2u);
    EXPECT_EQ(derived[0]->label, "d0");
    // The first entry gave only extra, so the label d0 is still the template's. The second gave
    // only the label d1, so its extra is the default 5.
    EXPECT_EQ(derived[0]->extra, 9);
    EXPECT_EQ(derived[1]->label, "d1");
    EXPECT_EQ(derived[1]->extra, 5);
}

// One message goes to both components of the object, and the Derived answers with handlers it
// inherits from Fielded.
TEST_F(Scenes, MessagesReachEveryHandlerAndConvertTheirArgument) {
    GameObject* o = make("o");
    auto* a = o->addComponent<Fielded>();
    auto* b = o->addComponent<Derived>();
    o->sendMessage("Hello", std::string("egg"));
    EXPECT_EQ(a->lastMessage, "hello egg");
    EXPECT_EQ(b->lastMessage, "hello egg");
    o->sendMessage("Bump");
    EXPECT_EQ(a->count, 4);
    o->sendMessage("SetSpeed", 3);
    EXPECT_FLOAT_EQ(b->speed, 3.f);
    o->sendMessage("NobodyListens", 1.f);  // no receiver is fine
    // Fielded overrides awake but no per-frame method, and that leaves its type without phases.
    EXPECT_EQ(Fielded::staticType().phases, 0u);
}

TEST_F(Scenes, VectorArgumentsReachPositionHandlersAndOtherKindsAreRefused) {
    // Each case pairs a handler and an argument with the position that must arrive. An empty
    // optional means that the handler must not run at all, which differs from receiving zeros.
    struct Case {
        const char* message;
        Value arg;
        std::optional<glm::vec3> received;  // as x, y, z; none: the handler is not called
        bool warned;
    };
    // A vector of the other length is fitted by dropping z or setting it to 0, and a missing
    // argument becomes the zero vector. Text and plain numbers are refused with a warning, even a
    // text such as "12,5" that looks like a position.
    const Case cases[] = {
        {"AtScreen", glm::vec2(3, 4), glm::vec3(3, 4, 0), false},
        {"AtScreen", glm::vec3(5, 6, 7), glm::vec3(5, 6, 0), false},  // z dropped
        {"AtWorld", glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), false},
        {"AtWorld", glm::vec2(8, 9), glm::vec3(8, 9, 0), false},
        {"AtWorld", Value{}, glm::vec3(0, 0, 0), false},  // no argument: the default
        {"AtWorld", std::string("12,5"), std::nullopt, true},
        {"AtScreen", 4, std::nullopt, true},
        {"AtScreen", 2.5f, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " with a " + std::string(valueKindName(c.arg)));
        // Starts each case with an empty log, so that a warning from an earlier one cannot be
        // taken for its own.
        log::clearCaptured();
        GameObject* o = make("aimed");
        auto* a = o->addComponent<Aimed>();
        o->sendMessage(c.message, c.arg);
        bool screen = std::string(c.message) == "AtScreen";
        size_t calls = screen ? a->screen.size() : a->world.size();
        // Must stop the test on failure, since the code below reads element 0 of a list that would
        // be empty.
        ASSERT_EQ(calls, c.received ? 1u : 0u);
        if (c.received) {
            // Widens a screen point with z = 0, so that both handlers can be compared with the
            // same expected type.
            glm::vec3 got = screen ? glm::vec3(a->screen[0], 0) : a->world[0];
            EXPECT_EQ(got, *c.received);
        }
        // Compares two booleans, so a warning that should not be there fails the case just as a
        // missing one does.
        EXPECT_EQ(log::contains(std::string("message '") + c.message +
                                "' to Aimed: the argument is " + std::string(valueKindName(c.arg))),
                  c.warned);
        engine().destroyImmediate(o);
    }
}

TEST_F(Scenes, FindAndComponentLookups) {
    GameObject* root = make("root");
    GameObject* mid = make("mid", root);
    GameObject* leaf = make("leaf", mid);
    leaf->addComponent<Fielded>();
    // Deactivating mid also makes leaf inactive in the hierarchy. Component lookups then skip it
    // unless they are passed true, while find by name still returns it.
    mid->setActive(false);
    EXPECT_EQ(engine().find("leaf"), leaf);
    EXPECT_EQ(root->getComponentInChildren<Fielded>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Fielded>(true), nullptr);
    EXPECT_EQ(engine().findComponent<Fielded>(), nullptr);
    EXPECT_NE(engine().findComponent<Fielded>(true), nullptr);
    root->addComponent<Derived>();
    // The search goes up through mid to root, two levels above, and an inactive object on the way
    // does not stop it.
    EXPECT_EQ(leaf->getComponentInParent<Derived>(), root->getComponent<Derived>());
    leaf->setName("renamed");
    // A rename has to take effect in the lookup at once: the old name finds nothing and the new
    // one finds the same object.
    EXPECT_EQ(engine().find("leaf"), nullptr);
    EXPECT_EQ(engine().find("renamed"), leaf);
    // The path is relative to root and does not contain root's own name.
    EXPECT_EQ(root->transform().find("mid/renamed"), &leaf->transform());
}

TEST_F(Scenes, SingleLoadReplacesTheSceneButKeepsPersistentObjectsAndFiresEvents) {
    write("scenes/a.json", R"({"objects": [{"name": "InA"}]})");
    write("scenes/b.json", R"({"objects": [{"name": "InB"}]})");
    // Positions in this list are the build indices, so loadScene(1) below means b.
    engine().scenes().setBuildList({"a", "b"});
    std::vector<std::string> events;
    // The subscription is kept because it is cancelled before the last load. The one for changes
    // of the active scene stays for the whole test.
    auto loaded =
        engine().scenes().onSceneLoaded([&](Scene& s) { events.push_back("loaded " + s.name()); });
    engine().scenes().onActiveSceneChanged([&](Scene& from, Scene& to) {
        events.push_back("changed " + from.name() + ">" + to.name());
    });
    ASSERT_TRUE(engine().scenes().loadSceneNow("a"));
    // The object is made while a is active and would go with that scene if it were not marked as
    // persistent in the next line.
    GameObject* keeper = make("keeper");
    engine().scenes().dontDestroyOnLoad(keeper);
    ASSERT_TRUE(engine().scenes().loadScene(1));
    EXPECT_NE(engine().find("InA"), nullptr) << "a load happens at the end of the frame";
    frames(1);
    EXPECT_EQ(engine().find("InA"), nullptr);
    EXPECT_NE(engine().find("InB"), nullptr);
    EXPECT_EQ(engine().find("keeper"), keeper);
    EXPECT_EQ(engine().scenes().activeScene().name(), "b");
    EXPECT_EQ(engine().scenes().activeScene().buildIndex(), 1);
    engine().scenes().unsubscribe(loaded);
    // Undoes the persistence: the object belongs to scene b from here on and is removed when a
    // replaces b.
    engine().scenes().moveToActiveScene(keeper);
    engine().scenes().loadSceneNow("a");
    EXPECT_EQ(engine().find("keeper"), nullptr) << "moved back, it goes with the scene";
    // The first change starts from the unnamed initial scene, hence nothing before the ">". Each
    // load reports "loaded" ahead of "changed". The last load shows only the change, as the other
    // handler was unsubscribed by then.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded a", "changed >a", "loaded b", "changed a>b",
                                                "changed b>a"}));
}

TEST_F(Scenes, BackgroundLoadHoldsActivationUntilAllowed) {
    write("scenes/menu.json", R"({"objects": [{"name": "MenuThing"}]})");
    write("scenes/game.json",
          R"({"objects": [{"name": "GameThing", "components": [{"type": "Fielded"}]}]})");
    engine().scenes().loadSceneNow("menu");
    auto op = engine().scenes().loadSceneAsync("game", LoadPriority::Low);
    ASSERT_TRUE(op);
    // Must be set before the frames run, or the scene could become active during them.
    op->allowSceneActivation = false;
    frames(60);
    // A held load stops at 0.9, and the rest is reached only with activation. Sixty frames leave
    // ample time even at low priority.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine().find("GameThing"), nullptr) << "built but held: not findable";
    EXPECT_NE(engine().find("MenuThing"), nullptr);
    EXPECT_EQ(engine().findComponent<Fielded>(true), nullptr) << "held components get no calls";
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(engine().find("MenuThing"), nullptr);
    ASSERT_NE(engine().find("GameThing"), nullptr);
    // Exactly one awake: none while the scene was held, and one when it became active.
    EXPECT_EQ(engine().find("GameThing")->getComponent<Fielded>()->awakeCount, 1);
}

TEST_F(Scenes, TheLoadUnderWayIsTheOldestUntilItsSceneIsActive) {
    write("scenes/first.json",
          R"({"objects": [{"name": "W1", "components": [{"type": "LoadWatcher"}]}]})");
    write("scenes/second.json",
          R"({"objects": [{"name": "W2", "components": [{"type": "LoadWatcher"}]}]})");
    SceneManager& scenes = engine().scenes();
    // This first group checks what does not count as a background load: no request, an unknown
    // scene and a plain loadScene.
    EXPECT_FALSE(scenes.isLoading());
    EXPECT_EQ(scenes.currentLoad(), nullptr);
    EXPECT_EQ(scenes.loadSceneAsync("nowhere"), nullptr);
    EXPECT_FALSE(scenes.isLoading()) << "an unknown scene starts no load";
    ASSERT_TRUE(scenes.loadScene("first"));
    frames(1);
    EXPECT_FALSE(scenes.isLoading()) << "a single load is not a background load";

    auto first = scenes.loadSceneAsync("first");
    auto second = scenes.loadSceneAsync("second");
    // Only the first load is held. The second is free to activate but must wait its turn behind
    // it, which the ten frames below give it the chance to get wrong.
    first->allowSceneActivation = false;
    frames(10);
    EXPECT_TRUE(scenes.isLoading()) << "held at 0.9, still under way";
    EXPECT_EQ(scenes.currentLoad(), first);
    first->allowSceneActivation = true;
    // One frame activates one load. The first is done after this frame and the second after the
    // next.
    frames(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(scenes.currentLoad(), second);
    // Written when the first scene woke, with the second load still waiting. It replaces the value
    // left by the plain load of the same scene further up.
    EXPECT_EQ(engine().settings().getInt("loadingAtAwake"), 1);
    EXPECT_EQ(engine().settings().getString("currentLoadAtAwake"), "second")
        << "the activated load is off the list when its scene wakes";
    frames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(scenes.isLoading());
    EXPECT_EQ(scenes.currentLoad(), nullptr);
    // The fallback of -1 separates a stored 0 from a setting that was never written.
    EXPECT_EQ(engine().settings().getInt("loadingAtAwake", -1), 0);
    EXPECT_EQ(engine().settings().getString("currentLoadAtAwake"), "none");
}

TEST_F(Scenes, LowPriorityBuildsMoreSlowlyThanNormal) {
    // The scene is empty, so any difference in progress comes from the priority and not from the
    // content.
    write("scenes/x.json", R"({"objects": []})");
    auto low = engine().scenes().loadSceneAsync("x", LoadPriority::Low);
    low->allowSceneActivation = false;
    auto normal = engine().scenes().loadSceneAsync("x", LoadPriority::Normal);
    // Both loads are held, so the normal one stays at 0.9 to be measured instead of completing.
    normal->allowSceneActivation = false;
    frames(2);
    EXPECT_FLOAT_EQ(normal->progress(), 0.9f);
    EXPECT_LT(low->progress(), 0.9f);
}

TEST_F(Scenes, CodeBuiltScenes) {
    // The builder makes a scene known without a file. It creates its object through the engine
    // alone, so the engine must place it in the scene being built, as the last check confirms.
    engine().scenes().registerBuilder("built", [](Engine& e) { e.createObject("FromCode"); });
    engine().scenes().setBuildList({"built"});
    ASSERT_TRUE(engine().scenes().loadSceneNow("built"));
    ASSERT_NE(engine().find("FromCode"), nullptr);
    EXPECT_EQ(engine().find("FromCode")->scene(), &engine().scenes().activeScene());
}

}  // namespace
}  // namespace eng::test
