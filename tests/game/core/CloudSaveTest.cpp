// The cloud pass on the game-services stand-in: which copy of each record wins, what is uploaded,
// and that a damaged cloud copy or a trip's unsaved counters lose nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PermitFixture.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/services/GameServices.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/SaveTextFile.h"
#include "game/core/SimulationData.h"

namespace {

// Tests put records in the cloud, run pass, and then compare three places: the objects held in
// memory, the record files read back through SaveTextFile, and the snapshots the services store.
struct CloudSaveTest : PermitTest {
    engine::GameServices& services = engine::GameServices::current();
    std::shared_ptr<CareerSimulationData> career = std::make_shared<CareerSimulationData>();
    Permit* first = nullptr;
    Permit* second = nullptr;

    CloudSaveTest() {
        // The fixture keeps its own pointer to the career list, so a test can tell by comparing
        // pointers whether a pass replaced the controller's record.
        MainController::simulationData = career;
        first = add("first", 1, 3);
        second = add("second", 2, 3);
        registerPermits();
        load();
        // A test that wants a signed-out account has to switch this off before it calls pass.
        services.setSignedIn(true);
    }

    // Runs a whole pass: the opens answer at the end of one frame, the uploads at the next.
    void pass() {
        // LoadGame only starts the work. The frames that follow let the answers arrive, so tests
        // can check results as soon as pass returns.
        GooglePlayService::LoadGame();
        world.runFrames(4);
    }
    // Stores a record as an earlier upload would have left it. The default progress of 3 is the
    // base the tests count from: a snapshot left alone stays at 3, and one uploaded again reads 4.
    template <class T>
    void putCloud(const std::string& name, const T& record, std::int64_t progress = 3) {
        ASSERT_TRUE(services.putSnapshot({name, SerializationCorvantis::Encode(record), "", 0, progress}));
    }
    // Takes raw bytes, so a test can store content that is not a valid record of the named kind.
    void putCloudBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
        ASSERT_TRUE(services.putSnapshot({name, std::move(bytes), "", 0, 3}));
    }
    // The snapshot must exist, because the result is dereferenced without a check.
    std::int64_t progress(const std::string& name) const {
        return services.storedSnapshot(name)->progressValue;
    }
};

TEST_F(CloudSaveTest, AFreshAccountGetsFiveSnapshotsAndThreeRecordsAtProgressOne) {
    pass();
    for (const char* name : {"PlayerData", "PermitData", "CareerData"}) {
        auto s = services.storedSnapshot(name);
        ASSERT_TRUE(s) << name;
        EXPECT_FALSE(s->bytes.empty()) << name;
        EXPECT_EQ(s->progressValue, 1) << name;
        EXPECT_EQ(s->playedTimeMs, 10000) << name;
        EXPECT_EQ(s->description, std::string("Velmora 2    ") + name);
    }
    // These two snapshots are created by the pass but receive no upload, so their bytes stay empty
    // and their progress stays 0.
    for (const char* name : {"OptionData", "DriverData"}) {
        auto s = services.storedSnapshot(name);
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->bytes.empty()) << name;
        EXPECT_EQ(s->progressValue, 0) << name;
    }
    // The uploaded bytes are the record's file bytes.
    EXPECT_EQ(services.storedSnapshot("PlayerData")->bytes, SerializationCorvantis::Encode(*profile));

    // Each further pass raises the progress of an upload by one.
    pass();
    // After the first pass the cloud equals the local record. A tie keeps the local copy and
    // uploads it again, which takes the progress from 1 to 2.
    EXPECT_EQ(progress("PlayerData"), 2);
    EXPECT_EQ(progress("CareerData"), 2);
}

TEST_F(CloudSaveTest, SignedOutOrAFailedOpenChangesNothing) {
    services.setSignedIn(false);
    EXPECT_FALSE(GooglePlayService::isSignedIn());
    pass();
    // The direct call is tried as well, since it does not go through LoadGame and must respect the
    // sign-in state by itself.
    GooglePlayService::CreateSnapShot(SaveGameEnum::PlayerData);
    world.runFrames(2);
    EXPECT_FALSE(services.storedSnapshot("PlayerData"));

    services.setSignedIn(true);
    // Now the account is signed in but the opens fail, so not even an empty snapshot may be left
    // behind.
    services.setSnapshotAnswer(false);
    pass();
    EXPECT_FALSE(services.storedSnapshot("PlayerData"));
    EXPECT_FALSE(services.storedSnapshot("CareerData"));
}

