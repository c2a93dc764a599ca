// Look-ups that the runtime keeps indexes for: components by type, objects by name, world
// poses, and the bookkeeping of destroying many objects at once. Each answer must be the one
// a walk over the whole world would give, in the same order, however the world changed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class LookedUpBase : public Component {
    ENG_COMPONENT(LookedUpBase, Component)
};
ENG_REGISTER(LookedUpBase) {}

class LookedUpDerived : public LookedUpBase {
    ENG_COMPONENT(LookedUpDerived, LookedUpBase)
};
ENG_REGISTER(LookedUpDerived) {}

class LookedUpOther : public Component {
    ENG_COMPONENT(LookedUpOther, Component)
};
ENG_REGISTER(LookedUpOther) {}

// What ended, in order: routine frames, and the reports of the onDestroy calls further down. Tests
// clear it just before the step they check.
std::vector<std::string> ended;

// Holds a guard in each routine; the guard says when the routine's frame goes.
class LookedUpLooper : public Component {
    ENG_COMPONENT(LookedUpLooper, Component)
public:
    struct Guard {
        std::string what;
        // Runs when the coroutine's frame is destroyed, as the guard is a local variable inside
        // it.
        ~Guard() { ended.push_back(what); }
    };
    // The text is taken by value because the coroutine goes on after the caller's string is gone;
    // a reference would dangle.
    Routine loop(std::string what) {
        Guard g{std::move(what)};
        // Never finishes by itself, so a guard's entry in the list means that the routine was
        // ended from outside.
        for (;;) {
            // Counts for all routines of the component together: two running loops add 2 each
            // frame.
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};
ENG_REGISTER(LookedUpLooper) {}

class Lookups : public EngineTest {
protected:
    // "object/Type" of each component found, as the report of a look-up.
    template <class T>
    std::vector<std::string> found(bool includeInactive = false) {
        std::vector<std::string> out;
        for (T* c : engine().findComponents<T>(includeInactive))
            out.push_back(c->name() + "/" + c->type().name);
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(Lookups, ComponentsComeInTheOrderOfTheirObjectsAndOfTheirPlaceOnEach) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    GameObject* c = make("c");
    c->addComponent<LookedUpBase>();
    b->addComponent<LookedUpDerived>();
    a->addComponent<LookedUpOther>();
    // The order goes by the age of the object and then by place on the object, not by when a
    // component was added. This one comes fourth and is still found first.
    a->addComponent<LookedUpBase>();  // added last, to the oldest object
    b->addComponent<LookedUpBase>();
    EXPECT_EQ(found<LookedUpBase>(),
              (V{"a/LookedUpBase", "b/LookedUpDerived", "b/LookedUpBase", "c/LookedUpBase"}));
    // Asking for the base type finds derived components too, but not the other way round.
    EXPECT_EQ(found<LookedUpDerived>(), (V{"b/LookedUpDerived"}));
    EXPECT_EQ(engine().findComponent<LookedUpBase>()->name(), "a");
    EXPECT_EQ(found<Component>().size(), 5u) << "every component is a Component";

    // The same after removals and a compaction at the end of the frame, and additions after it.
    engine().destroy(b->getComponent<LookedUpDerived>());
    EXPECT_EQ(found<LookedUpBase>(), (V{"a/LookedUpBase", "b/LookedUpBase", "c/LookedUpBase"}))
        << "a destroyed one is gone at once";
    frames(1);
    GameObject* d = make("d");
    d->addComponent<LookedUpDerived>();
    // Added after d's component and yet listed before it, because b is the older object.
    b->addComponent<LookedUpDerived>();
    EXPECT_EQ(found<LookedUpBase>(), (V{"a/LookedUpBase", "b/LookedUpBase", "b/LookedUpDerived",
                                        "c/LookedUpBase", "d/LookedUpDerived"}));
    std::vector<LookedUpBase*> buffer;
    engine().findComponents(buffer);
    engine().findComponents(buffer);
    EXPECT_EQ(buffer.size(), 5u) << "the buffer is cleared first";
}

TEST_F(Lookups, ComponentLookupsLeaveOutWhatIsNotThereAsTheyAlwaysDid) {
    // Each case makes one change to a fresh object and says whether the look-up still finds its
    // component, first without and then with inactive ones included.
    struct Case {
        const char* name;
        void (*change)(Engine&, GameObject&);
        bool foundActive, foundInactive;
    };
    const Case cases[] = {
        {"as it is", [](Engine&, GameObject&) {}, true, true},
        {"disabled",
         [](Engine&, GameObject& o) { o.getComponent<LookedUpBase>()->setEnabled(false); }, false,
         true},
        {"inactive object", [](Engine&, GameObject& o) { o.setActive(false); }, false, true},
        {"inactive parent",
         [](Engine& e, GameObject& o) {
             // The object itself stays active here; only the parent above it is switched off.
             GameObject* p = e.createObject("parent");
             o.transform().setParent(&p->transform());
             p->setActive(false);
         },
         false, true},
        {"object being destroyed", [](Engine& e, GameObject& o) { e.destroy(&o); }, false, false},
        {"component being destroyed",
         [](Engine& e, GameObject& o) { e.destroy(o.getComponent<LookedUpBase>()); }, false, false},
        {"destroyed at once", [](Engine& e, GameObject& o) { e.destroyImmediate(&o); }, false,
         false},
    };
    for (const Case& c : cases) {
        GameObject* o = make(c.name);
        o->addComponent<LookedUpBase>();
        // An object with an unrelated component, so the world is not empty and a look-up by type
        // has something to leave out.
        make("bystander")->addComponent<LookedUpOther>();
        c.change(engine(), *o);
        EXPECT_EQ(engine().findComponent<LookedUpBase>() != nullptr, c.foundActive) << c.name;
        EXPECT_EQ(engine().findComponent<LookedUpBase>(true) != nullptr, c.foundInactive) << c.name;
        // The count shows that the component is not listed twice, which a test for null alone
        // would miss.
        EXPECT_EQ(engine().findComponents<LookedUpBase>(true).size(), c.foundInactive ? 1u : 0u)
            << c.name;
        // Destroy only marks objects until the end of the frame, so the list can be walked
        // meanwhile. This also clears the bystander and any parent made by the case, ready for the
        // next one.
        for (auto& all : engine().objects()) engine().destroy(all.get());
        frames(1);
        EXPECT_EQ(engine().findComponent<LookedUpBase>(true), nullptr) << c.name;
    }
}

TEST_F(Lookups, NamesFindTheFirstLivingObjectOfThatNameThroughRenamesAndDestroys) {
    GameObject* first = make("twin");
    GameObject* second = make("twin");
    GameObject* third = make("other");
    const std::string text = "twins and others";
    // The view covers the first four letters of "twins and others" and has no terminator after
    // them. A look-up that read on to the end of the string would search for another name.
    EXPECT_EQ(engine().find(std::string_view(text).substr(0, 4)), first)
        << "a view that is not a whole string";
    first->setName("renamed");
    third->setName("twin");
    // The first twin has left the name by now, so the second one is the earliest holder.
    EXPECT_EQ(engine().find("twin"), second);
    // Objects under one name are listed in the order they took it: second has had it from the
    // start, third has just been renamed to it.
    EXPECT_EQ(engine().findAll("twin"), (std::vector<GameObject*>{second, third}));
    first->setName("twin");  // joins at the end
    EXPECT_EQ(engine().findAll("twin"), (std::vector<GameObject*>{second, third, first}));
    EXPECT_EQ(engine().find("renamed"), nullptr);
    engine().destroyImmediate(third);
    EXPECT_EQ(engine().findAll("twin"), (std::vector<GameObject*>{second, first}));
    // Only marked so far, and still in memory until the frame ends.
    engine().destroy(second);
    EXPECT_EQ(engine().find("twin"), first) << "one being destroyed is passed over";
    frames(1);
    engine().destroyImmediate(first);
    EXPECT_EQ(engine().find("twin"), nullptr);
    EXPECT_TRUE(engine().findAll("twin").empty());
    // The name has lost its last holder by now; a new object must be able to take it up again.
    GameObject* again = make("twin");
    EXPECT_EQ(engine().find("twin"), again);
}

// The world pose computed from scratch, as the parent chain gives it.
glm::mat4 poseFromScratch(const Transform& t) {
    // Scale applies first, then rotation, then translation, as matrices act from right to left.
    // The parent's pose goes on the left, so the recursion ends at the root.
    glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition) *
                      glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1), t.localScale);
    return t.parent() ? poseFromScratch(*t.parent()) * local : local;
}
// Multiplies the rotations alone, parent first, so that no scale in the chain can mix in.
glm::quat rotationFromScratch(const Transform& t) {
    return t.parent() ? rotationFromScratch(*t.parent()) * t.localRotation : t.localRotation;
}

