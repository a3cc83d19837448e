/*
 * Drives PermitController through its load routine, purchases, prerequisite checks and list
 * queries, with permits, a profile and a save folder supplied by the fixture. InitializeData
 * orders the permits by id, combines them with the saved states and sets loaded; until then
 * PermitCheckStatus does nothing. Tests that skip the load call registerPermits and fill loaded
 * and storedPermitData by hand where they need them. A change of state can show in the permit, in
 * its stored entry and in the file on disk, and permitCompleted on the profile counts only some of
 * the ways a permit is gained.
 */
#include <gtest/gtest.h>

#include "PermitFixture.h"
#include "engine/core/Log.h"
#include "game/core/CoachClass.h"
#include "game/core/CoachInfo.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocoPermit.h"
#include "game/core/PayloadPermit.h"

using IdList = std::vector<int>;

// --- the load routine

TEST_F(PermitTest, FirstStartGivesEveryPermitAnEntryInIdOrderAndOwnsTheLevelZeroOnes) {
    // The ids are added as 9, 3, 5, 3, so the ordered list 3, 3, 5, 9 cannot come from the order
    // of creation.
    Permit* free1 = add("Free1", 9, 0);
    Permit* paid = add("Paid", 3, 2, PermitState::unlocked);
    Permit* free2 = add("Free2", 5, 0);
    Permit* twin = add("Twin", 3, 4);  // equal ids keep their registration order

    bool loadedWhenMenuOpened = false;
    // The coroutine reaches its captures through the lambda object, so menu must stay alive until
    // the routine ends; as a local of the test it outlives the frames run below. It waits two
    // frames, by which time the load has to be complete.
    auto menu = [&]() -> engine::Routine {
        co_await engine::nextFrame();
        co_await engine::nextFrame();
        loadedWhenMenuOpened = controller->loaded;
        controller->PermitCheckStatus();
    };
    controller->startRoutine(controller->InitializeData(0), "InitializeData");
    controller->startRoutine(menu(), "menu");
    controller->PermitCheckStatus();  // before the load: nothing happens, nothing is saved
    controller->PermitSerialize();
    EXPECT_FALSE(engine::Files::exists(file("PermitData.dat")));

    world.runFrames(5);
    EXPECT_TRUE(loadedWhenMenuOpened);
    EXPECT_EQ(ids(controller->permits), (IdList{3, 3, 5, 9}));
    EXPECT_EQ(controller->permits[0], paid);
    EXPECT_EQ(controller->permits[1], twin);
    EXPECT_EQ(savedIds(), (IdList{3, 3, 5, 9}));
    EXPECT_EQ(free1->state, PermitState::purchased);
    EXPECT_EQ(free2->state, PermitState::purchased);
    EXPECT_EQ(paid->state, PermitState::unlocked);
    // The two level-0 permits count once each; the unlocked one does not count.
    EXPECT_EQ(profile->permitCompleted, 2);
    auto file = savedFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->allPermitState.size(), 4u);
    // Entry 2 is id 5, after the two entries with id 3, so the ownership given during the load has
    // reached the file.
    EXPECT_EQ(file->allPermitState[2].state, PermitState::purchased);
}

TEST_F(PermitTest, LaterStartsApplyTheSavedStates) {
    Permit* a = add("A", 1, 0);
    Permit* b = add("B", 2, 3, PermitState::dependent);
    Permit* c = add("C", 3, 3, PermitState::unlocked);
    // The saved state none leaves B's own dependent state in place, yet its novelty of 5 is
    // applied. For C the saved dependent state replaces unlocked.
    writeSaved({saved(1, PermitState::purchased, 2), saved(2, PermitState::none, 5),
                saved(3, PermitState::dependent)});
    load();
    EXPECT_EQ(a->state, PermitState::purchased);
    EXPECT_EQ(b->state, PermitState::dependent);
    EXPECT_EQ(b->novelty, 5);
    EXPECT_EQ(c->state, PermitState::dependent);
    EXPECT_EQ(profile->permitCompleted, 0);  // nothing new was given
    EXPECT_EQ(savedIds(), (IdList{1, 2, 3}));
}

