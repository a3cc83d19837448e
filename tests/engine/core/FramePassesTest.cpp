// The frame's bookkeeping: the per-hook lists of components, the cached active-in-hierarchy flag,
// lookups by type and the cached world values of transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

using namespace engine;

namespace {
// Logger hooks append here in call order, so comparing the whole vector checks both which hooks
// ran and when. It outlives a World, so it has to be emptied before each frame that is compared.
std::vector<std::string> g_log;

// Logs its hooks as "tag.hook". There is no entry for awake, so the expected lists say nothing
// about it.
class Logger : public Component {
    ENGINE_COMPONENT(Logger)
    explicit Logger(std::string name = {}) : tag(std::move(name)) {}
    std::string tag;
    void start() override { g_log.push_back(tag + ".start"); }
    void update() override { g_log.push_back(tag + ".update"); }
    void lateUpdate() override { g_log.push_back(tag + ".lateUpdate"); }
    void onEnable() override { g_log.push_back(tag + ".onEnable"); }
    void onDisable() override { g_log.push_back(tag + ".onDisable"); }
    void onDestroy() override { g_log.push_back(tag + ".onDestroy"); }
};

// Runs the given frame's changes from its update (and has no late update of its own).
class Director : public Component {
    ENGINE_COMPONENT(Director)
    std::vector<std::function<void()>> perFrame;
    int frame = 0;
    void update() override {
        // A null entry or a frame number past the end of the list does nothing, so the director
        // can keep running after its script is used up.
        if (frame < static_cast<int>(perFrame.size()) && perFrame[frame]) perFrame[frame]();
        ++frame;
    }
};

// Adds nothing to Logger. It gives the lookup test a class that must be found both by its own type
// and by its base.
class Derived : public Logger {
    ENGINE_COMPONENT(Derived)
};
}  // namespace

// One component changes the others in the middle of the update pass, while the per-hook lists are
// being walked. Creation order matters: early comes before the director and a to e after it, so a
// change made by the director meets components that have had their turn and others that still wait
// for it.
TEST(FramePasses, EnableDisableDestroyAndReparentInTheSameFrame) {
    World world;
    auto logger = [&](const std::string& tag, Object* parent = nullptr) {
        return world.createObject(tag, parent)->addComponent<Logger>(tag);
    };
    Logger* early = logger("early");  // updated before the director
    auto* director = world.createObject("director")->addComponent<Director>();
    Logger* a = logger("a");
    Logger* b = logger("b");
    Logger* c = logger("c");
    Object* p = world.createObject("p");
    Object* q = world.createObject("q");
    q->setActive(false);
    Logger* d = logger("d", p);
    Logger* e = logger("e");
    e->setEnabled(false);  // never started until enabled
    // Gets the start calls of the enabled loggers out of the way. The director's script is still
    // empty here, so this frame changes nothing.
    world.runFrame();

    director->perFrame = {
        nullptr,
        [&] {
            a->setEnabled(false);
            a->setEnabled(true);  // back before its turn: updated as usual
            // onDisable is logged at once, from inside the director's update. b has not had its
            // turn yet, so it gets neither update nor lateUpdate in this frame.
            b->setEnabled(false);
            // Destruction waits for the end of the frame, but c already misses its update and late
            // update. Its onDisable and onDestroy are therefore the last entries.
            c->object().destroy();
            d->object().setParent(q);  // under an inactive parent
        },
        [&] {
            early->setEnabled(false);  // already updated: not again this frame
            early->setEnabled(true);
            // Enabled ahead of its turn, b is updated in this same frame. e, enabled two lines
            // below, is not: it has never started, so it gets onEnable now and its start and first
            // update in the next frame.
            b->setEnabled(true);
            d->object().setParent(p);
            e->setEnabled(true);
        },
        [&] {
            // a stays off this time. Its onDisable comes before its turn, so no update or late
            // update follows.
            a->setEnabled(false);
            logger("f");  // made during update: starts next frame
        },
    };
    // One list per scripted frame. In the first, a.onDisable to d.onDisable come from inside the
    // director's update, a.update is the only update left after it, and c is torn down after the
    // late updates.
    std::vector<std::vector<std::string>> expected = {
        {"early.update", "a.onDisable", "a.onEnable", "b.onDisable", "d.onDisable", "a.update",
         "early.lateUpdate", "a.lateUpdate", "c.onDisable", "c.onDestroy"},
        {"early.update", "early.onDisable", "early.onEnable", "b.onEnable", "d.onEnable", "e.onEnable",
         "a.update", "b.update", "d.update", "early.lateUpdate", "a.lateUpdate", "b.lateUpdate",
         "d.lateUpdate"},
        {"e.start", "early.update", "a.onDisable", "f.onEnable", "b.update", "d.update", "e.update",
         "early.lateUpdate", "b.lateUpdate", "d.lateUpdate", "e.lateUpdate"},
    };
    // Entry 0 of the script is the null one, so the three compared frames run entries 1, 2 and 3.
    // The extra frame after the loop asks for entry 4, which is past the end.
    director->frame = 1;
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        g_log.clear();
        world.runFrame();
        EXPECT_EQ(g_log, expected[frame]) << "frame " << frame + 1;
    }
    g_log.clear();
    world.runFrame();
    // Pending starts run before the updates of their frame, so f.start comes ahead even of
    // early.update.
    EXPECT_EQ(g_log.front(), "f.start");
}

