/*
 * Builds trains at a platform stop, registers the train components with their built-in templates,
 * and turns a finished train end for end. A build is a routine over two frames: the first copies
 * the vehicles and lays one point before the first and one behind each, noting their positions,
 * and the next places the points on the track and links them into a chain. The lists coachlength,
 * num_car, total_car and train_points carry the build and are emptied at its start, so one builder
 * can serve only one build at a time. The Build record takes the rest across the frame.
 */
#include "game/trains/TrainManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/track/PlatformController.h"
#include "game/track/SoundObjectData.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/CabComponent.h"
#include "game/trains/CabControl.h"
#include "game/trains/CabController.h"
#include "game/trains/CabObject.h"
#include "game/trains/CameraShakeValue.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/DoorControl.h"
#include "game/trains/DoorData.h"
#include "game/trains/ExteriorData.h"
#include "game/trains/ExteriorSwitch.h"
#include "game/trains/InteriorData.h"
#include "game/trains/PantographData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/RecordingPlanner.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrafficHook.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainManagerPosition.h"
#include "game/trains/TrainSoundClips.h"
#include "game/trains/TrainSoundManager.h"
#include "game/trains/WheelData.h"
#include "game/trains/WheelType.h"
#include "game/trains/WiperAnimData.h"

// Static, so it outlives any single builder; reset() clears it, and endFirstStep sets it from the
// last slot of num_car.
engine::Ref<engine::Object> TrainManager::last_compart;

namespace {

// A component of the object that is not already marked for destruction.
template <class T>
T* live(const engine::Object& o) {
    for (T* c : o.getComponents<T>())
        if (!c->isDestroyed()) return c;
    return nullptr;
}

// Goes through live(), so a component already marked is skipped and a repeated call does no harm
// when none is left.
template <class T>
void destroyComponent(engine::Object& o) {
    if (T* c = live<T>(o)) c->destroy();
}

void destroyChild(engine::Object& o, const char* name) {
    if (engine::Object* c = o.child(name)) c->destroy();
}

// Templates handed over by the callers are scene copies; a cached resource template is left alone.
void destroyHandedOver(engine::Object* o) {
    if (o && !o->isTemplate()) o->destroy();
}

// Registers the types first, so that the built-in templates exist whatever the order in which the
// program's static objects were set up. A path that still yields nothing throws, so callers may
// dereference the result.
engine::Object* pointTemplate(const char* path) {
    TrainManager::registerTypes();
    engine::Object* t = engine::Resources::load(path);
    if (!t) throw engine::NullReference(std::string("no built-in resource ") + path);
    return t;
}

// A vehicle without a length record counts as 0, which puts its rear point on the same spot as its
// front point.
float lengthOf(const engine::Object& vehicle) {
    const TrainLength* l = vehicle.getComponent<TrainLength>();
    return l ? l->length : 0.0f;
}

// A train built while Game::player is already set is treated as computer driven and loses its cab
// and interior parts; one built before that keeps them.
bool computerDriven() {
    return static_cast<bool>(Game::player);
}

const GameData* scenario() {
    return Game::gameData.get();
}

// A sound source of a built-in sound template on its own child, placed in 3D.
engine::AudioSource* soundSource(engine::World& world, engine::Object* parent, const char* name,
                                 const char* clip, bool loop, float volume) {
    engine::Object* o = world.createObject(name, parent);
    auto* source = o->addComponent<engine::AudioSource>();
    source->clipName = clip;
    source->loop = loop;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->minDistance = 5.0f;
    source->maxDistance = 300.0f;
    return source;
}

// The template carries the spline controller alone. The train or coach component and the track
// item are added by wirePoints, once the point has its position.
engine::Object* makePointTemplate(engine::World& world, const char* name) {
    engine::Object* o = world.createTemplate(name);
    o->addComponent<engine::SplineController>();
    return o;
}

}  // namespace

// ---------------------------------------------------------------- registration