TEST_F(Lookups, WorldPosesFollowEveryChangeUpTheChain) {
    GameObject* top = make("top");
    GameObject* mid = make("mid", top);
    GameObject* leaf = make("leaf", mid);
    GameObject* elsewhere = make("elsewhere");
    elsewhere->transform().localPosition = {5, 0, 0};
    elsewhere->transform().setLocalEulerAngles({0, 90, 0});
    leaf->transform().localPosition = {0, 1, 0};
    // The functions capture nothing, as plain function pointers require, and so receive all four
    // objects whether they use them or not.
    struct Step {
        const char* what;
        void (*change)(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& elsewhere);
    };
    // The steps build on each other, so their order matters: the old parent moves only after mid
    // has left it, and mid is a root just before it becomes a child again.
    const Step steps[] = {
        {"top moves",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform().localPosition = {1, 2, 3};
         }},
        {"one axis of mid", [](GameObject&, GameObject& m, GameObject&,
                               GameObject&) { m.transform().localPosition.x = 4; }},
        {"top turns",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform().setLocalEulerAngles({0, 0, 30});
         }},
        {"mid grows",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) {
             m.transform().localScale = {2, 2, 2};
         }},
        {"leaf moves in world space",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) {
             // Given in world space, so the local position has to be worked back through mid and
             // top.
             l.transform().setPosition({7, 7, 7});
         }},
        {"mid goes under another parent",
         [](GameObject&, GameObject& m, GameObject&, GameObject& e) {
             // With false the local values stay as they are and the world pose changes with the
             // new parent.
             m.transform().setParent(&e.transform(), false);
         }},
        {"the new parent turns",
         [](GameObject&, GameObject&, GameObject&, GameObject& e) {
             e.transform().rotate({10, 0, 0});
         }},
        {"the old parent moves, unrelated now",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform().localPosition = {-9, 0, 0};
         }},
        {"mid becomes a root keeping its pose",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) {
             // Without the second argument the world pose is kept, so the local values are the
             // ones that change.
             m.transform().setParent(nullptr);
         }},
        {"mid becomes a child again",
         [](GameObject& t, GameObject& m, GameObject&, GameObject&) {
             m.transform().setParent(&t.transform(), false);
         }},
    };
    for (const Step& s : steps) {
        (void)leaf->transform().position();  // a pose asked for before the change
        // The pose was read just before this, so a value kept from that read is out of date if the
        // change reaches the leaf.
        s.change(*top, *mid, *leaf, *elsewhere);
        const Transform& t = leaf->transform();
        const glm::mat4 expected = poseFromScratch(t);
        // An exact comparison without tolerance, so the engine must multiply in the same order as
        // the functions above.
        EXPECT_EQ(t.localToWorld(), expected) << s.what;
        EXPECT_EQ(t.position(),
                  glm::vec3(poseFromScratch(*t.parent()) * glm::vec4(t.localPosition, 1)))
            << s.what;
        EXPECT_EQ(t.rotation(), rotationFromScratch(t)) << s.what;
        // The object in the middle is checked as well, since a leaf can be right while its parent
        // still holds an old pose.
        EXPECT_EQ(mid->transform().localToWorld(), poseFromScratch(mid->transform())) << s.what;
    }
}

