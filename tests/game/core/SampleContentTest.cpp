/*
 * Checks the sample content as a whole: that its resources load without errors, that ids and
 * references agree, that a first start owns enough to drive, and that the station graph matches
 * the route files. The fixture builds the catalogue and the permit controller anew for each test:
 * info objects first, then publication through MainController, then one world frame, and last the
 * list of catalogue entries. The tests follow the links between entries, records, permits and
 * stations, often from both ends, so content edited on one side only makes a test fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "PermitFixture.h"
#include "StationGraphFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CameraPermit.h"
#include "game/core/CoachClass.h"
#include "game/core/CoachInfo.h"
#include "game/core/ConditionClass.h"
#include "game/core/ConditionInfo.h"
#include "game/core/DrivingPermit.h"
#include "game/core/EngineClass.h"
#include "game/core/EngineInfo.h"
#include "game/core/FeaturePermit.h"
#include "game/core/LocationPermit.h"
#include "game/core/LocoPermit.h"
#include "game/core/PayLoadClass.h"
#include "game/core/PayLoadInfo.h"
#include "game/core/PayloadPermit.h"
#include "game/core/Routeinfo.h"

namespace {
// The catalogue as the boot builds it from the built-in resources, and a copy of the permit template.
struct SampleContent : PermitTest {
    // Stays null when its resource does not load; the first test asserts on it, so the failure is
    // reported there by name.
    engine::Object* gameInfo = nullptr;
    PermitController* permitsOf = nullptr;
    std::vector<AssetBundleClass*> entries;  // every catalogue item's entry

    // Member initializers run before this body, so the zero given to loadErrors further down
    // cannot wipe the count stored at the end.
    SampleContent() {
        // Opened before the first load and read after the frame, so errors from loading,
        // instantiating and registering are all counted.
        engine::LogCapture log;
        engine::Object* holder = world.createObject("AllAssetManager");
        catalogue = holder->addComponent<AllAssetManager>();
        engine::Object* info = engine::Resources::load("Velmora_info/gameinfo_velmora");
        if (info) gameInfo = engine::instantiate(*info, holder);
        catalogue->gameInfo = gameInfo;
        for (int i = 0; i < kInfoKindCount; ++i) {
            // The path is built from the kind's name, so a resource has to be named after its
            // kind: where AssetBundleTypeName gives "coach", the path is Velmora_info/coachinfo.
            const std::string path =
                std::string("Velmora_info/") + AssetBundleTypeName(AssetBundleType(i)) + "info";
            engine::Object* t = engine::Resources::load(path);
            // A resource that fails to load still takes a slot, as null. Infos is indexed by the
            // kind's number, so skipping the slot would shift every later kind onto its
            // neighbour's info object.
            catalogue->Infos.emplace_back(t ? engine::instantiate(*t, holder) : nullptr);
        }
        // The catalogue is published before the permit template is instantiated and before the
        // frame below, so permit code running in either can reach it through MainController.
        MainController::allAssetManager.reset(catalogue);
        if (engine::Object* t = engine::Resources::load("Assets/PermitManager")) {
            permitsOf = engine::instantiate(*t)->getComponent<PermitController>();
            MainController::permitController.reset(permitsOf);
        }
        world.runFrame();  // the permits register
        for (const auto& o : catalogue->Infos)
            if (o)
                for (engine::Object* c : o->children())
                    if (auto* e = c->getComponent<AssetBundleClass>()) entries.push_back(e);
        loadErrors = log.count(engine::LogLevel::Error);
    }
    int loadErrors = 0;

    // Ties the record list of one info component to the entries among that object's children. The
    // list is passed as a pointer to member, so one body serves all the record types. The
    // assertions return from this helper only; the calling test goes on with the next kind.
    template <class Info, class Record>
    void expectRecordsOf(AssetBundleType kind, std::vector<engine::Ref<Record>> Info::*list) {
        Info* info = catalogue->info<Info>(kind);
        ASSERT_NE(info, nullptr) << AssetBundleTypeName(kind);
        int items = 0;
        for (engine::Object* c : catalogue->Infos[static_cast<int>(kind)]->children())
            if (c->getComponent<AssetBundleClass>()) ++items;
        // Equal counts catch a child entry whose record was left out of the list, which the loop
        // below cannot see because it walks only the list. Three entries with two listed records
        // fail here.
        EXPECT_EQ((info->*list).size(), static_cast<std::size_t>(items)) << AssetBundleTypeName(kind);
        for (const auto& r : info->*list) {
            ASSERT_TRUE(r) << AssetBundleTypeName(kind);
            // The type of r depends on Record, so the template keyword is needed for the angle
            // bracket to parse as a template argument list.
            auto* e = r->template getComponent<AssetBundleClass>();
            ASSERT_NE(e, nullptr) << r->object().name;
            EXPECT_EQ(e->assetType, kind) << r->object().name;
        }
    }
};
}  // namespace

TEST_F(SampleContent, LoadsThroughResourcesAndEveryRecordSitsOnAnEntryOfItsKind) {
    EXPECT_EQ(loadErrors, 0);
    ASSERT_NE(gameInfo, nullptr);
    ASSERT_NE(permitsOf, nullptr);
    ASSERT_NE(engine::Resources::load("Info/gameInfoAssetBundle"), nullptr);
    EXPECT_NE(engine::Resources::load("Info/gameInfoAssetBundle")->getComponent<AssetBundleClass>(), nullptr);
    // The children of gameInfo must stand in the order of the kinds, one each. The count is
    // asserted first because the loop then takes children by index.
    ASSERT_EQ(gameInfo->childCount(), kInfoKindCount);
    for (int i = 0; i < kInfoKindCount; ++i) {
        auto* e = gameInfo->childAt(i)->getComponent<AssetBundleClass>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->assetType, AssetBundleType(i));
        ASSERT_TRUE(catalogue->Infos[static_cast<std::size_t>(i)]);
    }
    expectRecordsOf(AssetBundleType::engine, &EngineInfo::engineClass);
    expectRecordsOf(AssetBundleType::condition, &ConditionInfo::conditionClass);
    expectRecordsOf(AssetBundleType::payLoad, &PayLoadInfo::payLoadClass);
    expectRecordsOf(AssetBundleType::coach, &CoachInfo::coachClass);
    // Routes do not go through expectRecordsOf: their list is indexed by route id, so its size is
    // not the number of records. Ids 1 and 2 need slots 0 to 2, hence size 3, and slot 0 is left
    // unchecked.
    Routeinfo* routes = catalogue->routeInfo();
    ASSERT_NE(routes, nullptr);
    ASSERT_EQ(routes->routeClass.size(), 3u);  // indexed by route id
    for (int r : {1, 2}) {
        ASSERT_TRUE(routes->routeClass[static_cast<std::size_t>(r)]);
        EXPECT_NE(routes->routeClass[static_cast<std::size_t>(r)]->getComponent<AssetBundleClass>(), nullptr);
    }
}

TEST_F(SampleContent, IdsAreUniqueAndEveryReferenceResolves) {
    // One set spans the catalogue entries, the children of gameInfo and the separate bundle, so an
    // id may not repeat even between these groups. insert reports false in second when the id is
    // already there.
    std::set<int> ids;
    for (AssetBundleClass* e : entries) EXPECT_TRUE(ids.insert(e->id).second) << "catalogue id " << e->id;
    for (engine::Object* c : gameInfo->children())
        EXPECT_TRUE(ids.insert(c->getComponent<AssetBundleClass>()->id).second);
    EXPECT_TRUE(
        ids.insert(engine::Resources::load("Info/gameInfoAssetBundle")->getComponent<AssetBundleClass>()->id)
            .second);

    // Permit ids are kept in a set of their own, so a permit and a content item may carry the same
    // number.
    std::set<int> permitIds;
    for (Permit* p : permitsOf->permits) {
        EXPECT_TRUE(permitIds.insert(p->permitId).second) << "permit id " << p->permitId;
        for (const auto& d : p->dependency)
            EXPECT_TRUE(d) << p->name << ": a prerequisite that does not resolve";
        for (int id : p->assetBundleId)
            EXPECT_NE(catalogue->GetAssetFromID(id), nullptr) << p->name << ": content " << id;
        // Emptied before each check so that nothing gathered for the previous permit counts
        // towards this one. The check has no expectation around it: a cycle would show as a test
        // that does not come to its end.
        permitsOf->dependentList.clear();
        permitsOf->CheckDependency(*p);  // ends: no prerequisite cycle reaches the permit again
    }
    // The other direction of the links: above, each content id of a permit led to an asset; here
    // each entry leads to its permit, and that permit must list the entry. A new item therefore
    // needs both its own PermitId and a place in the permit's assetBundleId.
    for (AssetBundleClass* e : entries) {
        const Permit* p = permitsOf->GetPermit(e->PermitId);
        ASSERT_NE(p, nullptr) << e->object().name << ": permit " << e->PermitId;
        // A route entry must name an existing permit, but that permit does not have to list the
        // route among its content.
        if (e->assetType != AssetBundleType::route) {
            EXPECT_NE(std::find(p->assetBundleId.begin(), p->assetBundleId.end(), e->id),
                      p->assetBundleId.end())
                << p->name << " does not unlock " << e->object().name;
        }
        if (e->downloadState != DownloadState::built_in) {
            EXPECT_TRUE(!e->server_link.empty() && !e->local_link.empty() && !e->asset_name.empty())
                << e->object().name << ": a package entry needs its links and name";
        }
    }
    // Kinds: the component of each permit matches its category.
    for (Permit* p : permitsOf->permits) {
        // Each value tells whether the permit really is of the class that belongs to the category.
        // A permit with category Camera whose component is a LocoPermit finds false under Camera
        // and fails.
        const std::map<PermitCategory, bool> kindOk = {
            {PermitCategory::Feature, dynamic_cast<FeaturePermit*>(p) != nullptr},
            {PermitCategory::Driving, dynamic_cast<DrivingPermit*>(p) != nullptr},
            {PermitCategory::Loco, dynamic_cast<LocoPermit*>(p) != nullptr},
            {PermitCategory::Payload, dynamic_cast<PayloadPermit*>(p) != nullptr},
            {PermitCategory::Location, dynamic_cast<LocationPermit*>(p) != nullptr},
            {PermitCategory::Camera, dynamic_cast<CameraPermit*>(p) != nullptr}};
        // at throws for a category without a row in the table, and GoogleTest reports that as a
        // failure. A new category needs a row here.
        EXPECT_TRUE(kindOk.at(p->permitCategory)) << p->name;
    }
    // Every station is unlocked by the location permit of that station.
    for (const auto& ref : catalogue->routeInfo()->cities) {
        ASSERT_TRUE(ref);
        // Junctions are nodes of the graph without a location permit to check.
        if (ref->isJunction()) continue;
        // dynamic_cast of a null pointer gives null, so an id without a permit and a permit of
        // another class both end at the assertion below.
        auto* lp = dynamic_cast<LocationPermit*>(permitsOf->GetPermit(ref->permitId));
        ASSERT_NE(lp, nullptr) << ref->cityName();
        EXPECT_EQ(lp->cityId, ref->stationid) << ref->cityName();
    }
}

TEST_F(SampleContent, StockPermitsAndTheirFixedIds) {
    std::map<std::string, int> have;
    for (const auto& e : catalogue->info<EngineInfo>(AssetBundleType::engine)->engineClass) {
        const char* job = e->jobType == JobType::Goods ? "goods" : "passenger";
        // operator[] starts a new key at zero, so the counts need no setup. A key reads like
        // "mixable goods"; a job type other than Goods is counted as passenger.
        have[std::string(e->formationType == FormationType::mixable ? "mixable " : "integral ") + job]++;
        auto* entry = e->getComponent<AssetBundleClass>();
        // A package locomotive has been counted above, but only a built-in one has a template in
        // the resources that can be opened and looked into.
        if (entry->downloadState != DownloadState::built_in) continue;
        engine::Object* t = engine::Resources::load(entry->local_link);
        ASSERT_NE(t, nullptr) << entry->local_link;
        ASSERT_NE(t->child("EngineModel"), nullptr);
        ASSERT_NE(t->child("EnginePower"), nullptr);
        if (e->formationType == FormationType::integral) {
            EXPECT_GE(t->child("EngineModel")->childCount(), 6);
        }
    }
    EXPECT_GE(have["mixable passenger"], 1);
    EXPECT_GE(have["mixable goods"], 1);
    EXPECT_GE(have["integral passenger"], 1);
    std::set<CoachType> coachTypes;
    for (const auto& c : catalogue->info<CoachInfo>(AssetBundleType::coach)->coachClass) {
        coachTypes.insert(c->coachType);
        auto* entry = c->getComponent<AssetBundleClass>();
        engine::Object* t = entry->downloadState == DownloadState::built_in
                                ? engine::Resources::load(entry->local_link)
                                : nullptr;
        if (entry->downloadState == DownloadState::built_in) {
            ASSERT_NE(t, nullptr) << entry->local_link;
            EXPECT_NE(t->child("Coach"), nullptr);
        }
    }
    // Compared as whole sets, so a missing type fails and so does an additional one.
    EXPECT_EQ(coachTypes, (std::set<CoachType>{CoachType::Passenger, CoachType::Goods}));
    EXPECT_GE(catalogue->info<PayLoadInfo>(AssetBundleType::payLoad)->payLoadClass.size(), 2u);
    std::set<ConditionType> conditionTypes;
    for (const auto& c : catalogue->info<ConditionInfo>(AssetBundleType::condition)->conditionClass) {
        conditionTypes.insert(c->conditionsType);
        if (c->conditionsType == ConditionType::Time) {
            // The start must lie strictly below the end: a range from 20 to 4, or one from 8 to 8,
            // fails.
            EXPECT_LT(c->_startingRange, c->_endRange);
        }
    }
    EXPECT_EQ(conditionTypes, (std::set<ConditionType>{ConditionType::Time, ConditionType::Weather}));

    struct Fixed {
        int id;
        FeaturePermitType type;
    };
    // Pins these permit numbers to their feature types. Renumbering a permit in the content, or
    // swapping two of them, fails here with the id in the message.
    for (const Fixed& f : std::vector<Fixed>{{202, FeaturePermitType::Cablight},
                                             {203, FeaturePermitType::Headlight},
                                             {204, FeaturePermitType::Wiper},
                                             {205, FeaturePermitType::Pantograph},
                                             {212, FeaturePermitType::RoundTrip},
                                             {213, FeaturePermitType::MultiCity}}) {
        auto* p = dynamic_cast<FeaturePermit*>(permitsOf->GetPermit(f.id));
        ASSERT_NE(p, nullptr) << f.id;
        EXPECT_EQ(p->type, f.type) << f.id;
    }
    int gemPriced = 0, creditPriced = 0, withPrerequisites = 0;
    for (Permit* p : permitsOf->permits) {
        // Permits open from level 0 are left out of the price counts. Of the rest, one with gems
        // above zero counts as gem priced and any other as credit priced; the credit price itself
        // is not read.
        if (p->minimumDriverLevel == 0) continue;
        (p->gems > 0 ? gemPriced : creditPriced)++;
        if (!p->dependency.empty()) ++withPrerequisites;
    }
    // The content must contain at least one example of each, so that both ways of paying and the
    // prerequisite rule occur in it.
    EXPECT_GT(gemPriced, 0);
    EXPECT_GT(creditPriced, 0);
    EXPECT_GT(withPrerequisites, 0);
    EXPECT_FALSE(permitsOf->getPermitsByCategory(PermitCategory::Camera).empty());
}

TEST_F(SampleContent, AFirstStartOwnsWhatTheFirstDriveNeeds) {
    // InitializeData runs as a routine spread over frames, so starting it is not enough. The
    // frames below let it finish, and loaded is asserted before any permit state is read.
    permitsOf->startRoutine(permitsOf->InitializeData(0), "InitializeData");
    world.runFrames(5);
    ASSERT_TRUE(permitsOf->loaded);
    // Owned means three things at once: the id resolves, its permit is purchased, and the content
    // is usable now. An unknown id leaves p null, and the && then stops before e is dereferenced.
    auto owned = [&](int contentId) {
        const AssetBundleClass* e = catalogue->GetAssetFromID(contentId);
        const Permit* p = e ? permitsOf->GetPermit(e->PermitId) : nullptr;
        return p && p->state == PermitState::purchased && e->isUsableNow();
    };
    EXPECT_TRUE(owned(1001)) << "the starter locomotive";
    EXPECT_TRUE(owned(1401)) << "the passenger coaches";
    auto* starter = catalogue->GetRecordFromID<EngineClass>(1001);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->formationType, FormationType::mixable);
    EXPECT_EQ(catalogue->GetRecordFromID<CoachClass>(1401)->coachType, CoachType::Passenger);
    for (CityClass* c : catalogue->GetCityClassesFromRouteId(1, false))
        EXPECT_EQ(permitsOf->GetPermit(c->permitId)->state, PermitState::purchased) << c->cityName();
    // The conditional picks one of the two variables and |= adds to it, so one purchased condition
    // of a type is enough, and a later unpurchased one cannot reset it.
    bool weather = false, time = false;
    for (const auto& c : catalogue->info<ConditionInfo>(AssetBundleType::condition)->conditionClass) {
        const bool mine = permitsOf->GetPermit(c->getComponent<AssetBundleClass>()->PermitId)->state ==
                          PermitState::purchased;
        (c->conditionsType == ConditionType::Weather ? weather : time) |= mine;
    }
    EXPECT_TRUE(weather && time);
    EXPECT_TRUE(permitsOf->isAvailableCoach());
    // The exact list in its order: a third locomotive permit available at the first start would
    // fail as much as a missing one.
    EXPECT_EQ(ids(permitsOf->GetAvailablePermitsByCategory(PermitCategory::Loco)),
              (std::vector<int>{401, 411}));
}

TEST_F(SampleContent, TheStationGraphMatchesTheRouteNetworks) {
    Routeinfo* info = catalogue->routeInfo();
    // Station id to station, used to look up what the route files and the expected paths name by
    // number.
    std::map<int, CityClass*> byId;
    for (const auto& ref : info->cities) byId[ref->stationid] = ref.get();
    for (const char* file : {"valley_line", "ostermeer_branch"}) {
        auto text =
            engine::Files::readText(engine::Paths::packages() / "routes" / (std::string(file) + ".json"));
        ASSERT_TRUE(text.ok()) << file;
        // parse throws on malformed JSON, which GoogleTest reports as a failure of this test.
        const auto route = nlohmann::json::parse(*text);
        const int id = route["id"];
        EXPECT_EQ(info->routeClass[static_cast<std::size_t>(id)]->name, route["name"].get<std::string>());
        std::set<int> described;
        for (const auto& s : route["stations"]) {
            const int sid = s["id"];
            described.insert(sid);
            // Asserted before byId[sid] is used, because operator[] would insert a null pointer
            // for an unknown id and the next line would dereference it.
            ASSERT_TRUE(byId.count(sid)) << file << ": station " << sid;
            EXPECT_EQ(byId[sid]->cityName(), s["name"].get<std::string>());
            // Id -1 must exist and carry the right name, but is exempt from the check that it lies
            // on this route.
            if (sid != -1) {
                EXPECT_TRUE(byId[sid]->liesOnRoute(id)) << s["name"];
            }
        }
        // The reverse check: a station that the catalogue puts on the route but the file does not
        // describe fails here. With the loop above, the two sides must name the same stations.
        for (CityClass* c : catalogue->GetCityClassesFromRouteId(id, false))
            EXPECT_TRUE(described.count(c->stationid)) << file << " lacks " << c->cityName();
    }
    // Legs between stations: both sides list each other, and the minutes are the game-clock minutes
    // the track length takes at internal speed 52.6, about 105 km/h (10.8 units a second; the clock
    // runs 12 times as fast as the engine, a clock minute every 5 seconds): a train held to the limits
    // the display gives keeps that, with its starting and stopping, in the dwell's minutes.
    for (const auto& ref : info->cities) {
        CityClass* c = ref.get();
        if (c->isJunction()) continue;
        for (const auto& leg : c->next_cities) {
            CityClass* n = leg.Cities.get();
            ASSERT_NE(n, nullptr);
            const auto& back = n->previous_cities;
            EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                                    [&](const CityConnectionData& b) { return b.Cities.get() == c; }))
                << c->cityName() << " -> " << n->cityName();
            // A leg into a junction still needs its link back, but its minutes are not checked.
            // For the others, a distance of 1000 gives 1000 * 1.9 / 102.5 = 18.54, so a timer from
            // about 18.48 to 18.60 passes.
            if (!n->isJunction()) {
                EXPECT_NEAR(leg.timer, leg.distance * 1.9f / (20.5f * 5.0f), 0.06f) << c->cityName();
            }
        }
    }
    using Ids = std::vector<int>;
    // The line forks after station 3, so two paths lead on from 1. Paths and their order are both
    // compared.
    EXPECT_EQ(StationGraph::idLists(info->getAllPossibleRoutes(byId[1], true)),
              (std::vector<Ids>{{1, 2, 3, 4, 5}, {1, 2, 3, 6, 7}}));
    // Going back from 7, the paths part at 6: one runs through 3 down to 1, the other crosses to 4
    // and ends at 5.
    EXPECT_EQ(StationGraph::idLists(info->getAllPossibleRoutes(byId[7], false)),
              (std::vector<Ids>{{7, 6, 3, 2, 1}, {7, 6, 4, 5}}));
    // Each pair is asked in both directions, and leaving and reaching must agree: 3 to 6 is
    // forward at both ends, 6 to 3 backward at both.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{3, 4}, {3, 6}, {1, 2}, {6, 7}}) {
        EXPECT_EQ(info->getMapDirection(from, to).leave_Direction, Direction::forward) << from << "->" << to;
        EXPECT_EQ(info->getMapDirection(from, to).reach_Direction, Direction::forward) << from << "->" << to;
        EXPECT_EQ(info->getMapDirection(to, from).leave_Direction, Direction::backward) << to << "->" << from;
        EXPECT_EQ(info->getMapDirection(to, from).reach_Direction, Direction::backward) << to << "->" << from;
    }
    // The tips of the fork, 1, 5 and 7, are ends; the stations between them, including 3 where the
    // line splits, are not.
    for (auto [id, end] : std::vector<std::pair<int, bool>>{
             {1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {6, false}, {7, true}})
        EXPECT_EQ(info->checkIfEndStation(id), end) << id;
    std::vector<int> spawn;
    for (CityClass* c : catalogue->GetCityClassesFromRouteId(1, true)) spawn.push_back(c->stationid);
    // With the flag set, route 1 gives only its two ends, in this order, instead of all its
    // stations.
    EXPECT_EQ(spawn, (Ids{1, 5}));
}