// The flag is read again after each change above or at the object, so an answer cached from before
// the change would show as a wrong value.
TEST(FramePasses, ActiveInHierarchyFollowsSetActiveAndReparenting) {
    World world;
    Object* root = world.createObject("root");
    Object* mid = world.createObject("mid", root);
    Object* leaf = world.createObject("leaf", mid);
    Object* other = world.createObject("other");
    Object* tmpl = world.createTemplate("template");

    root->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->setParent(other);
    EXPECT_TRUE(leaf->activeInHierarchy());
    mid->setParent(other);  // mid is active itself, but its old root is not
    EXPECT_TRUE(mid->activeInHierarchy());
    // Puts leaf two levels below other, so the next changes must reach it through mid.
    leaf->setParent(mid);
    other->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    other->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    mid->setParent(tmpl);  // nothing under a template is active
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
}

TEST(FramePasses, GetComponentFindsTheClassAndItsDerivedClasses) {
    World world;
    Object* o = world.createObject("o");
    o->addComponent<Director>();
    auto* derived = o->addComponent<Derived>();
    // Component matches both objects' classes, hence the count of 2. The Logger lookup must pass
    // over the Director in slot 0 and accept the Derived behind it.
    for (int round = 0; round < 2; ++round) {  // the second round reads the remembered answers
        EXPECT_EQ(o->getComponent<Logger>(), derived);
        EXPECT_EQ(o->getComponent<Derived>(), derived);
        EXPECT_EQ(o->getComponents<Component>().size(), 2u);
        EXPECT_EQ(o->getComponent<Director>(), o->components()[0].get());
    }
    Object* plain = world.createObject("plain");
    plain->addComponent<Logger>();
    // The match goes one way: a Logger is not a Derived, so the answer is null.
    EXPECT_EQ(plain->getComponent<Derived>(), nullptr);
}

namespace {
// The world matrix worked out from scratch, root first.
glm::mat4 fromScratch(const Object& o) {
    // Applied to a point from right to left: scale, then rotation, then translation. The results
    // are compared exactly, so regrouping these products could change the last bits and fail the
    // test.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), o.transform.localPosition) *
                      glm::mat4_cast(o.transform.localRotation) *
                      glm::scale(glm::mat4(1.0f), o.transform.localScale);
    return o.parent() ? fromScratch(*o.parent()) * local : local;
}
// Multiplies the quaternions alone, root first, so scale plays no part in the rotation.
glm::quat rotationFromScratch(const Object& o) {
    return o.parent() ? rotationFromScratch(*o.parent()) * o.transform.localRotation
                      : o.transform.localRotation;
}
}  // namespace

TEST(TransformCache, WorldValuesAreExactAfterChangesAbove) {
    World world;
    Object* top = world.createObject("top");
    Object* parent = world.createObject("parent", top);
    Object* child = world.createObject("child", parent);
    Object* elsewhere = world.createObject("elsewhere");
    elsewhere->transform.localPosition = {-4, 2, 9};
    elsewhere->transform.setEulerAngles({10, 20, 30});
    top->transform.localPosition = {1, 2, 3};
    parent->transform.localPosition = {0, 0, 5};
    child->transform.localPosition = {1, 0, 0};

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases build on each other: each starts from the poses and parents the one before left
    // behind. Reordering or removing one changes the input of those after it.
    std::vector<Case> cases = {
        {"parent moves", [&] { parent->transform.localPosition += glm::vec3(3, 0, -1); }},
        {"parent moves in world space",
         [&] {
             parent->transform.setPosition({7, 7, 7});
         }},
        {"top turns",
         [&] {
             top->transform.setEulerAngles({0, 45, 0});
         }},
        {"top scales",
         [&] {
             top->transform.localScale = {2, 0.5f, 3};
         }},
        {"parent re-parented", [&] { parent->setParent(elsewhere); }},
        {"parent re-parented, local values kept", [&] { parent->setParent(top, false); }},
        {"child re-parented to the root", [&] { child->setParent(nullptr); }},
        {"child back under a scaled parent", [&] { child->setParent(parent, false); }},
        {"child moves itself",
         [&] {
             child->transform.localRotation = eulerToQuat({5, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        (void)child->transform.position();  // the values in the cache before the change
        c.change();
        const glm::mat4 expected = fromScratch(*child);
        EXPECT_EQ(child->transform.localToWorld(), expected) << c.name;
        EXPECT_EQ(child->transform.worldToLocal(), glm::inverse(expected)) << c.name;
        EXPECT_EQ(child->transform.rotation(), rotationFromScratch(*child)) << c.name;
        // The parent's matrix times the local point, with w = 1 so that the translation counts.
        // Without a parent the local position is already the world position. Reading the last
        // column of the child's own matrix could round differently, and the comparison is exact.
        const glm::vec3 position =
            child->parent()
                ? glm::vec3(fromScratch(*child->parent()) * glm::vec4(child->transform.localPosition, 1.0f))
                : child->transform.localPosition;
        EXPECT_EQ(child->transform.position(), position) << c.name;
    }
}