void TrainManager::registerTypes() {
    using engine::ComponentRegistry;
    // This function runs repeatedly, from the static initialiser below and again from each
    // pointTemplate call. The hasBuiltin tests keep a template that is already registered from
    // being registered anew.
    ComponentRegistry::registerComponent<TrainManager>("TrainManager");
    ComponentRegistry::registerComponent<TrainController>("TrainController");
    ComponentRegistry::registerComponent<CompartmentController>("CompartmentController");
    ComponentRegistry::registerComponent<TrainData>("TrainData");
    ComponentRegistry::registerComponent<CompartmentData>("CompartmentData");
    ComponentRegistry::registerComponent<TrainLength>("TrainLength");
    ComponentRegistry::registerComponent<TrainConfigurationData>("TrainConfigurationData");
    ComponentRegistry::registerComponent<TrainManagerPosition>("TrainManagerPosition");
    ComponentRegistry::registerComponent<PhysicalPosition>("PhysicalPosition");
    ComponentRegistry::registerComponent<WheelData>("WheelData");
    ComponentRegistry::registerComponent<WheelType>("WheelType");
    ComponentRegistry::registerComponent<InteriorData>("InteriorData");
    ComponentRegistry::registerComponent<ExteriorData>("ExteriorData");
    ComponentRegistry::registerComponent<ExteriorSwitch>("ExteriorSwitch");
    ComponentRegistry::registerComponent<DoorData>("DoorData");
    ComponentRegistry::registerComponent<DoorType>("DoorType");
    ComponentRegistry::registerComponent<DoorControl>("DoorControl");
    ComponentRegistry::registerComponent<SoundData>("SoundData");
    ComponentRegistry::registerComponent<TrainSoundManager>("TrainSoundManager");
    ComponentRegistry::registerComponent<CompartmentSoundManager>("CompartmentSoundManager");
    ComponentRegistry::registerComponent<CabController>("CabController");
    ComponentRegistry::registerComponent<CabObject>("CabObject");
    ComponentRegistry::registerComponent<CabComponent>("CabComponent");
    ComponentRegistry::registerComponent<CabControl>("CabControl");
    ComponentRegistry::registerComponent<CameraShakeValue>("CameraShakeValue");
    ComponentRegistry::registerComponent<PantoAnim>("PantoAnim");
    ComponentRegistry::registerComponent<PantographData>("PantographData");
    ComponentRegistry::registerComponent<WiperAnim>("WiperAnim");
    ComponentRegistry::registerComponent<WiperAnimData>("WiperAnimData");
    ComponentRegistry::registerComponent<AITrainManager>("AITrainManager");
    ComponentRegistry::registerComponent<RecordingPlanner>("RecordingPlanner");
    TrafficHook::proximity = [](TrackManager& registry) { return registry.checkProximity(); };

    using engine::Resources;
    if (!Resources::hasBuiltin(kEnginePoint))
        Resources::registerBuiltin(kEnginePoint,
                                   [](engine::World& w) { return makePointTemplate(w, "EnginePoint"); });
    if (!Resources::hasBuiltin(kCompartmentPoint))
        Resources::registerBuiltin(kCompartmentPoint,
                                   [](engine::World& w) { return makePointTemplate(w, "CompartmentPoint"); });
    ComponentRegistry::registerComponent<EngineSoundInfo>("EngineSoundInfo");
    ComponentRegistry::registerComponent<SoundObjectData>("SoundObjectData");
    TrainSoundClips::registerClips();
    if (!Resources::hasBuiltin(kCompartmentSoundManager))
        Resources::registerBuiltin(kCompartmentSoundManager, [](engine::World& w) {
            engine::Object* o = w.createTemplate("CompartmentSoundManager");
            auto* sound = o->addComponent<CompartmentSoundManager>();
            // One looping source per rolling clip, all at volume 0: they stay silent until
            // something raises their volume.
            for (const char* clip : TrainSoundClips::kRolling)
                sound->TrackSounds.emplace_back(soundSource(w, o, clip, clip, true, 0.0f));
            return o;
        });
    if (!Resources::hasBuiltin(TrainSoundManager::templatePath))
        Resources::registerBuiltin(TrainSoundManager::templatePath, [](engine::World& w) {
            engine::Object* o = w.createTemplate("trainsoundmanager");
            auto* sound = o->addComponent<TrainSoundManager>();
            sound->brake_sound.reset(soundSource(w, o, "BrakeSound", TrainSoundClips::kBrake, true, 0.0f));
            sound->track_changed_sound.reset(
                soundSource(w, o, "TrackChangedSound", TrainSoundClips::kConnecting, true, 0.0f));
            for (std::size_t i = 0; i < 3; ++i) {
                engine::AudioSource* clatter = soundSource(w, o, ("Clatter" + std::to_string(i)).c_str(),
                                                           TrainSoundClips::kClatter[i], false, 0.0f);
                // A clip that does not loop would otherwise run out unheard at volume 0 as soon as
                // the copy appears.
                clatter->playOnAwake = false;
                sound->track_change_pass_sound[i].reset(clatter);
            }
            return o;
        });
    if (!Resources::hasBuiltin(TrainSoundManager::engineSoundPath))
        Resources::registerBuiltin(TrainSoundManager::engineSoundPath, [](engine::World& w) {
            engine::Object* o = w.createTemplate(TrainSoundManager::engineSoundPath);
            auto* info = o->addComponent<EngineSoundInfo>();
            info->engineClip.reset(soundSource(w, o, "Engine", TrainSoundClips::kEngine, true, 0.2f));
            engine::AudioSource* horn = soundSource(w, o, "Horn", TrainSoundClips::kHorn, true, 0.4f);
            // The horn loops at an audible volume, so starting with the object would make a new
            // train sound it without end.
            horn->playOnAwake = false;
            info->hornClip.reset(horn);
            return o;
        });
}

namespace {
// Registers the types while the program starts; the value itself is not needed.
[[maybe_unused]] const bool trainTypesRegistered = (TrainManager::registerTypes(), true);
}

void TrainManager::reset() {
    last_compart.reset();
}

// ---------------------------------------------------------------- coach mix

