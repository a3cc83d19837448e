/*
 * Checks how permits reach the controller's list, when their content counts as usable, and how the
 * saved list and the live permits change each other. The saved list leads for states: a change is
 * made in the entries, which are then applied to the permits. Novelty can also go the other way,
 * from the permit into its entries. Entries find their permits by id through the controller, so a
 * permit must be registered before the list is applied.
 */
#include <gtest/gtest.h>

#include "PermitFixture.h"
#include "engine/core/Log.h"

TEST_F(PermitTest, PermitsRegisterOneFrameAfterTheyAreMadeUnderTheirObjectsName) {
    Permit* p = add("VLM_Starter", 7, 0);
    // Registration takes the name from the object, so this one is overwritten a frame later.
    p->name = "template name";
    EXPECT_TRUE(controller->permits.empty());
    registerPermits();
    ASSERT_EQ(ids(controller->permits), (std::vector<int>{7}));
    EXPECT_EQ(p->name, "VLM_Starter");
    EXPECT_EQ(controller->GetPermit(7), p);
    EXPECT_EQ(controller->GetPermit(8), nullptr);
    // An unknown id gives no permit but still gets a category, so `Camera` does not prove that the
    // permit exists.
    EXPECT_EQ(controller->GetPermitCategory(8), PermitCategory::Camera);

    p->object().destroy();
    world.runFrame();
    EXPECT_TRUE(controller->permits.empty());
}

TEST_F(PermitTest, ContentUsability) {
    makeCatalogue();
    entry(1, AssetBundleType::engine, DownloadState::built_in);
    entry(2, AssetBundleType::engine, DownloadState::built_in);
    entry(3, AssetBundleType::coach, DownloadState::fully_downloaded, true);  // downloaded, on the device
    entry(4, AssetBundleType::coach, DownloadState::not_downloaded);          // neither
    entry(5, AssetBundleType::route, DownloadState::built_in, true);
    struct Case {
        std::vector<int> ids;
        bool usable;   // getAssetsBundleAvailablility
        bool builtIn;  // getBundleAvailablility
    };
    // Usable means that each id is built in or on the device; built in means that each id is built
    // in. So {1, 3} passes the first and fails the second, while {3, 4} fails both because of 4.
    // An empty list fails both too, although no id in it is missing.
    const std::vector<Case> cases = {
        {{1, 2}, true, true},                            // built in: usable with no file
        {{3}, true, false},                              // only downloaded
        {{1, 3}, true, false},  {{3, 4}, false, false},  // the second is missing
        {{4, 1}, false, false}, {{}, false, false},      // no content ids
        {{99}, false, false},                            // an id without an entry
    };
    for (const auto& c : cases) {
        // A bare permit outside the world is enough: the ids are looked up in the catalogue that
        // `makeCatalogue` published.
        Permit p;
        p.assetBundleId = c.ids;
        EXPECT_EQ(p.getAssetsPossibility(), !c.ids.empty());
        EXPECT_EQ(p.getAssetsBundleAvailablility(), c.usable) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(p.getBundleAvailablility(), c.builtIn) << ::testing::PrintToString(c.ids);
    }
    // A package name that would leave the content folder never counts as on the device.
    AssetBundleClass* bad = entry(6, AssetBundleType::coach, DownloadState::not_downloaded);
    bad->local_link = "../";
    EXPECT_FALSE(bad->isOnDevice());
}