TEST_F(PermitTest, AContentVersionChangeNormalisesSavedPermitsAndAddsNewOnes) {
    Permit* oldFree = add("OldFree", 1, 0);
    Permit* base = add("Base", 2, 1, PermitState::unlocked);
    Permit* locked = add("Locked", 3, 1, PermitState::unlocked);
    needs(locked, {base});
    Permit* newFree = add("NewFree", 4, 0);
    Permit* newPaid = add("NewPaid", 5, 3, PermitState::dependent);
    // Ids 1 to 3 have entries, all unlocked; 4 and 5 have none. The load must correct the old
    // entries and append the new ones: id 1 becomes purchased because its level is 0, id 2 stays,
    // and id 3 drops to dependent because id 2 is not owned.
    writeSaved(
        {saved(1, PermitState::unlocked), saved(2, PermitState::unlocked), saved(3, PermitState::unlocked)});
    load(3);
    EXPECT_EQ(oldFree->state, PermitState::purchased);  // a saved level-0 permit, not counted
    EXPECT_EQ(base->state, PermitState::unlocked);
    EXPECT_EQ(locked->state, PermitState::dependent);  // its prerequisite is not owned
    EXPECT_EQ(newFree->state, PermitState::purchased);
    EXPECT_EQ(newPaid->state, PermitState::dependent);
    EXPECT_EQ(savedIds(), (IdList{1, 2, 3, 4, 5}));  // one entry per new permit
    EXPECT_EQ(profile->permitCompleted, 1);          // the new level-0 permit, once
    auto file = savedFile();
    ASSERT_TRUE(file);
    // The corrections must be in the file too, not just in the permits; entries 0 and 2 belong to
    // ids 1 and 3.
    EXPECT_EQ(file->allPermitState.size(), 5u);
    EXPECT_EQ(file->allPermitState[0].state, PermitState::purchased);
    EXPECT_EQ(file->allPermitState[2].state, PermitState::dependent);
}

TEST_F(PermitTest, AnUnreadableSaveIsKeptAsideAndTheLoadStartsAfresh) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    StoredPermitData::registerRecords();
    PlayerData otherRecord;
    // The first case cannot be parsed at all. The second is a properly encoded record of the wrong
    // class, so decoding without an error is not enough for the load to accept it.
    const std::vector<Case> cases = {
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'}},
        {"another record class", SerializationCorvantis::Encode(otherRecord)},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file("PermitData.dat.bad"));  // the earlier case's kept copy
        profile->permitCompleted = 0;
        // Each round gets its own root object. The first round's permits are still in the world
        // during the second, yet the expected list stays {1, 2}, because a controller takes the
        // permits below its own object.
        engine::Object* r = world.createObject("PermitManager" + std::to_string(round++));
        auto* pc = r->addComponent<PermitController>();
        auto* p = world.createObject("Free", r)->addComponent<Permit>();
        p->permitId = 1;
        auto* q = world.createObject("Paid", r)->addComponent<Permit>();
        q->permitId = 2;
        q->minimumDriverLevel = 2;
        writeBytes("PermitData.dat", c.bytes);

        engine::LogCapture log;
        pc->startRoutine(pc->InitializeData(0));
        world.runFrames(5);
        // The kept copy must equal the unreadable file byte for byte.
        EXPECT_EQ(bytesOf("PermitData.dat.bad"), c.bytes);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "could not be read"));
        EXPECT_EQ(p->state, PermitState::purchased);  // the first-start path
        EXPECT_EQ(ids(pc->permits), (IdList{1, 2}));
        // Both permits get an entry, including the paid one that was not given.
        EXPECT_EQ(pc->storedPermitData.allPermitState.size(), 2u);
        EXPECT_EQ(profile->permitCompleted, 1);
        auto file = savedFile();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->allPermitState.size(), 2u);
    }
}