std::vector<int> TrainManager::CoachMix(int N, const std::vector<int>& percentage) {
    // Shares are rounded down, raised to at least one coach, and the largest share takes the
    // difference to N. For N = 10 and {1, 60, 40} one coach is fixed and nine are shared: 1, 5 and
    // 3 make 9, so the second type gets one more and the result is {1, 6, 3}. With at least one
    // type and N not negative the counts add up to N.
    const int m = static_cast<int>(percentage.size());
    std::vector<int> count(static_cast<std::size_t>(m), 0);
    if (m == 0) return count;
    int ones = 0;
    int largest = 0;
    int best = 0;
    for (int j = 0; j < m; ++j) {
        if (percentage[j] == 1) ++ones;
        // The strict comparison lets the first of several equal shares win; with no positive share
        // at all, type 0 takes the difference.
        if (percentage[j] > best) {
            best = percentage[j];
            largest = j;
        }
    }
    int sum = 0;
    for (int j = 0; j < m; ++j) {
        // Integer division rounds down: 40 per cent of 9 coaches gives 3. The fixed single coaches
        // are taken out of N before the shares apply.
        int c = percentage[j] == 1 ? 1 : percentage[j] * (N - ones) / 100;
        if (c == 0) c = 1;
        count[j] = c;
        sum += c;
    }
    // Also covers shares that do not add up to 100: N = 10 with {50, 30} counts 5 and 3, and the
    // first type rises to 7.
    count[largest] += N - sum;
    // Types counted with their minimum of one can add up to more than N when the largest share is
    // too small to absorb the surplus: the coaches are laid in type order up to N.
    int left = std::max(N, 0);
    // With N = 1 and {1, 1, 1} the difference makes the first count -1. Clamping turns it into 0,
    // the second type takes the one coach left and the third gets none: {0, 1, 0}.
    for (int j = 0; j < m; ++j) {
        count[j] = std::clamp(count[j], 0, left);
        left -= count[j];
    }
    return count;
}

// ---------------------------------------------------------------- building

// What both kinds of build lay first: the track and direction at the stop, and the locomotive point
// with its position list and train data.
struct TrainManager::Build {
    // References rather than pointers, because they are held across the frame between the two
    // steps and the objects may be destroyed meanwhile; finishBuild tests them.
    engine::Ref<engine::Object> point;            // the locomotive point
    engine::Ref<TrainManagerPosition> positions;  // on the locomotive point
    engine::Ref<TrainData> data;
    engine::Spline* track = nullptr;  // read by the first step only
    Direction direction = Direction::forward;
    // The sign of travel along the track: 1 forward, -1 backward. Lengths are multiplied by it, so
    // one formula lays trains both ways.
    float ordering = 1.0f;
    float position0 = 0.0f;
};

namespace {

// The point gets its track here but no position yet; that follows in wirePoints. The number c in
// its name is also its index in train_points.
engine::Object* makeCoachPoint(engine::Object* train_parents, engine::Spline* track, int c) {
    engine::Object* p = engine::instantiate(*pointTemplate(TrainManager::kCompartmentPoint), train_parents);
    p->name = "compartment" + std::to_string(c);
    if (auto* controller = p->getComponent<engine::SplineController>()) controller->setSpline(track);
    return p;
}

engine::Object* copyVehicle(engine::Object& vehicleTemplate, engine::Object* train_parents) {
    engine::Object* v = engine::instantiate(vehicleTemplate, train_parents);
    // Holds the two points the vehicle hangs between; setReference fills them in once both exist.
    v->addComponent<PhysicalPosition>();
    return v;
}

void setReference(engine::Object& vehicle, engine::Object* front, engine::Object* rear) {
    if (auto* body = vehicle.getComponent<PhysicalPosition>()) {
        body->reference[0].reset(front);
        body->reference[1].reset(rear);
    }
}

}  // namespace

// Needs both a spline controller and a platform on the stop point, and leaves the record untouched
// on failure.
bool TrainManager::readPlace(TrackItem* tempstation, Build& b) {
    auto* controller = tempstation ? tempstation->getComponent<engine::SplineController>() : nullptr;
    auto* platform = tempstation ? tempstation->getComponent<PlatformController>() : nullptr;
    if (!controller || !platform) {
        engine::log::error("train builder: the start point is no platform stop point");
        return false;
    }
    b.track = controller->spline();
    b.direction = platform->direction;
    b.ordering = b.direction == Direction::forward ? 1.0f : -1.0f;
    // The front point stands 2 units beyond the stop in the direction of travel: a stop at 100
    // gives 102 forward and 98 backward.
    b.position0 = controller->position() + 2.0f * b.ordering;
    return true;
}

engine::Object* TrainManager::layEnginePoint(Build& b, engine::Object& vehicle, engine::Object* train_parents,
                                             engine::Object* engine_power) {
    engine::Object* p = engine::instantiate(*pointTemplate(kEnginePoint), train_parents);
    b.point.reset(p);
    auto* pos = p->addComponent<TrainManagerPosition>();
    // Neighbouring vehicles share a point, so n vehicles need n + 1 positions. The vehicle list
    // must therefore be complete before this call.
    pos->position.assign(coachlength.size() + 1, 0.0f);
    b.positions.reset(pos);
    auto* d = p->addComponent<TrainData>();
    d->TrainPattern.emplace_back(vehicle.getComponent<CompartmentData>());
    b.data.reset(d);
    if (auto* controller = p->getComponent<engine::SplineController>()) controller->setSpline(b.track);
    if (engine_power) {
        engine_power->setParent(p, false);
        engine_power->transform.localPosition = glm::vec3(0.0f);
    }
    p->addComponent<CameraShakeValue>();
    pos->position[0] = b.position0;
    // The rear point lies one length behind the front: with a length of 20, 102 becomes 82
    // forward, and 98 becomes 118 backward.
    pos->position[1] = b.position0 - lengthOf(vehicle) * b.ordering;
    return p;
}

