/*
 * Moves crowds of figures between two pools, the platforms and the train. SetPeople draws a set
 * from one pool and puts its figures on random idle points, EnTrainPeople walks the oldest placed
 * set to the doors and hangs the figures there, and DeTrainPeople walks the oldest boarded set to
 * the idle points and parks it. Set names pass through two first-in, first-out lists,
 * people_set_in_place and then people_entrained, while swap alternates the pools. Riders have no
 * live HumanMovement, which is how DeTrainPeople tells them from figures left behind.
 */
#include "game/trains/PeopleManager.h"

#include <algorithm>
#include <numeric>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "game/core/CommonFunctions.h"
#include "game/track/PlatformController.h"
#include "game/trains/HumanMovement.h"
#include "game/trains/SpawnPlayer.h"
#include "game/trains/TrainPoints.h"
#include "game/trains/TrainSpawnning.h"

void PeopleManager::registerTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::registerComponent<PeopleManager>("PeopleManager");
    ComponentRegistry::registerComponent<HumanMovement>("HumanMovement");
    ComponentRegistry::registerComponent<TrainSpawnning>("TrainSpawnning");
    ComponentRegistry::registerComponent<TrainPoints>("TrainPoints");
    ComponentRegistry::registerComponent<SpawnPlayer>("SpawnPlayer");
}

namespace {
[[maybe_unused]] const bool crowdTypesRegistered = (PeopleManager::registerTypes(), true);
}  // namespace