// Boots with the same catalogue: the first gives the level-0 permits, then the save list is
// damaged in a way the table names and the next boot rebuilds it.
TEST_F(PermitTest, ARebuiltSaveListCountsEachGivenPermitOnce) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> damage;
        int bought;  // paid permits bought before the damage (their entries are lost with it)
    };
    const std::vector<Case> cases = {
        {"garbage", {'n', 'o', 'p', 'e'}, 0},
        {"a truncated list", {'V', 'R', 'E', 'C', 1, 0}, 0},
        {"garbage after a purchase", {'x'}, 1},
    };
    StoredPermitData::registerRecords();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file("PermitData.dat"));
        profile->permitCompleted = 0;
        // Credits and level are ample, so the purchase in the third case cannot fail for lack of
        // either.
        profile->availableCredits = 1000;
        profile->driverLevel = 5;
        // Every boot builds a new controller with the same four permits. The profile and the save
        // file outlive it, and those two are what the second boot has to reconcile.
        auto boot = [&] {
            engine::Object* r = world.createObject("PermitManager" + std::to_string(round++));
            auto* pc = r->addComponent<PermitController>();
            // Ids 1 to 3 keep their default level, which makes them the permits given without a
            // purchase.
            for (int id = 1; id <= 3; ++id)
                world.createObject("Free" + std::to_string(id), r)->addComponent<Permit>()->permitId = id;
            auto* paid = world.createObject("Paid", r)->addComponent<Permit>();
            paid->permitId = 4;
            paid->minimumDriverLevel = 2;
            paid->state = PermitState::unlocked;
            pc->startRoutine(pc->InitializeData(0));
            world.runFrames(5);
            return std::make_pair(r, pc);
        };
        auto [firstRoot, first] = boot();
        ASSERT_EQ(profile->permitCompleted, 3);
        if (c.bought > 0) {
            first->PurchasePermit(*first->GetPermit(4));
            ASSERT_EQ(profile->permitCompleted, 4);
        }
        // This is 3, or 4 in the round with a purchase.
        const int before = profile->permitCompleted;
        // The first controller is destroyed and a frame is run before the file is damaged, so the
        // second boot finds only the damaged file and the profile.
        firstRoot->destroy();
        world.runFrame();
        writeBytes("PermitData.dat", c.damage);

        auto [secondRoot, second] = boot();
        // The rebuild hands out the three level-0 permits again, but they were counted at the
        // first boot. Counting them anew would give 6 instead of 3, or 7 instead of 4.
        EXPECT_EQ(profile->permitCompleted, before);
        EXPECT_EQ(second->storedPermitData.allPermitState.size(), 4u);
        EXPECT_EQ(second->GetPermit(1)->state, PermitState::purchased);
        secondRoot->destroy();
        world.runFrame();
    }
}

// --- prices and buying

TEST_F(PermitTest, CreditPrices) {
    struct Case {
        float factor;
        std::vector<float> earnings;
        int price;
    };
    // With up to five earnings the price is 50 times the factor. With six or more, 50 and the
    // first three earnings are added, divided by 3 and multiplied by the factor, and the fraction
    // is dropped: seven earnings of 1 at factor 1 give 53 / 3 = 17.67, so 17. Later earnings have
    // no effect, as the row ending in three zeros shows.
    const std::vector<Case> cases = {
        {4, {}, 200},
        {4, {60, 90, 120, 80, 70}, 200},       // five earnings: still the base value
        {4, {60, 90, 120, 80, 70, 100}, 426},  // (50 + 60 + 90 + 120) / 3 * 4
        {3, {10, 10, 10, 0, 0, 0}, 80},
        {0.5f, {}, 25},
        {1, {1, 1, 1, 1, 1, 1, 1}, 17},
        {0, {}, 0},
    };
    for (const auto& c : cases) {
        profile->creditsData = c.earnings;
        EXPECT_EQ(controller->BaseCreditsDataCredits(c.factor), c.price)
            << c.factor << " with " << c.earnings.size();
    }
}