// A sound manager the vehicle already carries is kept and only a missing one is copied in. The
// vehicle's SoundData is then pointed at it, created first where needed.
void TrainManager::fitTrainSound(engine::Object& vehicle, engine::Object* enginePower) {
    engine::Object* sound = vehicle.child("trainsoundmanager");
    if (!sound || !sound->getComponent<TrainSoundManager>()) {
        sound = engine::instantiate(*pointTemplate(TrainSoundManager::templatePath), &vehicle);
        sound->name = "trainsoundmanager";
        sound->transform.localPosition = glm::vec3(0.0f);
    }
    SoundData* holder = vehicle.getComponent<SoundData>();
    if (!holder) holder = vehicle.addComponent<SoundData>();
    holder->TrainSound.reset(sound->getComponent<TrainSoundManager>());
    engine::Object* home = enginePower ? enginePower : sound;
    // The engine sound goes under the power object when there is one, otherwise under the sound
    // manager. Both places are searched first, so that a vehicle bringing its own does not get a
    // second one.
    if (!home->child(TrainSoundManager::engineSoundPath) && !sound->child(TrainSoundManager::engineSoundPath))
        engine::instantiate(*pointTemplate(TrainSoundManager::engineSoundPath), home)->name =
            TrainSoundManager::engineSoundPath;
}

// The same rule as for the locomotive: keep a sound manager that is there, copy in a missing one,
// and link it through SoundData. A second locomotive is fitted here too, as it runs as a coach.
void TrainManager::fitCoachSound(engine::Object& vehicle) {
    engine::Object* sound = vehicle.child("CompartmentSoundManager");
    if (!sound || !sound->getComponent<CompartmentSoundManager>()) {
        sound = engine::instantiate(*pointTemplate(kCompartmentSoundManager), &vehicle);
        sound->name = "CompartmentSoundManager";
        sound->transform.localPosition = glm::vec3(0.0f);
    }
    SoundData* holder = vehicle.getComponent<SoundData>();
    if (!holder) holder = vehicle.addComponent<SoundData>();
    holder->CompartmentSound.reset(sound->getComponent<CompartmentSoundManager>());
}

// Expects at least one slot in num_car. The templates can go now because the vehicles are copies;
// the coach set is not among them, as its configuration is still read in the next frame.
void TrainManager::endFirstStep(engine::Object* engine_model, engine::Object* payload) {
    last_compart = num_car.back();
    destroyHandedOver(engine_model);
    destroyHandedOver(payload);
}

// The point may have gone during the wait, in which case nothing is wired and the caller stops.
// The event follows the wiring, so its subscribers receive a point whose chain is linked.
bool TrainManager::finishBuild(const Build& b, const TrainConfigurationData* config) {
    if (!b.point || !b.positions) return false;
    std::vector<float> laid = b.positions->position;
    wirePoints(train_points, laid, b.direction, config);
    if (EnginePointReturnEvent.hasSubscribers()) EnginePointReturnEvent.raise(b.point.get());
    return true;
}

std::size_t TrainManager::resetSlots(int N, const GameData* game) {
    // One slot per coach, one for the locomotive and one more when the scenario asks for two: N =
    // 10 gives 11 or 12. The result is never below 1, which endFirstStep relies on.
    const std::size_t slots = static_cast<std::size_t>(N + 1 + (game && game->is_DoubleEngine ? 1 : 0));
    num_car.assign(slots, {});
    total_car.assign(slots, {});
    coachlength.clear();
    train_points.clear();
    return slots;
}

void TrainManager::listCoaches(engine::Object& Coach_model, const TrainConfigurationData* config, int N) {
    std::vector<int> pct = config ? config->percentage : std::vector<int>{};
    const int m = Coach_model.childCount();
    if (static_cast<int>(pct.size()) < m)
        engine::log::warning("train builder: coach set " + Coach_model.name + " has " + std::to_string(m) +
                             " coach types but " + std::to_string(pct.size()) + " shares");
    // Surplus shares are dropped, and a coach type without a share gets no coaches: three types
    // with {70, 30} use only the first two.
    pct.resize(static_cast<std::size_t>(std::min<int>(m, static_cast<int>(pct.size()))));
    // The list names the same template once per coach wanted, in type order; the copies are made
    // later, in placeVehicles.
    std::vector<int> counts = CoachMix(N, pct);
    for (std::size_t j = 0; j < counts.size(); ++j)
        for (int c = 0; c < counts[j]; ++c)
            coachlength.emplace_back(Coach_model.childAt(static_cast<int>(j)));
}

