/*
 * Drives a train's sounds from its controller's state. Init looks up the controller, path finder
 * and audio sources, lists the coaches and starts the routines; until it has run, update returns
 * at once. After that update sets engine and brake sound and fades switch sounds, while
 * refreshSoundManagers keeps choosing the coaches to be heard. The switch routines hand over to
 * one another: FindingConnectingTrack measures the end ahead, then either subscribes
 * ConnectingTrackSound to the path finder's event or goes on to OppositeConnectingTrack, and both
 * start it again. They share index, distancetoconnecting and OldTrackItem.
 */
#include "game/trains/TrainSoundManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/presentation/TrainSoundHook.h"
#include "game/track/ConnectingTrack.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(TrainSoundManager)
ENGINE_REGISTER_COMPONENT(EngineSoundInfo)

namespace {

const GameData* scenario() {
    return Game::gameData.get();
}

CompartmentSoundManager* coachSound(engine::Object* coach) {
    engine::Object* child = coach ? coach->child("CompartmentSoundManager") : nullptr;
    return child ? child->getComponent<CompartmentSoundManager>() : nullptr;
}

// The engine sound object of an engine point: "EngineSoundObject" under its engine power part.
engine::Object* engineSoundObject(engine::Object* point) {
    if (!point) return nullptr;
    for (const char* power : {"EnginePower(Clone)", "EnginePower"})
        if (engine::Object* p = point->child(power))
            if (engine::Object* o = p->child(TrainSoundManager::engineSoundPath)) return o;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void TrainSoundManager::Init() {
    isEngine = false;
    engine::Object* vehicle = object().parent();
    // The first reference of the vehicle's PhysicalPosition is the engine point, which carries the
    // controller, path finder and train data used below. Each step may be missing, and Init goes
    // on with what it has found.
    const PhysicalPosition* place = vehicle ? vehicle->getComponent<PhysicalPosition>() : nullptr;
    engine::Object* point = place ? place->reference[0].get() : nullptr;
    engine::Object* soundObject = engineSoundObject(point);
    // The sound object is moved under this object further down, so a second Init would find it
    // here and no longer under the engine power part.
    if (!soundObject) soundObject = object().child(engineSoundPath);
    if (soundObject) engineSoundInfo.reset(soundObject->getComponent<EngineSoundInfo>());
    if (point) {
        trainController.reset(point->getComponent<TrainController>());
        trainpathfinder.reset(point->getComponent<TrainPathFinder>());
    }
    const GameData* game = scenario();
    const TrainController* train = trainController.get();
    compartments.clear();
    // The player's lone locomotive gets neither the switch watcher nor a coach list; with isEngine
    // set, the nearest-coach routine isn't started either.
    if (train && train->isPlayer && game && game->is_OnlyEngine) {
        isEngine = true;
    } else {
        if (train) startRoutine(FindingConnectingTrack(), "TrainSoundManager.FindingConnectingTrack");
        // Entry 0 is the locomotive and is skipped. Null entries are left out, so positions in
        // compartments needn't match those in TrainPattern.
        if (const TrainData* data = point ? point->getComponent<TrainData>() : nullptr)
            for (std::size_t i = 1; i < data->TrainPattern.size(); ++i)
                if (CompartmentData* c = data->TrainPattern[i].get()) compartments.emplace_back(&c->object());
    }
    distance.assign(compartments.size(), 0.0f);
    duplicateDistacne.assign(compartments.size(), 0.0f);
    if (soundObject) {
        soundObject->setParent(&object(), false);
        soundObject->transform.localPosition = glm::vec3(0.0f);
    }
    if (EngineSoundInfo* info = engineSoundInfo.get()) {
        engine = info->engineClip;
        if (engine::AudioSource* horn = info->hornClip.get()) {
            hornSound = info->hornClip;
            horn->volume = 0.4f;
            horn->rolloffMode = engine::AudioRolloffMode::Linear;
            horn->maxDistance = 100.0f;
        }
    } else {
        engine::log::warning("train sound " + (vehicle ? vehicle->name : object().name) +
                             ": no engine sound object; the train has no engine sound or horn");
    }
    if (!isEngine) {
        findCompartmentPoint = compartments.empty() ? engine::Ref<engine::Object>() : compartments.front();
        if (live()) startRoutine(refreshSoundManagers(), "TrainSoundManager.refreshSoundManagers");
    }
    TrainSoundstart = 1;
}

void TrainSoundManager::initTrain(TrainSoundManager* sound, const TrainData& train) {
    if (!sound) return;
    sound->Init();
    for (std::size_t i = 1; i < train.TrainPattern.size(); ++i)
        if (const CompartmentData* vehicle = train.TrainPattern[i].get())
            if (const SoundData* data = vehicle->object().getComponent<SoundData>())
                if (CompartmentSoundManager* coach = data->CompartmentSound.get()) coach->Init();
}

void TrainSoundManager::onDestroy() {
    // The subscribed callback holds a bare this pointer, so it must be gone before the component
    // is.
    if (TrainPathFinder* finder = trainpathfinder.get()) finder->trackItemCrossed.unsubscribe(crossed_);
}

// ---------------------------------------------------------------- each frame

TrainSoundManager::BrakeSetting TrainSoundManager::brakeSetting(float s, float braking) {
    BrakeSetting b;
    if (s <= 0.01f) return b;
    // p runs from 0 at 0.01 to 1 at full speed. For s 0.505 it is 0.5, giving volume 0.18 times
    // the brake and pitch 0.75.
    const float p = (s - 0.01f) / (1.0f - 0.01f);
    b.moving = true;
    b.volume = (0.01f + p * (0.35f - 0.01f)) * braking;
    b.pitch = 0.7f + p * (0.8f - 0.7f);
    return b;
}

void TrainSoundManager::update() {
    if (TrainSoundstart != 1) return;
    const TrainController* train = trainController.get();
    // The sign is dropped, so reversing sounds like driving forward. A track speed of 41 gives 41
    // / 0.205 / 200 = 1.0, and 20.5 gives 0.5.
    if (train) speed = std::fabs(train->current_speed / 0.205f / 200.0f);
    // While muted, the engine and brake sources keep the volume and pitch last set; the switch
    // sounds below fade all the same.
    if (!isMute) {
        if (train && train->isPlayer)
            if (const EngineSoundInfo* info = engineSoundInfo.get())
                if (engine::AudioSource* e = engine.get()) {
                    e->volume = info->min_volume + throttle * info->volume_factor / 3.0f;
                    e->pitch = info->min_pitch + throttle * info->pitch_factor * 0.05f;
                }
        if (engine::AudioSource* brake = brake_sound.get()) {
            const BrakeSetting b = brakeSetting(speed, braking);
            brake->volume = b.volume;
            // At a standstill the setting's pitch is 0, so the last pitch is kept and the volume
            // of 0 does the silencing.
            if (b.moving) brake->pitch = b.pitch;
        }
    }
    bool sounding = false;
    for (const auto& c : track_change_pass_sound)
        if (const engine::AudioSource* a = c.get(); a && a->volume > 0.0f) sounding = true;
    if (const engine::AudioSource* a = track_changed_sound.get(); a && a->volume > 0.0f) sounding = true;
    if (sounding) soundFade();
}

void TrainSoundManager::soundFade() {
    const TrainController* train = trainController.get();
    const float dt = engine::Time::deltaTime();
    if (train && std::fabs(train->current_speed) >= 2.0f) {
        if (!train->is_connecting_spline) iscrossedConnecting = false;
        // Volume lost per second is rate * 30: 0.3, 0.9 and 1.8, so a clatter that starts at 1.0
        // has faded after about 3.3, 1.1 or 0.6 s. The clatters for higher speeds fade sooner.
        constexpr float rate[3] = {0.01f, 0.03f, 0.06f};
        for (int i = 0; i < 3; ++i)
            if (engine::AudioSource* a = track_change_pass_sound[static_cast<std::size_t>(i)].get();
                a && a->volume != 0.0f)
                a->volume = std::max(0.0f, a->volume - dt * rate[i] * 30.0f);
        if (engine::AudioSource* a = track_changed_sound.get(); a && a->volume != 0.0f) {
            a->volume = std::max(0.0f, a->volume - dt * 0.01f * 30.0f);
            // While the train is still on the connecting track the sound doesn't die: it falls
            // from 1.0 to 0.5 in about 1.7 s, drops to 0.4 and is put back there each frame.
            if (a->volume < 0.5f && iscrossedConnecting) a->volume = 0.4f;
        }
    } else {
        for (const auto& c : track_change_pass_sound)
            if (engine::AudioSource* a = c.get()) a->volume = 0.0f;
        if (engine::AudioSource* a = track_changed_sound.get()) a->volume = 0.0f;
    }
    stop();
}

void TrainSoundManager::stop() {
    // Ends clatters that have reached volume 0, since interactionSound starts no new one while one
    // is playing. track_changed_sound isn't stopped here, and trackChangeSoundOff allows for it
    // still playing.
    for (const auto& c : track_change_pass_sound)
        if (engine::AudioSource* a = c.get(); a && a->volume <= 0.0f && a->isPlaying()) a->stop();
}

// ---------------------------------------------------------------- horn

void TrainSoundManager::SoundAdjusment(bool isInterior) {
    engine::AudioSource* horn = hornSound.get();
    if (!horn) return;
    horn->volume = isInterior ? 0.5f : 0.9f;
    horn->pitch = isInterior ? 1.0f : 0.8f;
}

void TrainSoundManager::soundHorn() {
    engine::AudioSource* horn = hornSound.get();
    if (!horn) return;
    const int category = TrainSoundHook::currentCategory();
    constexpr int kDriver = 0, kPassenger = 1;
    // hornBlast clears loop on this same source, so it is set again here; the horn then sounds
    // until stopHorn.
    horn->loop = true;
    if (category == kPassenger) {
        if (horn->isPlaying()) return;
        SoundAdjusment(true);
    } else {
        SoundAdjusment(true);
        const int angle = TrainSoundHook::currentAngle();
        // The driver view keeps the interior setting except at angles 4 to 7; categories other
        // than driver and passenger take the exterior one.
        if (category != kDriver || (angle >= 4 && angle <= 7)) SoundAdjusment(false);
    }
    horn->stop();
    horn->play();
    engine::log::debug("horn sounds at volume " + std::to_string(horn->volume));
}

void TrainSoundManager::stopHorn() {
    if (engine::AudioSource* horn = hornSound.get(); horn && horn->isPlaying()) horn->stop();
}

void TrainSoundManager::AIsoundHorn() {
    if (!live()) return;
    startRoutine(hornBlast(), "TrainSoundManager.AIsoundHorn");
}

engine::Routine TrainSoundManager::hornBlast() {
    if (engine::AudioSource* horn = hornSound.get()) {
        horn->volume = 3.0f;
        horn->loop = false;
        horn->play();
        engine::log::debug("computer train horn");
    }
    // This wait is what makes the function a coroutine, as its return type demands.
    co_await engine::nextFrame();
}

// ---------------------------------------------------------------- nearest coaches

engine::Routine TrainSoundManager::refreshSoundManagers() {
    // The component can be destroyed during a wait, so self is tested before the members are used
    // again.
    engine::Ref<TrainSoundManager> self(this);
    co_await engine::seconds(0.2f);
    while (self) {
        if (TrainSoundHook::camera()) findNearbyObject();
        co_await engine::seconds(0.3f);
    }
}

void TrainSoundManager::keepCoach(int i) {
    engine::Object* coach = compartments[static_cast<std::size_t>(i)].get();
    engine::Object* child = coach ? coach->child("CompartmentSoundManager") : nullptr;
    if (!child) return;
    child->setActive(true);
    // Clearing IsMute also calls off a turnOffSound still waiting for this coach.
    if (auto* sound = child->getComponent<CompartmentSoundManager>()) sound->IsMute = false;
}

void TrainSoundManager::findNearbyObject() {
    const int n = static_cast<int>(compartments.size());
    engine::Object* camera = TrainSoundHook::camera();
    if (n == 0 || !camera) return;
    const glm::vec3 eye = camera->transform.position();
    distance.resize(static_cast<std::size_t>(n));
    duplicateDistacne.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        engine::Object* coach = compartments[static_cast<std::size_t>(i)].get();
        // A coach that is gone gets a huge distance and sorts to the end.
        const float d = coach ? glm::length(eye - coach->transform.position()) : 1e30f;
        distance[static_cast<std::size_t>(i)] = duplicateDistacne[static_cast<std::size_t>(i)] = d;
    }
    std::sort(duplicateDistacne.begin(), duplicateDistacne.end());
    const GameData* game = scenario();
    const bool onlyEngine = game && game->is_OnlyEngine;
    const bool doubleEngine = game && game->is_DoubleEngine;
    min1 = duplicateDistacne[0];
    // Without a second coach no distance matches min2.
    min2 = !onlyEngine && n >= 2 ? duplicateDistacne[1] : -1.0f;
    int a = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        const float d = distance[static_cast<std::size_t>(i)];
        // min1 and min2 are unchanged copies from distance, so exact comparison finds their
        // coaches. With a second coach allowed, distances 40, 12 and 25 sort to 12, 25, 40: coach
        // 1 becomes b, coach 2 becomes a, and coach 0 is silenced below.
        if (d == min1) {
            keepCoach(i);
            b = i;
        }
        if ((doubleEngine || !onlyEngine) && d == min2) {
            keepCoach(i);
            a = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i == a || i == b || !live()) continue;
        // A coach already silent, or being silenced, needs nothing more.
        CompartmentSoundManager* sound = coachSound(compartments[static_cast<std::size_t>(i)].get());
        if (!sound || sound->IsMute || !sound->object().activeSelf()) continue;
        startRoutine(turnOffSound(i), "TrainSoundManager.turnOffSound");
    }
    mostCoachesActive_ = std::max(mostCoachesActive_, activeCoaches());
}