TEST_F(PermitTest, PurchaseOutcomes) {
    struct Case {
        const char* name;
        int credits, gems, level;
        int permitGems, factor, permitLevel;
        PermitState state;
        // possible is the answer of PurchasePossibility, bought the effect of PurchasePermit. They
        // differ when the level is too low or the permit is already owned: the first looks at
        // funds alone, and the second refuses.
        bool possible, bought;
        int creditsAfter, gemsAfter;
    };
    const auto U = PermitState::unlocked;
    // Factor 4 gives a price of 200 credits, so 300 leaves 100 and 200 leaves 0. A permit with a
    // gem price is paid in gems alone: 900 credits do not help when 4 gems are held and 5 are
    // needed. A refused purchase must leave both balances unchanged.
    const std::vector<Case> cases = {
        {"enough credits", 300, 3, 1, 0, 4, 1, U, true, true, 100, 3},
        {"credits exactly enough", 200, 0, 1, 0, 4, 1, U, true, true, 0, 0},
        {"not enough credits", 150, 9, 1, 0, 4, 1, U, false, false, 150, 9},
        {"gems exactly enough", 0, 5, 1, 5, 4, 1, U, true, true, 0, 0},
        {"not enough gems", 900, 4, 1, 5, 4, 1, U, false, false, 900, 4},
        {"level too low", 300, 3, 1, 0, 4, 3, U, true, false, 300, 3},  // the level plays no part in the test
        {"level reached", 300, 3, 3, 0, 4, 3, U, true, true, 100, 3},
        {"already owned", 300, 3, 1, 0, 4, 1, PermitState::purchased, true, false, 300, 3},
    };
    for (const auto& c : cases) {
        profile->availableCredits = c.credits;
        profile->availableGems = c.gems;
        profile->driverLevel = c.level;
        profile->permitCompleted = 0;
        Permit* p = add(c.name, 100, c.permitLevel, c.state, c.permitGems, c.factor);
        registerPermits();
        // No load runs here, so the flag and the saved entry are set by hand. Assigning the list
        // also drops the previous round's entry, which has the same id.
        controller->loaded = true;
        controller->storedPermitData.allPermitState = {saved(100, c.state)};
        int raised = 0;
        auto sub = controller->purchaseCompleted.subscribe([&] { ++raised; });
        std::vector<std::string> analytics;
        controller->analyticsEvent = [&](const std::string& e, const std::string& n) {
            analytics.push_back(e + n);
        };

        EXPECT_EQ(controller->PurchasePossibility(*p), c.possible) << c.name;
        controller->PurchasePermit(*p);
        EXPECT_EQ(p->state == PermitState::purchased, c.bought || c.state == PermitState::purchased)
            << c.name;
        EXPECT_EQ(profile->availableCredits, c.creditsAfter) << c.name;
        EXPECT_EQ(profile->availableGems, c.gemsAfter) << c.name;
        EXPECT_EQ(raised, c.bought ? 1 : 0) << c.name;
        EXPECT_EQ(profile->permitCompleted, c.bought ? 1 : 0) << c.name;
        if (c.bought) {
            // Event and name are joined before the comparison, and the prefix is the same whether
            // credits or gems were spent.
            EXPECT_EQ(analytics, (std::vector<std::string>{"Gems    " + std::string(c.name)})) << c.name;
            auto file = savedFile();
            ASSERT_TRUE(file);
            EXPECT_EQ(file->allPermitState[0].state, PermitState::purchased) << c.name;
            EXPECT_EQ(PermitController::currentPermitID, 100);
        }
        // The subscriber refers to this round's counter, so it must be gone before the round ends.
        controller->purchaseCompleted.unsubscribe(sub);
        // The next round adds another permit with id 100, so this one is destroyed and a frame run
        // to let it go first.
        p->object().destroy();
        world.runFrame();
    }
}

TEST_F(PermitTest, PurchaseWithoutASavedEntryStillOwnsThePermit) {
    profile->availableCredits = 500;
    // Factor 2 gives a price of 100, which leaves 400 of the 500 credits.
    Permit* p = add("P", 40, 1, PermitState::unlocked, 0, 2);
    registerPermits();
    controller->loaded = true;
    controller->PurchasePermit(*p);
    EXPECT_EQ(p->state, PermitState::purchased);
    EXPECT_EQ(profile->availableCredits, 400);
    // A purchase updates an entry that exists but does not add one, so the list stays empty.
    EXPECT_TRUE(controller->storedPermitData.allPermitState.empty());
}