void TrainManager::addLocomotives(engine::Object* engine_model, bool isDoubleEngine, std::size_t slots) {
    // Both locomotives come from the same template, and they must be entries 0 and 1, because
    // placeVehicles recognises them by index.
    coachlength.insert(coachlength.begin(), engine::Ref<engine::Object>(engine_model));
    if (isDoubleEngine)
        coachlength.insert(coachlength.begin() + 1, engine::Ref<engine::Object>(engine_model));
    // The list is cut from the back, so coaches go before locomotives. Without this, num_car and
    // total_car would be indexed past their end when a second locomotive is asked for but the
    // scenario gave it no slot.
    if (coachlength.size() > slots) {
        engine::log::warning("train builder: " + std::to_string(coachlength.size()) + " vehicles for " +
                             std::to_string(slots) + " slots; the last ones are left out");
        coachlength.resize(slots);
    }
}

void TrainManager::placeLeadingVehicle(Build& b, engine::Object& vehicle, engine::Object* train_parents,
                                       engine::Object* engine_power, bool ai, bool night) {
    if (ai) {
        trimLocomotive(vehicle, true, night);
    } else if (night) {
        lightHeadlights(vehicle);  // the player's cab switches them off again
    }
    // The engine point comes first because it creates the position list and the train data that
    // later vehicles add to.
    engine::Object* p = layEnginePoint(b, vehicle, train_parents, engine_power);
    fitTrainSound(vehicle, engine_power);
    engine::Object* rear = makeCoachPoint(train_parents, b.track, 1);
    total_car[0].reset(rear);
    setReference(vehicle, p, rear);
    // Points are appended from front to rear, the same order as the position list; wirePoints
    // pairs the two by index.
    train_points.emplace_back(p);
    train_points.emplace_back(rear);
}

// The second locomotive is pulled like a coach: its driving parts and train sound are removed in
// every case, not just for a computer-driven train. Its front point is the rear point of the
// first.
void TrainManager::placeSecondEngine(Build& b, engine::Object& vehicle, engine::Object* train_parents,
                                     bool ai) {
    if (ai) trimLocomotive(vehicle, true, false);
    for (const char* name : {"DrivingController", "CabController", "trainsoundmanager", "driverAngles"})
        destroyChild(vehicle, name);
    fitCoachSound(vehicle);
    b.data->TrainPattern.emplace_back(vehicle.getComponent<CompartmentData>());
    engine::Object* rear = makeCoachPoint(train_parents, b.track, 2);
    total_car[1].reset(rear);
    b.positions->position[2] = b.positions->position[1] - lengthOf(vehicle) * b.ordering;
    setReference(vehicle, total_car[0].get(), rear);
    train_points.emplace_back(rear);
}

void TrainManager::placeCoach(Build& b, engine::Object& vehicle, std::size_t k, engine::Object* train_parents,
                              bool ai) {
    if (ai) trimCoach(vehicle);
    fitCoachSound(vehicle);
    b.data->TrainPattern.emplace_back(vehicle.getComponent<CompartmentData>());
    engine::Object* rear = makeCoachPoint(train_parents, b.track, static_cast<int>(k) + 1);
    total_car[k].reset(rear);
    // Vehicle k spans positions k and k + 1. Behind a locomotive at 102 with length 20, coaches of
    // length 24 have their rear points at 58 and 34 when facing forward.
    b.positions->position[k + 1] = b.positions->position[k] - lengthOf(vehicle) * b.ordering;
    // total_car[k - 1] is the rear point of the vehicle in front, so k must be at least 1 and the
    // vehicles must be placed in order.
    setReference(vehicle, total_car[k - 1].get(), rear);
    train_points.emplace_back(rear);
}

void TrainManager::placeVehicles(Build& b, engine::Object* train_parents, engine::Object* engine_power,
                                 engine::Object* payload, bool isDoubleEngine, bool night) {
    const bool ai = computerDriven();
    for (std::size_t k = 0; k < coachlength.size(); ++k) {
        engine::Object* vehicle = copyVehicle(*coachlength[k], train_parents);
        num_car[k].reset(vehicle);
        // The load is copied in per vehicle, which is why the payload template has to survive
        // until the whole loop is done.
        PayLoadData(payload, vehicle);
        if (k == 0)
            placeLeadingVehicle(b, *vehicle, train_parents, engine_power, ai, night);
        else if (k == 1 && isDoubleEngine)
            placeSecondEngine(b, *vehicle, train_parents, ai);
        else
            placeCoach(b, *vehicle, k, train_parents, ai);
        // Comes after the trimming and in formation order, since it decides by the coach types met
        // so far in this train.
        interiorRule(*vehicle);
    }
}