// The profile goes by driver level, then by the experience within the level (which starts again at
// every level-up); the career list by its scenario count; equals stay local.
TEST_F(CloudSaveTest, TheFurtherCopyWinsAndEqualsStayLocal) {
    struct Case {
        // local and cloud serve twice, as experience in the profile and as scenario count in the
        // career list. The two records can therefore have different winners in one case.
        int localLevel, local, cloudLevel, cloud;
        // Speaks for the profile only; the career result is worked out from the two counts.
        bool cloudWins;
    };
    for (const Case c : {Case{1, 10, 1, 20, true}, Case{1, 20, 1, 20, false}, Case{1, 30, 1, 20, false},
                         Case{2, 10, 1, 90, false}, Case{1, 90, 2, 10, true}}) {
        SCOPED_TRACE("local level " + std::to_string(c.localLevel) + " " + std::to_string(c.local) +
                     ", cloud level " + std::to_string(c.cloudLevel) + " " + std::to_string(c.cloud));
        auto local = std::make_shared<PlayerData>();
        local->driverLevel = c.localLevel;
        local->playerXp = c.local;
        local->availableCredits = 5000;  // more credits do not make the local copy win
        MainController::playerdata = local;
        PlayerData cloudProfile;
        cloudProfile.driverLevel = c.cloudLevel;
        cloudProfile.playerXp = c.cloud;
        cloudProfile.availableCredits = 7;
        // Storing the snapshot again in each round also puts its progress back to 3, whatever the
        // round before uploaded.
        putCloud("PlayerData", cloudProfile);

        auto localCareer = std::make_shared<CareerSimulationData>();
        localCareer->simulationCountOverAll = c.local;
        MainController::simulationData = localCareer;
        CareerSimulationData cloudCareer;
        cloudCareer.simulationCountOverAll = c.cloud;
        putCloud("CareerData", cloudCareer);

        pass();
        const int level = c.cloudWins ? c.cloudLevel : c.localLevel;
        const int xp = c.cloudWins ? c.cloud : c.local;
        // A local win must keep the very same object, not an equal copy, because other code may
        // still hold a pointer to it. A cloud win installs a different object.
        EXPECT_EQ(MainController::playerdata == local, !c.cloudWins);
        EXPECT_EQ(MainController::playerdata->driverLevel, level);
        EXPECT_EQ(MainController::playerdata->playerXp, xp);
        EXPECT_EQ(MainController::simulationData->simulationCountOverAll, std::max(c.local, c.cloud));
        // The winner is in the files; the local winner also went up, a cloud winner did not come back.
        auto saved = SaveTextFile::LoadData<PlayerData>("PlayerData");
        EXPECT_EQ(saved->driverLevel, level);
        EXPECT_EQ(saved->playerXp, xp);
        EXPECT_EQ(SaveTextFile::LoadData<CareerSimulationData>("CareerData")->simulationCountOverAll,
                  std::max(c.local, c.cloud));
        // Case {2, 10, 1, 90} shows the split: level 2 beats level 1, so the local profile is
        // uploaded and reads 4, while 90 scenarios beat 10, so the cloud career stays at 3.
        EXPECT_EQ(progress("PlayerData"), c.cloudWins ? 3 : 4);
        EXPECT_EQ(progress("CareerData"), c.local < c.cloud ? 3 : 4);
    }
}

TEST_F(CloudSaveTest, ACloudCopyThatIsNoRecordChangesNothing) {
    PlayerData other;
    other.playerXp = 999;
    // Each entry fails for its own reason: bytes that do not decode, a well-formed record of the
    // wrong class, and a size one byte past kMaxCloudBytes.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0xde, 0xad, 0xbe, 0xef, 0x01},                                       // damaged
        SerializationCorvantis::Encode(*career),                              // another record's class
        std::vector<std::uint8_t>(GooglePlayService::kMaxCloudBytes + 1, 7),  // oversized
    };
    profile->playerXp = 50;
    // Set before the save, so the file holds 4 and a pass that overwrote it with something else
    // would show.
    profile->stationStopped = 4;
    (void)profile->SerializedPlayerData();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        putCloudBytes("PlayerData", bad[i]);
        // A new capture for each round keeps a message logged for an earlier bad copy from
        // satisfying the check below.
        engine::LogCapture log;
        pass();
        EXPECT_EQ(MainController::playerdata, profile);
        EXPECT_EQ(profile->playerXp, 50);
        EXPECT_EQ(services.storedSnapshot("PlayerData")->bytes, bad[i]) << "nothing uploaded over it";
        EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData")->stationStopped, 4);
        EXPECT_TRUE(log.contains("cloud PlayerData"));
    }
}