TEST_F(PermitTest, Dependencies) {
    Permit* a = add("A", 1, 1, PermitState::unlocked);
    Permit* b = add("B", 2, 1);
    Permit* c = add("C", 3, 1);
    Permit* d = add("D", 4, 1);
    Permit* x = add("X", 5, 1);
    Permit* y = add("Y", 6, 1);
    needs(b, {a});
    needs(c, {b});
    needs(d, {b});
    needs(x, {y});
    needs(y, {x});  // a cycle ends at permits already listed
    registerPermits();
    struct Case {
        const char* name;
        Permit* permit;
        std::vector<Permit*> owned;
        IdList listed;
        bool free;  // PermitDependency: no prerequisite missing
    };
    // The walk lists the permit itself, then each prerequisite not owned, and stops at owned ones:
    // C gives 3, 2, 1 with nothing owned, but 3, 2 once A is owned. PermitDependency is true when
    // no prerequisite is listed. So D is free with B owned, although A, which B needs, is not
    // owned.
    const std::vector<Case> cases = {
        {"nothing owned", c, {}, {3, 2, 1}, false},
        {"first link owned", c, {a}, {3, 2}, false},
        {"all prerequisites owned", c, {a, b}, {3}, true},
        {"the permit owned", c, {c}, {}, true},
        {"below an owned prerequisite nothing is visited", d, {b}, {4}, true},
        {"a cycle", x, {}, {5, 6}, false},
    };
    for (const auto& k : cases) {
        // The rounds share the same six permits, so ownership from the previous round has to be
        // cleared first.
        for (Permit* p : {a, b, c, d, x, y}) p->state = PermitState::unlocked;
        for (Permit* p : k.owned) p->state = PermitState::purchased;
        // The walk ends at permits already listed, so leftovers from the previous round would cut
        // it short.
        controller->dependentList.clear();
        controller->CheckDependency(*k.permit);
        EXPECT_EQ(ids(controller->dependentList), k.listed) << k.name;
        EXPECT_EQ(controller->PermitDependency(*k.permit), k.free) << k.name;
        // Buying does not look at prerequisites; the shop asks PermitDependency first.
        EXPECT_EQ(controller->PurchasePossibility(*k.permit), true) << k.name;
    }
}

// First needs level 3 and the driver has 3, so an equal level is enough; High, at 4, is refused. A
// permit with a gem price is left alone even when its level is met.
TEST_F(PermitTest, MainMenuCheckGivesGemFreePermitsWhoseLevelAndPrerequisitesAreMet) {
    profile->driverLevel = 3;
    Permit* later = add("Later", 1, 2);  // its prerequisite comes later in the list
    Permit* first = add("First", 2, 3);
    Permit* gem = add("Gem", 3, 1, PermitState::unlocked, 5);
    Permit* high = add("High", 4, 4);
    Permit* noEntry = add("NoEntry", 5, 1);
    needs(later, {first});
    registerPermits();
    controller->PermitCheckStatus();  // not loaded: nothing
    EXPECT_EQ(first->state, PermitState::dependent);

    controller->loaded = true;
    // NoEntry is left out of the stored list on purpose. Its level is met and it has no
    // prerequisite, so only the missing entry can hold it back.
    for (Permit* p : {later, first, gem, high})
        controller->storedPermitData.allPermitState.push_back(saved(p->permitId, p->state));
    controller->PermitCheckStatus();
    EXPECT_EQ(first->state, PermitState::purchased);
    EXPECT_EQ(later->state, PermitState::dependent);  // one pass only
    EXPECT_EQ(gem->state, PermitState::unlocked);     // never a gem permit
    EXPECT_EQ(high->state, PermitState::dependent);
    EXPECT_EQ(noEntry->state, PermitState::dependent);  // only through its entry
    // Later stands before First in the list, so during the first call its prerequisite was not yet
    // owned. Now it is, and Later passes.
    controller->PermitCheckStatus();
    EXPECT_EQ(later->state, PermitState::purchased);
    EXPECT_EQ(profile->permitCompleted, 0);  // never counted
}

TEST_F(PermitTest, PurchaseAllSavesOnceAndSpendsNothing) {
    Permit* a = add("A", 1, 5);
    Permit* b = add("B", 2, 5, PermitState::purchased);
    registerPermits();
    controller->loaded = true;
    controller->storedPermitData.allPermitState = {saved(1, PermitState::dependent),
                                                   saved(2, PermitState::purchased)};
    // B is already owned and is passed along with A, so a mixed list must be accepted.
    controller->purchaseAll({a, b});
    EXPECT_EQ(a->state, PermitState::purchased);
    // This test sets no balance, so 100 is what the fixture starts with, and it has to stay
    // untouched.
    EXPECT_EQ(profile->availableCredits, 100);
    EXPECT_EQ(profile->permitCompleted, 0);
    auto file = savedFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->allPermitState[0].state, PermitState::purchased);
}