int TrainSoundManager::activeCoaches() const {
    int active = 0;
    for (const auto& c : compartments)
        if (const CompartmentSoundManager* s = coachSound(c.get());
            s && s->object().activeSelf() && !s->IsMute)
            ++active;
    return active;
}

engine::Routine TrainSoundManager::turnOffSound(int i) {
    engine::Ref<TrainSoundManager> self(this);
    engine::Ref<CompartmentSoundManager> sound(
        i < static_cast<int>(compartments.size())
            ? coachSound(compartments[static_cast<std::size_t>(i)].get())
            : nullptr);
    if (sound) {
        // Marks the coach as being silenced: findNearbyObject skips muted coaches, so its passes
        // every 0.3 s don't start this routine again during the wait.
        sound->IsMute = true;
        co_await engine::seconds(1.0f);
        // A coach picked again meanwhile (its mute cleared) keeps its sound.
        if (CompartmentSoundManager* s = sound.get(); s && s->IsMute && s->object().activeSelf())
            s->object().setActive(false);
    }
    co_await engine::nextFrame();
}

// ---------------------------------------------------------------- switch sounds

int TrainSoundManager::findDistance(engine::Object* connectingpointtrack) {
    if (!connectingpointtrack) {
        index = 1;
        return difference = 0;
    }
    const std::string& name = connectingpointtrack->name;
    int number = 0;
    const char* digits = name.data() + std::min<std::size_t>(2, name.size());
    const char* end = name.data() + name.size();
    const auto parsed = std::from_chars(digits, end, number);
    // The whole rest of the name must be a number: from_chars stops at the first character that
    // doesn't fit, so "CP12a" fails on ptr, and a value such as -3 on the sign test. index isn't
    // changed on this path.
    if (name.size() <= 2 || name.compare(0, 2, "CP") != 0 || parsed.ec != std::errc() || parsed.ptr != end ||
        number < 0) {
        engine::log::warning("train sound: switch end \"" + name + "\" is not named CP and a number");
        return difference = -1;
    }
    engine::Object* track = connectingpointtrack->parent();
    const engine::Spline* spline = track ? track->getComponent<engine::Spline>() : nullptr;
    if (const ConnectingTrack* ct = track ? track->getComponent<ConnectingTrack>() : nullptr)
        if (ct->spline) spline = ct->spline.get();
    const std::size_t width = name.size() - 2;
    std::string segmentName;
    if (number == 0) {
        index = 0;
        segmentName = name;
    } else {
        index = 1;
        // The previous point's name is padded to the same width: "CP0010" leads to 9 and so to
        // "CP0009".
        std::string n = std::to_string(number - 1);
        segmentName = "CP" + std::string(n.size() < width ? width - n.size() : 0, '0') + n;
    }
    engine::Object* point = track ? track->child(segmentName) : nullptr;
    if (!point || !spline) return difference = 0;
    // The segment of a control point runs from it to the next one.
    int k = -1, count = 0;
    // k is the point's place among the active children and serves as its spline point index, so
    // inactive children mustn't be counted.
    for (int c = 0; c < track->childCount(); ++c) {
        engine::Object* o = track->childAt(c);
        if (!o->activeSelf()) continue;
        if (o == point) k = count;
        ++count;
    }
    if (k < 0 || k + 1 >= spline->pointCount()) return difference = 0;
    difference = static_cast<int>(spline->distanceOfPoint(k + 1) - spline->distanceOfPoint(k));
    return difference;
}