engine::Routine TrainManager::varnelTrainGeneratingOnepoint(
    TrackItem* tempstation, int no_of_compartments, engine::Object* train_parents,
    engine::Object* engine_model, engine::Object* Coach_model, engine::Object* engine_power,
    engine::Object* PayLoad, bool isDoubleEngine, bool IsEngineOnly) {
    // Held as references because the routine pauses for a frame and either object could be
    // destroyed before it goes on.
    engine::Ref<engine::Object> coachSet(Coach_model);
    engine::Ref<engine::Object> payload(PayLoad);
    const GameData* game = scenario();

    // The first frame: the vehicle list, their copies and their points.
    const int N = std::max(no_of_compartments, 0);
    const std::size_t slots = resetSlots(N, game);
    Build b;
    // The lists are already cleared at this point, so a build that stops here leaves the slots
    // empty.
    if (!engine_model || !readPlace(tempstation, b)) co_return;
    const TrainConfigurationData* config =
        Coach_model ? Coach_model->getComponent<TrainConfigurationData>() : nullptr;
    if (!IsEngineOnly && Coach_model) listCoaches(*Coach_model, config, N);
    addLocomotives(engine_model, isDoubleEngine, slots);
    coachTypes.clear();
    // Exclusive bounds: a timer of 5.9 or 20.1 counts as night, 6.0 and 20.0 as day. Without
    // scenario data it is day.
    const bool night = game && (game->timer < 6.0f || game->timer > 20.0f);
    placeVehicles(b, train_parents, engine_power, payload.get(), isDoubleEngine, night);
    endFirstStep(engine_model, payload.get());
    co_await engine::nextFrame();

    // The next frame: the points are laid out and linked.
    if (!finishBuild(b, coachSet ? coachSet->getComponent<TrainConfigurationData>() : nullptr)) co_return;
    // The coach set lives one frame longer than the other templates, because finishBuild has just
    // read the kind of train from it.
    destroyHandedOver(coachSet.get());
}

// Builds a set whose vehicles are the children of engine_model, in child order, so no coach mix is
// needed. The rear points are kept in a local list instead of total_car.
engine::Routine TrainManager::varnelTrainGeneratingOnpoint(TrackItem* tempstation, int no_of_compartments,
                                                           engine::Object* train_parents,
                                                           engine::Object* engine_model,
                                                           engine::Object* engine_power,
                                                           engine::Object* PayLoad) {
    engine::Ref<engine::Object> payload(PayLoad);
    int N = std::max(no_of_compartments, 0);
    if (!engine_model) co_return;
    // Asking for more vehicles than the set has is reported and cut down, so that childAt stays
    // within the children.
    if (N > engine_model->childCount()) {
        engine::log::warning("train builder: set " + engine_model->name + " has " +
                             std::to_string(engine_model->childCount()) + " vehicles, " + std::to_string(N) +
                             " asked for");
        N = engine_model->childCount();
    }
    num_car.assign(static_cast<std::size_t>(N), {});
    std::vector<engine::Ref<engine::Object>> points(static_cast<std::size_t>(N));
    coachlength.clear();
    train_points.clear();

    Build b;
    // An empty build has to stop here, as endFirstStep reads the last entry of num_car.
    if (N == 0 || !readPlace(tempstation, b)) co_return;

    for (int i = 0; i < N; ++i) coachlength.emplace_back(engine_model->childAt(i));
    if (!engine_model->getComponent<TrainConfigurationData>())
        engine::log::error("train builder: set " + engine_model->name + " carries no TrainConfigurationData");
    coachTypes.clear();
    const bool ai = computerDriven();

    // The first vehicle's copy is remembered because trimming the later ones also changes it.
    engine::Ref<engine::Object> leading;
    for (std::size_t k = 0; k < coachlength.size(); ++k) {
        const int c = static_cast<int>(k) + 1;
        engine::Object* vehicle = copyVehicle(*coachlength[k], train_parents);
        num_car[k].reset(vehicle);
        PayLoadData(payload.get(), vehicle);
        engine::Object* rear = makeCoachPoint(train_parents, b.track, c);
        points[k].reset(rear);
        if (k == 0) {
            leading.reset(vehicle);
            if (ai) trimLocomotive(*vehicle, false, false);
            engine::Object* p = layEnginePoint(b, *vehicle, train_parents, engine_power);
            fitTrainSound(*vehicle, engine_power);
            setReference(*vehicle, p, rear);
            // The front point goes in before the shared append below adds the rear one, which
            // keeps the list in front-to-rear order.
            train_points.emplace_back(p);
        } else {
            if (ai && leading) trimIntegralVehicle(*vehicle, *leading);
            fitCoachSound(*vehicle);
            b.data->TrainPattern.emplace_back(vehicle->getComponent<CompartmentData>());
            b.positions->position[k + 1] = b.positions->position[k] - lengthOf(*vehicle) * b.ordering;
            setReference(*vehicle, points[k - 1].get(), rear);
        }
        train_points.emplace_back(rear);
        interiorRule(*vehicle);
    }

    endFirstStep(engine_model, payload.get());
    co_await engine::nextFrame();

    (void)finishBuild(b, nullptr);
}