// --- queries

TEST_F(PermitTest, LevelOrderIsTheLiteralExchangeSort) {
    Permit* a = add("A", 1, 2);
    Permit* b = add("B", 2, 2);
    Permit* c = add("C", 3, 1);
    Permit* d = add("D", 4, 3);
    struct Case {
        std::vector<Permit*> in;
        std::vector<Permit*> out;
    };
    // Each position is compared with those after it, and the two change places when the later
    // level is lower. In {a, b, c}, with levels 2, 2, 1, a stays against b and then swaps with c,
    // which gives {c, b, a}. A stable sort would give {c, a, b}.
    const std::vector<Case> cases = {
        {{d, a, c}, {c, a, d}},
        {{a, c, b}, {c, a, b}},
        {{a, b, c}, {c, b, a}},  // equal levels come out swapped here
        {{}, {}},
    };
    for (auto k : cases) EXPECT_EQ(controller->GetPermitOrderLowtoHigh(k.in), k.out);
}

TEST_F(PermitTest, CategoryAndAvailabilityLists) {
    makeCatalogue();
    entry(10, AssetBundleType::engine, DownloadState::built_in)
        ->object()
        .addComponent<EngineClass>()
        ->formationType = FormationType::mixable;
    entry(11, AssetBundleType::engine, DownloadState::built_in)
        ->object()
        .addComponent<EngineClass>()
        ->formationType = FormationType::integral;
    entry(12, AssetBundleType::engine, DownloadState::not_downloaded);  // no package on the device
    AssetBundleClass* coach = entry(20, AssetBundleType::coach, DownloadState::not_downloaded);
    profile->driverLevel = 2;
    const auto P = PermitState::purchased;
    // The content ids cover the cases the queries tell apart: built in (10, 11), in the catalogue
    // but not on the device (12), not in the catalogue (999) and none at all.
    Permit* mixable = add<LocoPermit>("Mixable", 1, 0, P, 0, 1, {10});
    Permit* integral = add<LocoPermit>("Integral", 2, 0, P, 0, 1, {11});
    Permit* missing = add<LocoPermit>("Missing", 3, 0, P, 0, 1, {12, 10});
    Permit* unlocked = add<LocoPermit>("Unlocked", 4, 3, PermitState::unlocked, 0, 1, {11});
    Permit* tooHigh = add<LocoPermit>("TooHigh", 5, 4, PermitState::dependent, 0, 1, {11});
    Permit* noContent = add<LocoPermit>("NoContent", 6, 0, P);
    Permit* unknown = add<LocoPermit>("Unknown", 7, 0, P, 0, 1, {999});
    auto* timber = add<PayloadPermit>("Timber", 30, 0, P);
    timber->permitCategory = PermitCategory::Payload;
    timber->type = PayloadPermitType::WoodenLog;
    for (Permit* p : {mixable, integral, missing, unlocked, tooHigh, noContent, unknown})
        p->permitCategory = PermitCategory::Loco;
    registerPermits();

    const auto loco = controller->getPermitsByCategory(PermitCategory::Loco);
    EXPECT_EQ(ids(loco), (IdList{1, 2, 3, 4, 5, 6, 7}));
    // Of the five purchased Loco permits only those with their content on the device are listed.
    // Missing, NoContent and Unknown drop out.
    EXPECT_EQ(ids(controller->GetAvailablePermitsByCategory(PermitCategory::Loco)), (IdList{1, 2}));
    EXPECT_EQ(ids(controller->GetNotAvailablePermitsByCategory(PermitCategory::Loco)), (IdList{4}));
    profile->driverLevel = 3;
    // TooHigh needs level 4. It is absent at driver level 2 and listed at 3, so the list reaches
    // one level beyond the driver's.
    EXPECT_EQ(ids(controller->GetNotAvailablePermitsByCategory(PermitCategory::Loco)), (IdList{4, 5}));
    EXPECT_EQ(ids(controller->GetPurchase_NotDownloadPermitsByPermit(loco)), (IdList{3, 7}));
    // NoContent counts as downloaded here, since it has nothing to download, although
    // GetAvailablePermitsByCategory leaves it out. Together with the list above, this covers all
    // five purchased permits.
    EXPECT_EQ(ids(controller->GetPurchased_DownloadPermitsByPermit(loco)), (IdList{1, 2, 6}));
    EXPECT_EQ(ids(controller->GetNotDownloadPermitsByCategory(PermitCategory::Loco)), (IdList{3, 7}));
    EXPECT_EQ(ids(controller->GetPermitUnlockData(loco)), (IdList{4}));
    EXPECT_EQ(ids(controller->GetNotPurchasePermit(loco)), (IdList{5}));
    std::vector<Permit*> engines = {mixable, integral, missing, unknown};
    // Only the permit whose first engine is mixable is dropped. Missing stays although its second
    // id, 10, is mixable, and Unknown stays although 999 is not in the catalogue.
    EXPECT_EQ(ids(controller->ReturnAvailableEngineOnly(engines)),
              (IdList{2, 3, 7}));  // the first id decides
    EXPECT_EQ(controller->GetPayloadPermit(PayloadPermitType::WoodenLog), timber);
    EXPECT_EQ(controller->GetPayloadPermit(PayloadPermitType::Coal), nullptr);

    // isAvailableCoach finds the coach through the CoachInfo on this catalogue object; its answer
    // changes with downloadState alone, without a new load.
    auto* coaches = catalogue->Infos[4]->addComponent<CoachInfo>();
    coaches->coachClass.emplace_back(coach->object().addComponent<CoachClass>());
    EXPECT_FALSE(controller->isAvailableCoach());
    coach->downloadState = DownloadState::built_in;
    EXPECT_TRUE(controller->isAvailableCoach());
}