TEST_F(Lookups, AParentMadeAnewNeverPassesForTheOldOne) {
    GameObject* child = make("child");
    child->transform().localPosition = {0, 1, 0};
    for (int i = 0; i < 20; ++i) {
        // Freed and made again, a parent may take the same address and ask for its first pose.
        GameObject* parent = make("parent");
        // A different place each round makes a stale pose visible: in round 5, one left from the
        // parent before would put the child at x = 4.
        parent->transform().localPosition = {static_cast<float>(i), 0, 0};
        child->transform().setParent(&parent->transform(), false);
        EXPECT_EQ(child->transform().position(), glm::vec3(i, 1, 0)) << i;
        // The child leaves first, because destroying a parent takes its children along.
        child->transform().setParent(nullptr, false);
        engine().destroyImmediate(parent);
    }
}

TEST_F(Lookups, DestroyingManyObjectsKeepsTheRestInOrderAndEndsTheirRoutines) {
    std::vector<Ref<GameObject>> pieces;
    for (int i = 0; i < 300; ++i) {
        // Every third object, from 0 on, is kept: 100 of the 300. The other 200 are found by their
        // exact name, which "kept piece" does not match.
        GameObject* o = make(i % 3 ? "piece" : "kept piece");
        auto* looper = o->addComponent<LookedUpLooper>();
        looper->startRoutine(looper->loop(std::to_string(i) + "a"));
        looper->startRoutine(looper->loop(std::to_string(i) + "b"));
        o->addComponent<LookedUpOther>();
        pieces.emplace_back(o);
    }
    frames(1);
    ended.clear();
    // The loop runs over a list of its own that findAll returned, so marking objects does not
    // disturb it.
    for (GameObject* o : engine().findAll("piece")) engine().destroy(o);
    frames(1);
    // 200 destroyed pieces with two routines each.
    EXPECT_EQ(ended.size(), 400u) << "both routines of each destroyed piece end";
    // Object 0 is kept, so the first one to go is number 1.
    EXPECT_EQ(ended[0], "1a");
    EXPECT_EQ(ended[1], "1b") << "a component's routines end oldest first";
    ASSERT_EQ(engine().objects().size(), 100u);
    // Survivor 1 is piece 3 and survivor 2 is piece 6, hence the factor 3.
    for (size_t i = 0; i < engine().objects().size(); ++i)
        EXPECT_EQ(engine().objects()[i].get(), pieces[i * 3].get())
            << "the survivors keep their order";
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(static_cast<bool>(pieces[i]), i % 3 == 0) << i;
    EXPECT_EQ(engine().findComponents<LookedUpOther>().size(), 100u);
    int before = engine().findComponent<LookedUpLooper>()->ticks;
    frames(1);
    // The component found is that of object 0; its two routines each add one in the frame.
    EXPECT_EQ(engine().findComponent<LookedUpLooper>()->ticks, before + 2)
        << "the survivors' routines run on";
    ended.clear();
    engine().findComponent<LookedUpLooper>()->stopAllRoutines();
    EXPECT_EQ(ended, (V{"0a", "0b"}));
}

