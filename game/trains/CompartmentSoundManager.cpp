/*
 * Drives one coach's sounds from the speed that its train's sound reports. Init finds that train
 * sound, builds the loops and starts the zone routine; until it has run, update does nothing.
 * After that, update shapes the rolling layers while the routine checks the coach's position for a
 * sound zone. They share isTrack, which is cleared when a zone loop starts and set when one stops,
 * so that update does not raise layers the routine has silenced.
 */
#include "game/trains/CompartmentSoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/track/SoundObjectData.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainSoundClips.h"
#include "game/trains/TrainSoundManager.h"

ENGINE_REGISTER_COMPONENT(CompartmentSoundManager)

namespace {

// The train sound of the train a vehicle body belongs to: its spline point names the train, whose
// first vehicle holds it.
TrainSoundManager* trainSoundOf(engine::Object* vehicle) {
    const PhysicalPosition* place = vehicle ? vehicle->getComponent<PhysicalPosition>() : nullptr;
    engine::Object* point = place ? place->reference[0].get() : nullptr;
    if (!point) return nullptr;
    // The point either carries the TrainController itself or is a coach point that refers to one,
    // hence the two lookups. A missing link at any stage gives null.
    const TrainController* train = point->getComponent<TrainController>();
    if (!train)
        if (const auto* coach = point->getComponent<CompartmentController>())
            train = coach->trainController.get();
    const TrainData* data = train ? train->getComponent<TrainData>() : nullptr;
    const CompartmentData* first =
        data && !data->TrainPattern.empty() ? data->TrainPattern[0].get() : nullptr;
    const SoundData* sound = first ? first->object().getComponent<SoundData>() : nullptr;
    return sound ? sound->TrainSound.get() : nullptr;
}

}  // namespace

void CompartmentSoundManager::Init() {
    if (TrainSoundManager* train = trainSoundOf(object().parent())) {
        trainSoundManager.reset(train);
        TrainSpeed = train->speed;
        CompartmentBraking = train->braking;
        CompartmentBrakeSound = train->brake_sound;
    } else {
        // The loops are still built in this case, but update returns early and TrainSpeed keeps
        // its old value.
        engine::log::warning("coach sound " + object().name + ": the train has no train sound");
    }
    Generator_Compartment();
    Bridge.reset(addLoop("Bridge", TrainSoundClips::kBridge, 10.0f, 30.0f));
    Tunnel.reset(addLoop("Tunnel", TrainSoundClips::kTunnel, 10.0f, 30.0f));
    IsMute = false;
    CompartSoundstart = 1;
    // A coach that is inactive now gets its routine from onEnable instead. Stopping the old handle
    // first keeps a repeated Init from running two routines.
    if (isActiveAndEnabled()) {
        stopRoutine(SpecialSound);
        SpecialSound = startRoutine(OtherSounds(), "CompartmentSoundManager.OtherSounds");
    }
}

engine::AudioSource* CompartmentSoundManager::addLoop(const char* name, const char* clip, float minDistance,
                                                      float maxDistance) {
    engine::Object* holder = object().child(name);
    // Reusing the child and its source keeps a repeated Init from stacking duplicate loops.
    if (!holder) holder = world().createObject(name, &object());
    auto* source = holder->getComponent<engine::AudioSource>();
    if (!source) source = holder->addComponent<engine::AudioSource>();
    source->clipName = clip;
    source->loop = true;
    source->playOnAwake = true;
    // Silent until zoneLoop or Generator_Compartment sets a volume.
    source->volume = 0.0f;
    source->spatialBlend = 1.0f;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    return source;
}

void CompartmentSoundManager::Generator_Compartment() {
    engine::Object* vehicle = object().parent();
    const TrainLength* length = vehicle ? vehicle->getComponent<TrainLength>() : nullptr;
    if (!length || length->CoachType != CoachModel::Generator) return;
    engine::AudioSource* hum = addLoop("Generator", TrainSoundClips::kGenerator, 1.0f, 7.0f);
    hum->volume = 0.3f;
    hum->pitch = 1.5f;
    hum->play();
    generator.reset(hum);
}