TEST_F(PermitTest, DebriefingSuggestionsLeaveOutPermitsWithAMissingPrerequisite) {
    auto* scenario = world.createObject("GameData")->addComponent<GameData>();
    Game::gameData.reset(scenario);
    profile->driverLevel = 1;
    Permit* base = add("Base", 1, 1, PermitState::unlocked);
    Permit* next = add("Next", 2, 1);
    // Far and Owned are here to be left out of the suggestions, one because its level is far above
    // the driver's 1, the other because it is already owned.
    Permit* far = add("Far", 3, 5);
    Permit* owned = add("Owned", 4, 0, PermitState::purchased);
    Permit* cam1 = add("Cam1", 5, 2, PermitState::unlocked);
    Permit* cam2 = add("Cam2", 6, 2, PermitState::unlocked);
    needs(next, {base});
    for (Permit* p : {cam1, cam2}) p->permitCategory = PermitCategory::Camera;
    (void)far;
    (void)owned;
    registerPermits();

    controller->DebrefyingPermitBuydata();
    // There is one list for each category, empty ones included: the first holds Base, the last the
    // two camera permits.
    ASSERT_EQ(scenario->NotPurchasedPermit.size(), 6u);
    std::vector<IdList> lists;
    for (const auto& c : scenario->NotPurchasedPermit) {
        IdList l;
        for (const auto& p : c.NotPurchasedPermit) l.push_back(p->permitId);
        lists.push_back(l);
    }
    // Next is missing because Base is not owned. The camera permits need level 2 and the driver
    // has 1, so one level above is still suggested.
    EXPECT_EQ(lists, (std::vector<IdList>{{1}, {}, {}, {}, {}, {5, 6}}));

    // A fixed seed makes the draw repeatable; the check still accepts either permit of the chosen
    // list.
    world.random().seed(3);
    const int drawn = controller->PermitBuydata();  // from the longest list: Feature {1, 2} vs Camera {5, 6}
    // Both lists hold two permits, so the tie goes to the earlier one, and 5 or 6 would be wrong.
    EXPECT_TRUE(drawn == 1 || drawn == 2) << drawn;
    EXPECT_EQ(scenario->NotPurchasedPermit[0].NotPurchasedPermit.size(), 2u);  // no prerequisite filter here
    for (Permit* p : controller->permits) p->state = PermitState::purchased;
    // With everything owned there is nothing to draw, and the result is 0, which is no permit's id
    // in this test.
    EXPECT_EQ(controller->PermitBuydata(), 0);
}