namespace {

using ObjectRefs = std::vector<engine::Ref<engine::Object>>;

const glm::vec3 kParked{-1000.0f, -1000.0f, -1000.0f};

// The figure's walking component, unless it is already on its way out.
HumanMovement* liveMovement(engine::Object* figure) {
    if (!figure) return nullptr;
    // SetPeople destroys a figure's old component and adds a new one in the same pass, so both may
    // be present and the destroyed one has to be skipped.
    for (HumanMovement* m : figure->getComponents<HumanMovement>())
        if (!m->isDestroyed()) return m;
    return nullptr;
}

// Takes a copy of the child list, so figures later hung on a door stay members of their pool.
ObjectRefs childrenOf(engine::Object* o) {
    ObjectRefs out;
    if (!o) return out;
    for (engine::Object* c : o->children()) out.emplace_back(c);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- start and frame

void PeopleManager::start() {
    // Setting 1 gives crowds of exactly 7 and setting 2 gives 10 to 13; another value keeps the
    // maxPeople already set.
    switch (engine::Prefs::getInt("graphics", 0)) {
        case 1:
            maxPeople = 7;
            break;
        case 2:
            maxPeople = 14;
            break;
        default:
            break;
    }
    swap = false;
    isIdlePosEmpty = false;
    people_set_in_place.clear();
    people_entrained.clear();
    Init();
}

void PeopleManager::update() {
    if (!world().developer() || !engine::Input::of(world()).getKeyUp(engine::Key::L)) return;
    for (std::size_t i = 0; i < people_entrained.size(); ++i)
        engine::log::debug("people_entrained" + std::to_string(i) + "\t" + people_entrained[i]);
}

void PeopleManager::Init() {
    totalPeople = drawCrowdSize();
    gatherPools();
}

// From 10 up to maxPeople, the upper bound excluded; a bound at or below 10 is the size itself.
int PeopleManager::drawCrowdSize() const {
    const int low = std::min(crowdFloor, maxPeople);
    const int size = low < maxPeople ? engine::Random::range(low, maxPeople) : maxPeople;
    return std::max(size, 0);
}

void PeopleManager::gatherPools() {
    engine::Object* pool1 = engine::Object::find(pool1Name);
    engine::Object* pool2 = engine::Object::find(pool2Name);
    if (!pool1) engine::log::debug(std::string("PeopleManager: no ") + pool1Name);
    if (!pool2) engine::log::debug(std::string("PeopleManager: no ") + pool2Name);
    peopleSamples1 = childrenOf(pool1);
    peopleSamples2 = childrenOf(pool2);
    peopleSamplesLength = pool1 ? pool1->childCount() : 0;
}

// ---------------------------------------------------------------- placing a set

void PeopleManager::readIdlePositions(engine::Object* pplParent) {
    totalPeople = drawCrowdSize();
    engine::Object* idle = pplParent ? pplParent->child(idlePositionsName) : nullptr;
    if (idle && idle->childCount() > 0) {
        // peopleSamplesLength is the first pool's count, whichever pool is in turn, so the set's
        // own pool is measured again below. With 12 drawn, 20 figures in each pool and 8 idle
        // points, totalPeople becomes 8.
        const int n = std::min(peopleSamplesLength, idle->childCount());
        idlePos.clear();
        for (int i = 0; i < n; ++i) idlePos.emplace_back(idle->childAt(i));
        // Never more figures than the pool the set comes from holds, nor than there are idle points.
        const auto& pool = swap ? peopleSamples2 : peopleSamples1;
        totalPeople = std::min({totalPeople, n, static_cast<int>(pool.size())});
        isIdlePosEmpty = false;
    } else {
        isIdlePosEmpty = true;
        totalPeople = 0;
    }
}

// Cutting a shuffled run of 0 to size - 1 gives picks without repeats as long as Randomize only
// reorders, so no figure is chosen twice and no two share an idle point. A count above size gives
// size entries.
std::vector<int> PeopleManager::shuffledIndices(int size, int count) {
    std::vector<int> all(static_cast<std::size_t>(std::max(size, 0)));
    std::iota(all.begin(), all.end(), 0);
    std::vector<int> shuffled = CommonFunctions::Randomize(all);
    shuffled.resize(std::min(shuffled.size(), static_cast<std::size_t>(std::max(count, 0))));
    return shuffled;
}

void PeopleManager::SetPeople(engine::Object* pplParent) {
    isModuleRunning = true;
    // Runs before the early return, so idlePos, which DeTrainPeople uses for its targets, moves on
    // to a platform with idle points even when no new set is placed there.
    readIdlePositions(pplParent);
    selectedPPL.assign(static_cast<std::size_t>(totalPeople), {});
    const std::string set = swap ? set2Name : set1Name;
    if ((inPlace(set1Name) && inPlace(set2Name)) || inPlace(set)) {
        isModuleRunning = false;
        return;
    }

    const ObjectRefs& pool = swap ? peopleSamples2 : peopleSamples1;
    const std::vector<int> figures = shuffledIndices(static_cast<int>(pool.size()), totalPeople);
    for (std::size_t k = 0; k < figures.size(); ++k)
        selectedPPL[k] = pool[static_cast<std::size_t>(figures[k])];
    setNamed(set) = selectedPPL;
    people_set_in_place.push_back(set);
    // Flipped only after the pool and the set name are taken; from here on the code goes by the
    // name, as swap already points at the next set.
    swap = !swap;

    engine::Object* poolObject = engine::Object::find(set == set1Name ? pool1Name : pool2Name);
    const std::vector<int> points = shuffledIndices(static_cast<int>(idlePos.size()), totalPeople);
    for (std::size_t k = 0; k < selectedPPL.size() && k < points.size(); ++k) {
        engine::Object* figure = selectedPPL[k].get();
        engine::Object* point = idlePos[static_cast<std::size_t>(points[k])].get();
        if (!figure || !point) continue;
        // A figure that rode in the train the last time is taken off its door first.
        if (poolObject && figure->parent() != poolObject) figure->setParent(poolObject);
        if (HumanMovement* old = liveMovement(figure)) {
            // The handles live in the component, so the walks are stopped before it is destroyed;
            // they run on this manager, not on the figure.
            stopRoutine(old->movetowardsdoorRoutine);
            stopRoutine(old->movetowardsdoorRoutineDetrain);
            old->destroy();
        }
        figure->transform.setPosition(point->transform.position());
        figure->transform.setRotation(point->transform.rotation());
        figure->setActive(true);
        figure->addComponent<HumanMovement>()->point.reset(point);
    }
    isModuleRunning = false;
}

// ---------------------------------------------------------------- boarding and alighting

engine::Routine PeopleManager::EnTrainPeople() {
    engine::Ref<PeopleManager> self(this);
    isModuleRunning = true;
    if (entrained(set1Name) && entrained(set2Name)) {
        isModuleRunning = false;
        co_return;
    }
    // Sets board in the order they were placed; when the oldest is still aboard from an earlier
    // stop, nobody boards.
    if (people_set_in_place.empty() || entrained(people_set_in_place.front())) {
        isModuleRunning = false;
        co_return;
    }
    const std::string set = people_set_in_place.front();
    selectedPPL = setNamed(set);
    people_set_in_place.erase(people_set_in_place.begin());
    people_entrained.push_back(set);

    if (!HumanMovement::possibleTargets.empty()) {
        for (const auto& ref : selectedPPL) {
            HumanMovement* m = liveMovement(ref.get());
            if (!m) {
                engine::log::debug("PeopleManager: " + (ref ? ref->name : std::string("a missing figure")) +
                                   " cannot walk: no HumanMovement");
                continue;
            }
            // The integer range leaves out its upper bound, so this draws 1 to 5 and about one
            // figure in five stays behind.
            if (engine::Random::range(1, 6) == 1) {
                m->type = HumanMovement::stayingType;
            } else {
                m->type = HumanMovement::walkingType;
                m->movetowardsdoorRoutine =
                    startRoutine(m->MoveTowardsDoor(true), "HumanMovement.MoveTowardsDoor");
            }
        }
    }

    // A walk gets ten seconds, about 5 units at the speed of 0.5 set in HumanMovement::start; a
    // figure still on its way is hung on its door all the same.
    co_await engine::seconds(10.0f);
    if (!self) co_return;

    if (!HumanMovement::possibleTargets.empty()) {
        for (const auto& ref : selectedPPL) {
            engine::Object* figure = ref.get();
            HumanMovement* m = liveMovement(figure);
            if (!m || m->type != HumanMovement::walkingType) continue;
            m->setAnimation(0, "idle");
            if (engine::Object* door = m->target.get()) {
                figure->setParent(door);
                // Only the offset along the door's z axis is kept; as a child of the door, the
                // figure then travels with the train.
                figure->transform.localPosition = {0.0f, 0.0f, figure->transform.localPosition.z};
            } else {
                engine::log::debug("PeopleManager: " + figure->name + " has no door to board at");
                continue;
            }
            figure->setActive(false);
            stopRoutine(m->movetowardsdoorRoutine);
            // Without a live component the figure counts as a rider, which DeTrainPeople looks
            // for.
            m->destroy();
        }
    }
    isModuleRunning = false;
}

engine::Routine PeopleManager::DeTrainPeople() {
    engine::Ref<PeopleManager> self(this);
    HumanMovement::setIdleTargets(idlePos);
    if (people_entrained.empty()) co_return;
    const std::string set = people_entrained.front();
    // A copy, because the loops below wait between figures and SetPeople may refill the named set
    // meanwhile.
    const ObjectRefs figures = setNamed(set);
    engine::Object* poolObject = engine::Object::find(set == set1Name ? pool1Name : pool2Name);
    for (const auto& ref : figures) {
        engine::Object* figure = ref.get();
        // A live component means the figure stayed on the platform when the set boarded, so it is
        // not brought out of the train.
        if (!figure || liveMovement(figure)) continue;
        if (poolObject) figure->setParent(poolObject);
        figure->setActive(true);
        auto* m = figure->addComponent<HumanMovement>();
        m->type = HumanMovement::walkingType;
        // The figure is its own point, so idleRoutine leaves it where it stands instead of sending
        // it to a platform spot.
        m->point.reset(figure);
    }
    people_entrained.erase(people_entrained.begin());

    co_await engine::seconds(0.2f);
    if (!self) co_return;
    for (const auto& ref : figures) {
        HumanMovement* m = liveMovement(ref.get());
        if (m && m->type == HumanMovement::walkingType)
            m->movetowardsdoorRoutineDetrain =
                startRoutine(m->MoveTowardsDoor(false), "HumanMovement.MoveTowardsDoor");
        // Spaces the walkers out; the wait also follows a skipped entry, so ten entries take two
        // seconds.
        co_await engine::seconds(0.2f);
        if (!self) co_return;
    }

    co_await engine::seconds(10.0f);
    if (!self) co_return;
    // The whole set goes, including figures that stayed behind at boarding and walkers that have
    // not arrived.
    RemovePeople(figures);
}

void PeopleManager::RemovePeople(const std::vector<engine::Ref<engine::Object>>& temp) {
    for (const auto& ref : temp) {
        engine::Object* figure = ref.get();
        if (!figure) continue;
        figure->transform.setPosition(kParked);
        figure->setActive(true);
        if (HumanMovement* m = liveMovement(figure)) {
            stopRoutine(m->movetowardsdoorRoutineDetrain);
            m->destroy();
        }
    }
}

// ---------------------------------------------------------------- set names

bool PeopleManager::inPlace(const std::string& set) const {
    return std::find(people_set_in_place.begin(), people_set_in_place.end(), set) !=
           people_set_in_place.end();
}

bool PeopleManager::entrained(const std::string& set) const {
    return std::find(people_entrained.begin(), people_entrained.end(), set) != people_entrained.end();
}

// Returns the member itself, so SetPeople can assign through it; a name other than set2Name falls
// to peopleSet1.
std::vector<engine::Ref<engine::Object>>& PeopleManager::setNamed(const std::string& set) {
    return set == set2Name ? peopleSet2 : peopleSet1;
}

// ---------------------------------------------------------------- route content

engine::Object* PeopleManager::addIdlePositions(PlatformController& stop) {
    engine::Object& o = stop.object();
    // A second call hands back the layout already there instead of adding another. A null result
    // means the layout resource did not load.
    if (engine::Object* existing = o.child(idlePositionsName)) return existing;
    const bool left = stop.platformPosition == PlatFormPosition::left;
    const char* path = left ? "People/Idle Positions Left" : "People/Idle Positions Right";
    engine::Object* layout = engine::Resources::load(path);
    if (!layout) return nullptr;
    engine::Object* idle = engine::instantiate(*layout, &o);
    idle->name = idlePositionsName;
    idle->setActive(true);
    // The layout is drawn for a train travelling along +z; a stop point faces its track's forward
    // direction, so a backward stop turns it round.
    idle->transform.localPosition = glm::vec3(0.0f);
    idle->transform.localRotation = stop.direction == Direction::backward
                                        ? engine::eulerToQuat({0.0f, 180.0f, 0.0f})
                                        : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return idle;
}

// Counts the stops that end up with idle points, including those that had them before; goods stops
// are passed over.
int PeopleManager::addIdlePositionsBelow(engine::Object& root) {
    int count = 0;
    for (PlatformController* stop : root.getComponentsInChildren<PlatformController>(true)) {
        if (stop->platformType == PlatformType::goods) continue;
        if (addIdlePositions(*stop)) ++count;
    }
    return count;
}