// Turns the bare points into a train: point 0 becomes the locomotive point, the others coach
// points, each with a track item, and slot 1 of connected_items links a point to the one behind
// it. The links have to exist when the train's start routine runs, as that hands the train to the
// first coach point through them.
void TrainManager::wirePoints(const std::vector<engine::Ref<engine::Object>>& points,
                              const std::vector<float>& positions, Direction direction,
                              const TrainConfigurationData* config) {
    // Needs at least a front and a rear point and a position for every point; otherwise nothing is
    // changed.
    if (points.size() < 2 || positions.size() < points.size()) return;
    auto place = [&](engine::Object& p, float at) {
        if (auto* controller = p.getComponent<engine::SplineController>()) {
            controller->setPosition(at);
            controller->place();
        }
    };
    engine::Object& p0 = *points[0];
    place(p0, positions[0]);
    auto* train = p0.addComponent<TrainController>();
    if (config) train->trainType = config->typeTrain;
    auto* trainItem = p0.addComponent<TrackItem>();

    engine::Object& p1 = *points[1];
    place(p1, positions[1]);
    auto* coach = p1.addComponent<CompartmentController>();
    auto* coachItem = p1.addComponent<TrackItem>();

    train->SetDirection(direction, false);
    trainItem->trackItemType = TrackItemType::Train;
    coach->SetDirection(direction, false);
    coachItem->trackItemType = TrackItemType::Compartment;
    train->connected_items[1].reset(coachItem);

    // Links point i to point i + 1. The last one keeps an empty slot 1, and that is how the walks
    // along the chain recognise the end of the train.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        engine::Object& next = *points[i + 1];
        place(next, positions[i + 1]);
        auto* nextCoach = next.addComponent<CompartmentController>();
        auto* nextItem = next.addComponent<TrackItem>();
        nextCoach->SetDirection(direction, false);
        nextItem->trackItemType = TrackItemType::Compartment;
        points[i]->getComponent<CompartmentController>()->connected_items[1].reset(nextItem);
    }
}

// ---------------------------------------------------------------- trimming and interiors

void TrainManager::trimLocomotive(engine::Object& vehicle, bool mixable, bool headlights) {
    engine::Object* first = vehicle.childCount() > 0 ? vehicle.childAt(0) : nullptr;
    for (const char* name : {"cabin", "interior"}) {
        if (engine::Object* part = first ? first->child(name) : nullptr) {
            part->destroy();
        } else {
            engine::log::warning("train builder: locomotive " + vehicle.name + " has no \"" + name +
                                 "\" under its first child; nothing to remove");
        }
    }
    // The exterior data goes only together with a switch that is still live, so a vehicle without
    // the switch keeps its data.
    if (mixable) {
        if (ExteriorSwitch* exteriorSwitch = live<ExteriorSwitch>(vehicle)) {
            exteriorSwitch->destroy();
            destroyComponent<ExteriorData>(vehicle);
        }
    }
    for (const char* name : {"exteriorAngles", "driverAngles", "DrivingController"})
        destroyChild(vehicle, name);
    // Must come before the cab controller is destroyed: the lamps are found through it and moved
    // out from under it.
    if (headlights) lightHeadlights(vehicle);
    destroyChild(vehicle, "CabController");
}

// Switches on the headlight lamps listed by the cab and makes them children of the vehicle itself,
// so that they stay when the cab is removed. Does nothing without a cab controller.
void TrainManager::lightHeadlights(engine::Object& vehicle) {
    engine::Object* cab = vehicle.child("CabController");
    CabController* controller = cab ? cab->getComponent<CabController>() : nullptr;
    if (!controller) return;
    for (const auto& item : controller->cabObjects) {
        CabObject* cabObject = item.get();
        if (!cabObject || cabObject->_itemCategory != CabItemCategory::headLight) continue;
        if (CabComponent* lamp = cabObject->cabComponent.get()) {
            lamp->object().setActive(true);
            lamp->object().setParent(&vehicle, true);
        }
    }
}

void TrainManager::trimCoach(engine::Object& vehicle) {
    destroyComponent<ExteriorData>(vehicle);
    for (const char* name : {"interior", "exteriorAngles", "driverAngles"}) destroyChild(vehicle, name);
    destroyComponent<WheelData>(vehicle);
}

void TrainManager::trimIntegralVehicle(engine::Object& vehicle, engine::Object& leading) {
    // Depends on the calls before it: once the leading vehicle's switch is marked for destruction,
    // live() no longer finds it and the following vehicles lose their own exterior data instead.
    if (ExteriorSwitch* exteriorSwitch = live<ExteriorSwitch>(leading)) {
        exteriorSwitch->destroy();
        destroyComponent<ExteriorData>(leading);
    } else {
        destroyComponent<ExteriorData>(vehicle);
    }
    for (const char* name : {"interior", "exteriorAngles", "driverAngles"}) destroyChild(vehicle, name);
    destroyComponent<WheelData>(vehicle);
}

// Keeps one interior per coach type in a train. coachTypes lists the types that have had theirs,
// so it must be cleared before a build. In a train of Engine, Passenger, Passenger the second
// passenger coach loses its interior, provided the first one had a usable one.
void TrainManager::interiorRule(engine::Object& vehicle) {
    const TrainLength* length = vehicle.getComponent<TrainLength>();
    if (!length) return;
    const CoachModel t = length->CoachType;
    // The first vehicle is recorded whatever it carries, and its interior is left alone.
    if (coachTypes.empty()) {
        coachTypes.push_back(t);
        return;
    }
    InteriorData* interior = vehicle.getComponent<InteriorData>();
    if (std::find(coachTypes.begin(), coachTypes.end(), t) != coachTypes.end()) {
        // A locomotive can also have an interior under its first child, besides the one named by
        // its InteriorData.
        if (t == CoachModel::Engine || t == CoachModel::EngineReverse) {
            engine::Object* first = vehicle.childCount() > 0 ? vehicle.childAt(0) : nullptr;
            if (engine::Object* inner = first ? first->child("interior") : nullptr) inner->destroy();
        }
        if (interior && interior->interior) interior->interior->destroy();
        return;
    }
    if (t == CoachModel::Engine) {
        coachTypes.push_back(t);
        return;
    }
    // A vehicle without an interior is not recorded, so a later one of the same type can still
    // keep its own.
    if (!interior || !interior->interior) return;
    // An interior without passengerAngles is removed, and the type stays unrecorded for the same
    // reason.
    if (!interior->interior->child("passengerAngles")) {
        interior->interior->destroy();
        return;
    }
    coachTypes.push_back(t);
}