// Destroying from a destroy call: the object removed from inside the flush is gone at once, and
// a reference to it is null inside the same flush.
class LookedUpPartnerKiller : public Component {
    ENG_COMPONENT(LookedUpPartnerKiller, Component)
public:
    Ref<GameObject> partner;
    bool partnerGoneAfter = false;
    void onDestroy() override {
        Engine::current().destroyImmediate(partner.get());
        // Read straight after the call, while the flush that runs this onDestroy is still going
        // on.
        partnerGoneAfter = !partner;
        ended.push_back(partnerGoneAfter ? "partner gone" : "partner still there");
    }
};
ENG_REGISTER(LookedUpPartnerKiller) {}

TEST_F(Lookups, AnObjectDestroyedDuringTheFlushIsGoneAtOnce) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    a->addComponent<LookedUpPartnerKiller>()->partner = b;
    make("c");
    frames(1);
    ended.clear();
    engine().destroy(a);
    frames(1);
    EXPECT_EQ(ended, (V{"partner gone"}));
    // The flush removes the object it was asked to and the partner deleted from within it, leaving
    // the bystander alone.
    ASSERT_EQ(engine().objects().size(), 1u);
    EXPECT_EQ(engine().objects()[0]->name(), "c");
    EXPECT_EQ(engine().find("b"), nullptr);
}