engine::Routine TrainSoundManager::FindingConnectingTrack() {
    engine::Ref<TrainSoundManager> self(this);
    TrackItem* end = nullptr;
    while (true) {
        TrainController* train = self ? trainController.get() : nullptr;
        if (!train) co_return;
        end = train->track_item[static_cast<std::size_t>(TrackItemType::trackchange)].get();
        if (end) break;
        co_await engine::nextFrame();
    }
    engine::Ref<TrackItem> next(end);
    // findDistance also sets index, which the direction test below relies on, so it has to run
    // first.
    distancetoconnecting = static_cast<float>(findDistance(&end->object()));
    if (distancetoconnecting < 0.0f) {
        // A switch end this sound cannot read: it stays silent; watch for the next one.
        OldTrackItem = next;
        // Waits until the slot holds another item, because the same end would fail in findDistance
        // again and log its warning each time.
        while (self && next && trainController &&
               trainController->track_item[static_cast<std::size_t>(TrackItemType::trackchange)].get() ==
                   next.get())
            co_await engine::nextFrame();
        if (self) startRoutine(FindingConnectingTrack(), "TrainSoundManager.FindingConnectingTrack");
        co_return;
    }
    const ConnectingTrack* ct = end->connectingTrack();
    // When the train's direction matches the entry for this end, the path finder's event reports
    // the crossing, and the watcher pauses until ConnectingTrackSound starts it again. Otherwise
    // the approach is measured by distance in OppositeConnectingTrack.
    if (ct && trainController->direction == ct->directionCompatible[static_cast<std::size_t>(index)]) {
        if (TrainPathFinder* finder = trainpathfinder.get())
            crossed_ = finder->trackItemCrossed.subscribe(
                this, [this](TrackItem* item) { ConnectingTrackSound(item); });
        co_await engine::nextFrame();
        co_return;
    }
    // OldTrackItem holds the end last dealt with. While that is still the one ahead, the watcher
    // just looks again next frame, which keeps one crossing from sounding twice.
    if (!OldTrackItem) {
        co_await engine::nextFrame();
        if (!self) co_return;
        startRoutine(OppositeConnectingTrack(), "TrainSoundManager.OppositeConnectingTrack");
    } else if (OldTrackItem.get() == end) {
        co_await engine::nextFrame();
        if (!self) co_return;
        startRoutine(FindingConnectingTrack(), "TrainSoundManager.FindingConnectingTrack");
    } else {
        startRoutine(OppositeConnectingTrack(), "TrainSoundManager.OppositeConnectingTrack");
    }
    co_await engine::nextFrame();
}