TEST_F(CloudSaveTest, PermitEntriesTakeTheCloudStateUnlessPurchasedLocally) {
    struct Case {
        PermitState local, cloud, merged;
    };
    // The third row shows that the cloud state is taken even when it is a step back, from unlocked
    // to dependent. Only a local purchase is kept against the cloud.
    const Case cases[] = {
        {PermitState::dependent, PermitState::unlocked, PermitState::unlocked},
        {PermitState::unlocked, PermitState::purchased, PermitState::purchased},
        {PermitState::unlocked, PermitState::dependent, PermitState::dependent},
        {PermitState::purchased, PermitState::dependent, PermitState::purchased},
        {PermitState::purchased, PermitState::unlocked, PermitState::purchased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.local) * 10 + static_cast<int>(c.cloud));
        // Overwrites the state that the previous round's merge left on permit 1.
        controller->storedPermitData.ChangeState(*controller, 1, c.local);
        StoredPermitData cloud;
        // Entry 1 matches the first permit and entry 77 matches none. Permit 2 is left out on
        // purpose, to show that a missing entry does not reset the local one.
        cloud.allPermitState = {PermitSaveData(1, c.cloud, *controller),
                                PermitSaveData(77, c.cloud, *controller)};
        putCloud("PermitData", cloud);
        pass();
        EXPECT_EQ(first->state, c.merged);
        EXPECT_EQ(second->state, PermitState::dependent) << "an entry the cloud lacks stays";
        auto saved = SaveTextFile::LoadData<StoredPermitData>("PermitData");
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->hasEntry(77)) << "a cloud entry without a local twin is ignored";
        auto uploaded =
            SerializationCorvantis::Decode<StoredPermitData>(services.storedSnapshot("PermitData")->bytes);
        ASSERT_TRUE(uploaded);
        // The merged local list goes back up whole, so the upload has as many entries as the local
        // list rather than the two that came from the cloud.
        EXPECT_EQ((*uploaded)->allPermitState.size(), controller->storedPermitData.allPermitState.size());
    }
}

TEST_F(CloudSaveTest, ACareerTripEndedWhileSignedInKeepsItsScenarioAndCounters) {
    // The trip's scenario is an object of the career list; the trip's counters are in memory only.
    auto scenario = std::make_shared<SimulationData>();
    career->simulations.push_back(scenario);
    // The same count as the cloud copy below, and the experience is equal too, so both records are
    // ties and must stay local.
    career->simulationCountOverAll = 3;
    (void)career->SerializedCreerData();
    (void)profile->SerializedPlayerData();
    // These counters are set after the save above, so until the pass runs they exist only in
    // memory and the file does not have them.
    profile->stationStopped = 5;
    profile->topSpeed = 61;
    profile->milesDriven = 4200;
    profile->playerXp = 40;
    PlayerData cloudProfile;
    cloudProfile.playerXp = 40;
    putCloud("PlayerData", cloudProfile);
    CareerSimulationData cloudCareer;
    cloudCareer.simulationCountOverAll = 3;
    putCloud("CareerData", cloudCareer);

    pass();  // the trip end's pass, before the debriefing
    // If the pass had swapped in a decoded copy, scenario would no longer belong to the
    // controller's list, and the mark set next would be lost from later saves.
    ASSERT_EQ(MainController::simulationData, career);
    ASSERT_EQ(MainController::playerdata, profile);
    scenario->IsSucess = true;  // the debriefing marks the scenario it still holds
    (void)career->SerializedCreerData();

    auto savedCareer = SaveTextFile::LoadData<CareerSimulationData>("CareerData");
    ASSERT_TRUE(savedCareer);
    ASSERT_EQ(savedCareer->simulations.size(), 1u);
    EXPECT_TRUE(savedCareer->simulations[0]->IsSucess);
    auto savedProfile = SaveTextFile::LoadData<PlayerData>("PlayerData");
    // The test itself does not save the profile after setting the counters, so these values can
    // have reached the file only through the pass.
    EXPECT_EQ(savedProfile->stationStopped, 5);
    EXPECT_EQ(savedProfile->topSpeed, 61);
    EXPECT_EQ(savedProfile->milesDriven, 4200);
}

}  // namespace
