/*
 * Checks how resource paths turn into prefab templates, one per world, from built-in makers or
 * fixture files, and how component classes are registered by name. The fixture owns a world and
 * points the resource folder at the test prefabs. Tests load paths, compare the returned pointers
 * to see whether a template was reused, and search captured log text where a load must fail.
 * Built-in makers are registered without naming a world, so the fixture's destructor takes them
 * out again before the next test.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

using namespace engine;
using namespace assettest;

namespace {
struct ResourcesTest : ::testing::Test {
    World world;
    // The world member is constructed before this body runs, which matters because the resource
    // folder is set for the current world.
    ResourcesTest() { Paths::setResources(VELMORA_FIXTURES "/prefabs"); }
    ~ResourcesTest() override {
        // Runs after every test of the fixture, also those that registered none of these names. A
        // "Train" maker left behind would shadow the Train prefab file for later tests.
        Resources::unregisterBuiltin("Builtin/Gizmo");
        Resources::unregisterBuiltin("Train");
        Resources::unregisterBuiltin("Builtin/Bad");
    }
};
}  // namespace

TEST_F(ResourcesTest, LoadsOncePerWorldAndReloadsADestroyedTemplate) {
    Object* first = Resources::load("Train");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::load("Train"), first);
    EXPECT_EQ(Resources::load(world, "Train"), first);

    // Instantiating must leave the stored template alone, so the next load still returns `first`
    // and not the copy.
    Object* copy = instantiate(*Resources::load("Train"));
    EXPECT_NE(copy, first);
    EXPECT_EQ(Resources::load("Train"), first);

    {
        // The scope ends `other` before the one-argument load further down runs.
        World other;
        Paths::setResources(VELMORA_FIXTURES "/prefabs");  // for the current world, `other`
        Object* elsewhere = Resources::load(other, "Train");
        ASSERT_NE(elsewhere, nullptr);
        EXPECT_NE(elsewhere, first);
        EXPECT_EQ(&elsewhere->world(), &other);
    }

    // The stored entry must not survive its template. The new pointer is not compared with
    // `first`, since a fresh allocation may land on the same address.
    world.destroyTemplate(first);
    Object* again = Resources::load("Train");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isTemplate());
    EXPECT_NE(again->getComponent<TrackItem>(), nullptr);
}

TEST_F(ResourcesTest, MissingInvalidAndBrokenPathsGiveNullAndAnError) {
    struct Case {
        const char* path;
        const char* error;
    };
    // The rows cover a name with nothing behind it, a folder, a prefab whose child names an
    // unknown component, and path spellings that are refused outright. Each expected text is
    // matched as a part of the log, so the first one can stop after "no file ".
    const std::vector<Case> cases = {
        {"Nope", R"(resource "Nope" not found (no built-in and no file )"},
        {"Cars", R"(resource "Cars" not found)"},  // a folder
        {"Broken",
         R"(prefab "Broken": object "Broken/Part": component #0: unknown component type "NoSuchComponent")"},
        {"../prefabs/Train", R"(invalid resource path "../prefabs/Train")"},
        {"Cars/./Wagon", "invalid resource path"},
        {"/etc/passwd", "invalid resource path"},
        {"Cars//Wagon", "invalid resource path"},
        {"Cars\\Wagon", "invalid resource path"},
        {"", "invalid resource path"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps the error of an earlier row from satisfying a later
        // one.
        LogCapture capture;
        EXPECT_EQ(Resources::load(c.path), nullptr) << c.path;
        EXPECT_TRUE(capture.contains(LogLevel::Error, c.error)) << c.path << "\n  got: " << capture.text();
    }
    // Spaces and underscores within a path segment are valid, unlike the spellings above.
    EXPECT_TRUE(Resources::isValidPath("Engine and Compartments/Engine_Test"));
}

TEST_F(ResourcesTest, ReferencesToOtherResourcesKeepPointingAtTheirTemplates) {
    // The wagon is loaded before the train, so its reference has to bring in the train's template;
    // the later load of "Train" must return that same object.
    Object* wagon = Resources::load("Cars/Wagon");
    ASSERT_NE(wagon, nullptr);
    Object* train = Resources::load("Train");
    auto* item = wagon->getComponent<TrackItem>();
    EXPECT_EQ(item->target.get(), train);
    EXPECT_EQ(item->any.get(), train->getComponent<TrackItem>());

    // Copying treats the two references differently: `target` lies outside the copied tree and
    // keeps its template, while `self` lies inside and must move to the copy.
    Object* copy = instantiate(*wagon);
    auto* copied = copy->getComponent<TrackItem>();
    EXPECT_EQ(copied->target.get(), train);
    EXPECT_EQ(copied->self.get(), copy);

    LogCapture capture;
    // Loading A needs B, which needs A before A is finished. The load must end with null and log
    // both the cycle and the field through which it was entered.
    EXPECT_EQ(Resources::load("Loop/A"), nullptr);
    EXPECT_TRUE(capture.contains(LogLevel::Error, R"(resource "Loop/A" refers to itself (through "Loop/B"))"))
        << capture.text();
    EXPECT_TRUE(capture.contains(LogLevel::Error,
                                 R"(prefab "Loop/A": object "A": component "TrackItem": field "target")"))
        << capture.text();
}

TEST_F(ResourcesTest, BuiltinMakersRunOncePerWorldAndTakePrecedence) {
    int made = 0;
    // The maker holds a reference to the local counter yet stays registered until the fixture is
    // destroyed, so it must not run after the test body has ended.
    Resources::registerBuiltin("Builtin/Gizmo", [&made](World& w) {
        ++made;
        Object* t = w.createTemplate("Gizmo");
        t->addComponent<TrackItem>()->label = "built";
        w.createObject("Part", t)->addComponent<WheelData>();
        // This reference points at a child of the same template, so a copy has to end up with its
        // own child's wheel, as checked below.
        t->getComponent<TrackItem>()->wheel = t->child("Part")->getComponent<WheelData>();
        return t;
    });
    EXPECT_TRUE(Resources::hasBuiltin("Builtin/Gizmo"));
    Object* t = Resources::load("Builtin/Gizmo");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::load("Builtin/Gizmo"), t);
    EXPECT_EQ(made, 1);

    // The counter is static and shared by all instances. Zeroing it once the template exists makes
    // the 1 below count the copy's awakening alone.
    TrackItem::awakened = 0;
    Object* copy = instantiate(*t);
    EXPECT_EQ(TrackItem::awakened, 1);
    EXPECT_EQ(copy->getComponent<TrackItem>()->label, "built");
    EXPECT_EQ(copy->getComponent<TrackItem>()->wheel.get(), copy->child("Part")->getComponent<WheelData>());

    // The fixtures hold a Train prefab as well, so the name of the loaded root tells which of the
    // two won.
    Resources::registerBuiltin("Train", [](World& w) { return w.createTemplate("BuiltTrain"); });
    World other;
    ASSERT_NE(Resources::load(other, "Train"), nullptr);
    EXPECT_EQ(Resources::load(other, "Train")->name, "BuiltTrain");

    // createObject makes a live object, not a template, and such a result must be refused.
    Resources::registerBuiltin("Builtin/Bad", [](World& w) { return w.createObject("Live"); });
    LogCapture capture;
    EXPECT_EQ(Resources::load("Builtin/Bad"), nullptr);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "must return a root made by createTemplate"))
        << capture.text();
}

TEST(ComponentRegistry, KeepsOneClassPerNameAndOneNamePerClass) {
    const ComponentType* wheel = ComponentRegistry::find("WheelData");
    ASSERT_NE(wheel, nullptr);  // registered at static initialisation
    EXPECT_EQ(ComponentRegistry::find<WheelData>(), wheel);
    EXPECT_TRUE(ComponentRegistry::registerComponent<WheelData>("WheelData"));  // again: no change

    LogCapture capture;
    // Three refusals: a name already taken by another class, a second name for a registered class,
    // and a second name that also contains '#'. Each logs one error, and none may disturb the
    // existing entry.
    EXPECT_FALSE(ComponentRegistry::registerComponent<TrackItem>("WheelData"));
    EXPECT_FALSE(ComponentRegistry::registerComponent<WheelData>("Wheel2"));
    EXPECT_FALSE(ComponentRegistry::registerComponent<WheelData>("Bad#Name"));
    EXPECT_EQ(capture.count(LogLevel::Error), 3);
    EXPECT_EQ(ComponentRegistry::find("WheelData"), wheel);
    EXPECT_EQ(ComponentRegistry::find("Wheel2"), nullptr);

    auto made = wheel->create();
    EXPECT_TRUE(wheel->isTypeOf(*made));
    EXPECT_STREQ(made->typeName(), "WheelData");
}

TEST_F(ResourcesTest, UnloadingUnusedAssetsFreesOnlyTemplatesNothingRefersTo) {
    // A Ref held by the test does not count as a use: the template is still freed, and the Ref
    // then reads as empty.
    Ref<Object> train(Resources::load("Train"));
    ASSERT_TRUE(train);
    EXPECT_EQ(Resources::unloadUnusedAssets(world), 1);
    EXPECT_FALSE(train);

    // The wagon's template refers to the train's; a live component refers to the wagon's.
    Ref<Object> wagon(Resources::load("Cars/Wagon"));
    train.reset(Resources::load("Train"));
    ASSERT_TRUE(wagon);
    auto* holder = world.createObject("holder")->addComponent<TrackItem>();
    holder->target = wagon.get();
    // The chain runs from the live holder to the wagon and on to the train, so being reachable
    // through another template is enough to be kept.
    EXPECT_EQ(Resources::unloadUnusedAssets(world), 0);
    EXPECT_TRUE(train);
    EXPECT_EQ(Resources::load("Cars/Wagon"), wagon.get());

    holder->target = nullptr;
    // Only the wagon's template referred to the train's, so once the holder lets go, a single call
    // must free both.
    EXPECT_EQ(Resources::unloadUnusedAssets(world), 2);
    EXPECT_FALSE(wagon);
    EXPECT_FALSE(train);
    ASSERT_NE(Resources::load("Train"), nullptr);  // a freed path loads again
}