engine::Routine TrainSoundManager::OppositeConnectingTrack() {
    engine::Ref<TrainSoundManager> self(this);
    co_await engine::frames(2);
    if (!self) co_return;
    if (TrainController* train = trainController.get()) {
        TrackItem* end = train->track_item[static_cast<std::size_t>(TrackItemType::trackchange)].get();
        // The clatter starts once the train is nearer than the measured segment: with an end at
        // 120, the train at 95 and a segment of 30, 25 < 30 holds. A segment of 0 never passes.
        if (end && std::fabs(end->track_position - train->current_position) < distancetoconnecting) {
            OldTrackItem.reset(end);
            startRoutine(interactionSound(), "TrainSoundManager.interactionSound");
        }
    }
    // Runs in either case, so until the train is near enough the two routines keep alternating.
    startRoutine(FindingConnectingTrack(), "TrainSoundManager.FindingConnectingTrack");
}

// Handles one crossing per subscription: whatever the item's type, the callback unsubscribes and
// starts the watcher again, which subscribes anew if the next end calls for it.
void TrainSoundManager::ConnectingTrackSound(TrackItem* item) {
    // Returns before unsubscribing, so an inactive sound stays subscribed for a later crossing.
    if (!live()) return;
    const TrainController* train = trainController.get();
    if (item && item->trackItemType == TrackItemType::trackchange) {
        engine::Object* parent = item->object().parent();
        if (train && train->is_connecting_spline) {
            ConnectingParent.reset(parent);
            iscrossedConnecting = true;
            startRoutine(trackChangeSoundOff(), "TrainSoundManager.trackChangeSoundOff");
        } else {
            // An end under a parent with the name stored at the last entry gets no clatter, so
            // leaving the same connecting track stays quiet. The comparison is by name, not by
            // object.
            if (!ConnectingParent || (parent && ConnectingParent->name != parent->name))
                startRoutine(interactionSound(), "TrainSoundManager.interactionSound");
            iscrossedConnecting = false;
        }
    }
    if (TrainPathFinder* finder = trainpathfinder.get()) finder->trackItemCrossed.unsubscribe(crossed_);
    crossed_ = {};
    startRoutine(FindingConnectingTrack(), "TrainSoundManager.FindingConnectingTrack");
}