CompartmentSoundManager::Layer CompartmentSoundManager::layerAt(int i, float s) const {
    const auto k = static_cast<std::size_t>(i);
    Layer layer;
    // Both bounds are exclusive, so a speed exactly on one counts as out of band. For layer 0 at
    // speed 0.155, p is 0.5, the pitch 0.915 and the volume about 0.75.
    if (!(min[k] < s && s < max[k])) return layer;
    const float p = (s - min[k]) / (max[k] - min[k]);
    layer.inBand = true;
    layer.pitch = min_pitch[k] + p * (max_pitch[k] - min_pitch[k]);
    // The factor peaks at 1 when p is 0.3, and drops to 0.9 at the bottom of the band and about
    // 0.77 at the top.
    layer.volume = (1.0f - std::fabs(p / 3.0f - 0.1f)) * volume_map[k];
    return layer;
}

void CompartmentSoundManager::update() {
    if (CompartSoundstart != 1) return;
    TrainSoundManager* train = trainSoundManager.get();
    if (!train) return;
    // Copied before the checks below because zoneLoop needs the current speed even while isTrack
    // is false.
    TrainSpeed = train->speed;
    if (!isTrack || !train->isActiveAndEnabled() || IsMute || train->isMute || !train->object().activeSelf())
        return;
    CompartmentBraking = train->braking;
    const float dt = engine::Time::deltaTime();
    // The band tables hold six entries, but at most four are used, fewer if TrackSounds is
    // shorter.
    const int layers = std::min<int>(kLayers, static_cast<int>(TrackSounds.size()));
    for (int i = 0; i < layers; ++i) {
        engine::AudioSource* sound = TrackSounds[static_cast<std::size_t>(i)].get();
        if (!sound) continue;
        const Layer layer = layerAt(i, TrainSpeed);
        if (layer.inBand) {
            sound->pitch = layer.pitch;
            sound->volume = layer.volume * SoundFactor;
        } else {
            // Fades by 0.25 per second whatever the frame rate: a layer at 0.8 takes 3.2 seconds
            // to fall silent.
            sound->volume = std::max(0.0f, sound->volume - dt * 0.25f);
        }
    }
}

void CompartmentSoundManager::zoneLoop(engine::AudioSource* loop) {
    if (!loop) return;
    if (!loop->isPlaying()) {
        isTrack = false;
        loop->play();
        engine::log::debug("coach " + (object().parent() ? object().parent()->name : object().name) + ": " +
                           loop->clipName + " starts");
    }
    if (TrainSpeed > 0.01f) {
        loop->volume = 1.0f;
        // Maps speed 0.01 to 1 onto pitch 1 to 1.4, so 0.505 gives 1.2. Higher speeds are not
        // clamped.
        loop->pitch = 1.0f + (TrainSpeed - 0.01f) / (1.0f - 0.01f) * (1.4f - 1.0f);
    } else {
        // At a standstill the loop is muted, not stopped, because zonePass uses isPlaying to
        // notice that the coach has left a zone.
        loop->volume = 0.0f;
    }
}

void CompartmentSoundManager::zonePass() {
    const SoundObjectData* zone = SoundObjectData::zoneAt(object().transform.position());
    if (zone) {
        for (const auto& layer : TrackSounds)
            if (engine::AudioSource* s = layer.get()) s->volume = 0.0f;
        // A zone of any type other than Bridge gets the tunnel loop.
        zoneLoop(zone->soundType == Sound_Type::Bridge ? Bridge.get() : Tunnel.get());
        return;
    }
    for (engine::AudioSource* loop : {Bridge.get(), Tunnel.get()}) {
        if (loop && loop->isPlaying()) {
            // Stops one loop per pass, then hands the sound back to update through isTrack.
            loop->stop();
            loop->volume = 0.0f;
            isTrack = true;
            return;
        }
    }
}

engine::Routine CompartmentSoundManager::OtherSounds() {
    // The reference is tested after each wait, so the loop ends once it no longer holds the
    // component.
    engine::Ref<CompartmentSoundManager> self(this);
    co_await engine::seconds(1.0f);
    while (self) {
        zonePass();
        co_await engine::nextFrame();
    }
}

void CompartmentSoundManager::onEnable() {
    if (!hasObject() || !object().activeInHierarchy()) return;
    stopRoutine(SpecialSound);
    SpecialSound = startRoutine(OtherSounds(), "CompartmentSoundManager.OtherSounds");
}

void CompartmentSoundManager::onDisable() {
    SpecialSound = {};
}