// Looks up, from its onDestroy, what the flush under way has left: components by type, and a
// reference to a component of an object deleted earlier in the same flush.
class LookedUpWitness : public Component {
    ENG_COMPONENT(LookedUpWitness, Component)
public:
    Ref<LookedUpOther> earlier;
    void onDestroy() override {
        std::string seen;
        // Includes inactive components, so whatever is missing from the report is gone or being
        // destroyed, not merely switched off.
        for (LookedUpOther* c : Engine::current().findComponents<LookedUpOther>(true))
            seen += c->name() + " ";
        ended.push_back(seen + (earlier ? "earlier there" : "earlier gone"));
    }
};
ENG_REGISTER(LookedUpWitness) {}

TEST_F(Lookups, AFlushShowsNoComponentOfAnObjectItHasDeletedAndKeepsTheRegistryRight) {
    std::vector<GameObject*> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(make("o" + std::to_string(i)));
        row.back()->addComponent<LookedUpOther>();
    }
    // Its object is older than most, though the component is younger than all those added in the
    // loop, so the order of adding and the order of objects differ.
    row[1]->addComponent<LookedUpBase>();  // after the younger objects' components
    row[4]->addComponent<LookedUpDerived>();
    auto* witness = row[3]->addComponent<LookedUpWitness>();
    witness->earlier = row[1]->getComponent<LookedUpOther>();
    frames(1);
    ended.clear();
    // Object 1 goes before the witness on 3, and 0 only after it. So when the witness looks, 1 is
    // already deleted while 0 still waits.
    for (int i : {1, 3, 0}) engine().destroy(row[static_cast<size_t>(i)]);
    frames(1);
    // The report leaves out o0 and o3 as well: being marked for destruction is enough to hide
    // their components, deleted or not.
    EXPECT_EQ(ended, (V{"o2 o4 o5 earlier gone"})) << "o1 went before o3 in the same flush";
    EXPECT_EQ(found<LookedUpOther>(),
              (V{"o2/LookedUpOther", "o4/LookedUpOther", "o5/LookedUpOther"}));
    EXPECT_EQ(found<LookedUpBase>(), (V{"o4/LookedUpDerived"}));
    // Each survivor's entries moved in the compaction; removing one alone must find its own.
    engine().destroy(row[4]->getComponent<LookedUpOther>());
    frames(1);
    EXPECT_EQ(found<LookedUpOther>(), (V{"o2/LookedUpOther", "o5/LookedUpOther"}));
    row[5]->addComponent<LookedUpOther>();  // may take the freed one's place in memory
    EXPECT_EQ(found<LookedUpOther>(),
              (V{"o2/LookedUpOther", "o5/LookedUpOther", "o5/LookedUpOther"}));
    EXPECT_EQ(found<LookedUpBase>(), (V{"o4/LookedUpDerived"}));
    engine().destroyImmediate(row[5]);
    // The older o2 gets its component after o4 did, and must still be listed before it.
    row[2]->addComponent<LookedUpBase>();
    EXPECT_EQ(found<LookedUpOther>(), (V{"o2/LookedUpOther"}));
    EXPECT_EQ(found<LookedUpBase>(), (V{"o2/LookedUpBase", "o4/LookedUpDerived"}));
    // What is left is one LookedUpOther and one LookedUpBase on o2, and one LookedUpDerived on o4.
    EXPECT_EQ(found<Component>().size(), 3u);
}

TEST(RenderUploads, TheListKeepsTheLatestOnesAndStaysBounded) {
    BackendStats stats;
    // The x value serves as a running number, so each entry tells which upload it came from.
    for (int i = 0; i < 10000; ++i) stats.recordUpload({i, 0, 1, 1});
    // The list may grow to twice the number kept before it is cut back, so only the two limits are
    // checked and not an exact size.
    EXPECT_LE(stats.uploads.size(), 2 * BackendStats::kUploadsKept);
    EXPECT_GE(stats.uploads.size(), BackendStats::kUploadsKept);
    // The last entry must be 9999 and the ones before it count down without a gap: a list of 100
    // would begin at 10000 - 100 = 9900.
    for (size_t i = 0; i < stats.uploads.size(); ++i)
        EXPECT_EQ(stats.uploads[i].x, static_cast<int>(10000 - stats.uploads.size() + i))
            << "in order, the latest last";
}

}  // namespace
}  // namespace eng::test