TrainSoundManager::Clatter TrainSoundManager::clatterFor(float v, float s) {
    auto band = [s](int sound, float a, float b, float c, float d) {
        return Clatter{sound, getValue(std::fabs(getPercent(s, a, b)), c, d)};
    };
    // Speeds outside these bands, such as 2 or less and above 40, give sound -1.
    if (v > 2.0f && v <= 6.0f) return band(0, 0.1f, 5.0f, 0.8f, 1.3f);
    if (v >= 6.1f && v <= 14.0f) return band(0, 5.0f, 13.0f, 1.0f, 1.5f);
    if (v >= 14.1f && v <= 22.0f) return band(1, 13.0f, 21.0f, 0.5f, 1.0f);
    if (v >= 22.1f && v <= 40.0f) return band(2, 21.0f, 40.0f, 0.4f, 0.8f);
    return {};
}

engine::Routine TrainSoundManager::interactionSound() {
    for (const auto& c : track_change_pass_sound)
        if (const engine::AudioSource* a = c.get(); a && a->isPlaying()) co_return;
    engine::Ref<TrainSoundManager> self(this);
    const TrainController* train = trainController.get();
    const float v = train ? std::fabs(train->current_speed) : 0.0f;
    if (v < 2.0f) {
        for (const auto& c : track_change_pass_sound)
            if (engine::AudioSource* a = c.get()) a->volume = 0.0f;
    } else if (const Clatter clatter = clatterFor(v, speed); clatter.sound >= 0) {
        if (engine::AudioSource* a = track_change_pass_sound[static_cast<std::size_t>(clatter.sound)].get()) {
            a->pitch = clatter.pitch;
            // Starts at full volume; soundFade, called from update, brings it down.
            a->volume = 1.0f;
            a->loop = false;
            a->play();
            ++clattersPlayed_;
            engine::log::debug("clatter " + std::to_string(clatter.sound) + " at track speed " +
                               std::to_string(v) + ", pitch " + std::to_string(clatter.pitch));
        }
    }
    co_await engine::nextFrame();
}