// Puts a fresh copy of the load on the vehicle's LoadPoint, upright and centred; vehicles without
// such a child, such as ordinary coaches, are passed over.
void TrainManager::PayLoadData(engine::Object* PayLoad, engine::Object* vehicle) {
    if (!PayLoad || !vehicle) return;
    engine::Object* loadPoint = vehicle->child("LoadPoint");
    if (!loadPoint) return;
    engine::Object* load = engine::instantiate(*PayLoad, loadPoint);
    load->transform.localPosition = glm::vec3(0.0f);
    load->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---------------------------------------------------------------- turning

namespace {
// The spline controller has the up-to-date position; track_position serves only for an item
// without one.
float pointPosition(const TrackItem& item) {
    const auto* controller = item.getComponent<engine::SplineController>();
    return controller ? controller->position() : item.track_position;
}

void moveItem(TrackItem& item, float at) {
    if (auto* controller = item.getComponent<engine::SplineController>()) {
        controller->setPosition(at);
        controller->place();
    }
    // Written before the item is taken out of the registry and added again, so that it is entered
    // at its new position.
    item.track_position = at;
    if (TrackManager* manager = TrackChangeTechController::trackManager.get()) {
        manager->removeTrackItem(&item, nullptr);
        manager->AddTrackItem(&item);
    }
}
}  // namespace

// Walks from the locomotive to the last point, collecting the coach items in position and the gaps
// in value_difference, where entry i is the gap in front of coach item i. The caller clears both
// lists first. A null or an item of another kind in the chain yields null.
TrackItem* TrainManager::FindlastItem(TrackItem* t) {
    while (t) {
        TrackItem* next = nullptr;
        if (t->trackItemType == TrackItemType::Train) {
            auto* train = t->getComponent<TrainController>();
            next = train ? train->connected_items[1].get() : nullptr;
        } else if (t->trackItemType == TrackItemType::Compartment) {
            position.emplace_back(t);
            auto* coach = t->getComponent<CompartmentController>();
            next = coach ? coach->connected_items[1].get() : nullptr;
        } else {
            return nullptr;
        }
        if (!next) return t;
        // A difference of positions is a distance only while both points lie on the same track, so
        // a train should be clear of switches when it is turned.
        value_difference.push_back(std::fabs(pointPosition(*t) - pointPosition(*next)));
        t = next;
    }
    return nullptr;
}

// Turns the train on the spot: the locomotive goes to the last point's position and the coaches
// line up behind it the other way. Forward points at 102, 82 and 58 have gaps 20 and 24; the
// locomotive moves to 58 facing backward, and the coaches to 78 and 102, so the same stretch is
// covered.
void TrainManager::SwappingTrainOnepoint(TrackItem* t) {
    position.clear();
    value_difference.clear();
    auto* train = t ? t->getComponent<TrainController>() : nullptr;
    if (!train) return;
    train->FlushNextTrackItems();
    TrackItem* last = FindlastItem(t);
    if (!last) return;
    // Read before anything moves, since the last item is itself moved by the loop below.
    const float p = pointPosition(*last);
    float s = 1.0f;
    if (train->direction == Direction::forward) {
        train->SetDirection(Direction::backward, false);
        s = -1.0f;
    } else {
        train->SetDirection(Direction::forward, false);
    }
    moveItem(*t, p);
    float previous = p;
    for (std::size_t i = 0; i < position.size(); ++i) {
        TrackItem* item = position[i].get();
        if (!item) continue;
        if (auto* coach = item->getComponent<CompartmentController>())
            coach->SetDirection(train->direction, false);
        // s is the sign of the new direction, so subtracting puts each coach behind the point
        // before it. The original gaps are kept in their order from the locomotive.
        previous = previous - s * value_difference[i];
        moveItem(*item, previous);
    }
}

// ---------------------------------------------------------------- crash colliders

void TrainManager::AddCrashCollider(engine::Object* player, engine::Object* total_car) {
    for (engine::Object* o : {player, total_car}) {
        if (!o) continue;
        auto* box = o->addComponent<engine::BoxCollider>();
        auto* body = o->addComponent<engine::Rigidbody>();
        body->mass = 100.0f;
        box->size = glm::vec3(2.0f, 2.0f, 2.0f);
        // As a trigger the box reports contact without pushing; with gravity off and all axes
        // frozen, the body leaves the motion to the train code.
        box->isTrigger = true;
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
    }
}