TEST_F(PermitTest, ApplyingSavedEntries) {
    Permit* a = add("A", 1, 2, PermitState::unlocked);
    Permit* b = add("B", 2, 2, PermitState::dependent);
    registerPermits();
    auto& list = controller->storedPermitData;
    // Entries are applied in list order. Permit 2 goes to unlocked with novelty 1, then to
    // purchased with 6. No permit has id 77, so that entry is passed over.
    list.allPermitState = {saved(1, PermitState::none, 4), saved(2, PermitState::unlocked, 1),
                           saved(2, PermitState::purchased, 6), saved(77, PermitState::purchased, 9)};
    list.SetAllPermitStateFromSaveData(*controller);
    EXPECT_EQ(a->state, PermitState::unlocked);   // `none` keeps the template state ...
    EXPECT_EQ(a->novelty, 4);                     // ... but the novelty is replaced
    EXPECT_EQ(b->state, PermitState::purchased);  // the later entry of two wins
    EXPECT_EQ(b->novelty, 6);
    EXPECT_TRUE(a->IsSerialized && b->IsSerialized);

    // ChangeState sets every entry of the id and applies the list again.
    list.ChangeState(*controller, 2, PermitState::dependent);
    // Both entries must change: if the last one still said purchased, applying the list would
    // bring that state back.
    EXPECT_EQ(list.allPermitState[1].state, PermitState::dependent);
    EXPECT_EQ(list.allPermitState[2].state, PermitState::dependent);
    EXPECT_EQ(b->state, PermitState::dependent);
    // An id with no entry changes nothing: a permit changes only through its entry.
    Permit* c = add("C", 3, 2, PermitState::unlocked);
    registerPermits();
    list.ChangeState(*controller, 3, PermitState::purchased);
    EXPECT_EQ(c->state, PermitState::unlocked);

    // Here the live permit is the source. Its 8 is copied into both entries of id 2, and the 4 of
    // permit 1 stays.
    b->novelty = 8;
    list.UpdateNovelty(*controller, 2);
    EXPECT_EQ(list.allPermitState[1].novelty, 8);
    EXPECT_EQ(list.allPermitState[2].novelty, 8);
    EXPECT_EQ(list.allPermitState[0].novelty, 4);
    list.UpdateNovelty(*controller, 55);  // an unknown id is logged and ignored

    // A new entry takes its novelty from the registered permit, or 0 when the id has none.
    EXPECT_EQ(PermitSaveData(2, PermitState::unlocked, *controller).novelty, 8);
    EXPECT_EQ(PermitSaveData(55, PermitState::unlocked, *controller).novelty, 0);
}

TEST_F(PermitTest, StateChangesAskForACloudCopyOnlyFromTheShopOrADrive) {
    add("A", 1, 2, PermitState::unlocked);
    registerPermits();
    controller->storedPermitData.allPermitState = {saved(1, PermitState::unlocked)};
    int syncs = 0;
    // The callbacks hold references to locals of this test, so they may be called only while its
    // body runs, and the one set in the loop only during its own turn.
    controller->syncCloudCopy = [&] { ++syncs; };
    struct Case {
        const char* screen;
        bool wanted;
    };
    for (const Case& c : std::vector<Case>{{"driving", true}, {"permit shop", true}, {"main menu", false}}) {
        syncs = 0;
        controller->isCloudSyncScreen = [&] { return c.wanted; };
        // From the second turn on the permit is already purchased, and the shop row still expects
        // one request: the screen decides, not whether the state differs.
        controller->storedPermitData.ChangeState(*controller, 1, PermitState::purchased);
        EXPECT_EQ(syncs, c.wanted ? 1 : 0) << c.screen;
    }
}

TEST_F(PermitTest, SaveListRoundTripsThroughItsFile) {
    add("A", 1, 0);
    registerPermits();
    // Set by hand, since this test does not run `load`.
    controller->loaded = true;
    // No permit has id 2, yet its entry must survive with the state `none`: the list is written as
    // it stands, not rebuilt from the permits.
    controller->storedPermitData.allPermitState = {saved(1, PermitState::purchased, 3),
                                                   saved(2, PermitState::none, 1)};
    controller->PermitSerialize();
    auto back = savedFile();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->allPermitState.size(), 2u);
    EXPECT_EQ(back->allPermitState[0].state, PermitState::purchased);
    EXPECT_EQ(back->allPermitState[0].novelty, 3);
    EXPECT_EQ(back->allPermitState[1].permit_id, 2);
    EXPECT_EQ(back->allPermitState[1].state, PermitState::none);
}