engine::Routine TrainSoundManager::trackChangeSoundOff() {
    engine::Ref<TrainSoundManager> self(this);
    engine::AudioSource* sound = track_changed_sound.get();
    if (!sound) co_return;
    // The pitch follows the speed directly: 0.5 at a standstill, 1.5 at 200 units.
    sound->pitch = 0.5f + speed * (1.5f - 0.5f);
    // Polls each frame until the train has run past the end's segment. index 0 counts from the
    // start of the track, index 1 back from its length: with a track of 300 and a segment of 40,
    // the position must exceed 40 or fall below 260. index and distancetoconnecting are shared
    // with the watcher and read afresh each frame.
    while (self) {
        const TrainController* train = trainController.get();
        if (!train) co_return;
        const engine::Spline* track = train->current_track.get();
        const bool reached =
            index == 0 ? train->current_position > distancetoconnecting
                       : train->current_position < (track ? track->length() : 0.0f) - distancetoconnecting;
        if (reached) {
            if (engine::AudioSource* s = track_changed_sound.get()) {
                s->volume = 1.0f;
                // The source may still be running at volume 0 from an earlier crossing, and then
                // raising the volume is enough.
                if (!s->isPlaying()) s->play();
                engine::log::debug("connecting track sound at pitch " + std::to_string(s->pitch));
            }
            co_await engine::nextFrame();
            co_return;
        }
        co_await engine::nextFrame();
    }
}
