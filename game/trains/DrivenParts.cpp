// The pantographs and wipers of the vehicle models.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/cab/PantographState.h"
#include "game/trains/CabController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/PantoAnim.h"
#include "game/trains/WiperAnim.h"

// ---------------------------------------------------------------- pantograph

namespace {
// The train root a pantograph belongs to: the parent of its vehicle body (the first ancestor with a
// parent named like a train root, at most a few levels up: body, model, shell group).
const engine::Object* trainRootOf(const engine::Object& pantograph) {
    const engine::Object* o = pantograph.parent();
    for (int depth = 0; o && depth < 4; ++depth, o = o->parent())
        if (o->name == "trainPlayer") return o;
    o = pantograph.parent();
    return o ? o->parent() : nullptr;
}
}  // namespace

bool PantoAnim::isPlayers() const {
    const engine::Object* root = trainRootOf(object());
    return root && root->name == "trainPlayer";
}

void PantoAnim::start() {
    startRoutine(begin(), "PantoAnim.start");
}

engine::Routine PantoAnim::begin() {
    co_await engine::nextFrame();
    while (!engine::Object::find("trainPlayer")) co_await engine::nextFrame();
    _moving = Moving::down;
    if (const engine::Object* root = trainRootOf(object()); root && root->name != "trainPlayer")
        PantoMovement();
}

bool PantoAnim::playClip(float time, float speed) {
    engine::Animation* a = anima.get();
    engine::AnimationState* s = a ? a->state(kClip) : nullptr;
    if (!s) return false;
    s->time = time;
    s->speed = speed;
    return a->play(kClip);
}

engine::Routine PantoAnim::followClip() {
    const engine::Ref<PantoAnim> self(this);
    co_await engine::nextFrame();
    if (!self) co_return;
    // The exterior model that carries the pantograph is hidden in the cab views, and a hidden
    // animation stands still: the raise or lowering goes on all the same.
    if (engine::Animation* a = anima.get(); a && !(a->enabled() && a->object().activeInHierarchy()))
        a->advance(engine::Time::deltaTime());
}

void PantoAnim::PantoMovement() {
    if (_moving == Moving::changing) return;
    const bool players = isPlayers();
    if (players)
        if (engine::AudioSource* a = pantoAudio.get()) a->play();
    // The vehicle runs the movement: the pantograph's own object is hidden with the exterior model in
    // the cab views, which would end a routine of its own half-way.
    engine::Component* owner = this;
    for (engine::Object* o = object().parent(); o && owner == this; o = o->parent())
        if (auto* vehicle = o->getComponent<CompartmentData>()) owner = vehicle;
    if (_moving == Moving::up) {
        world().startRoutine(owner, CloseRoutine(), "PantoAnim.CloseRoutine");
    } else {
        world().startRoutine(owner, OpeningRoutine(), "PantoAnim.OpeningRoutine");
    }
    _moving = Moving::changing;
}

engine::Routine PantoAnim::OpeningRoutine() {
    const engine::Ref<PantoAnim> self(this);
    if (playClip(0.0f, 0.1f))
        while (self && anima && anima->isPlaying(kClip)) co_await followClip();
    if (!self) co_return;
    if (engine::AudioSource* a = pantoAudio.get()) a->stop();
    const bool players = isPlayers();
    if (players)
        if (engine::AudioSource* s = spark.get()) s->play();
    _moving = Moving::up;
    if (players && PantographState::pantographStarting) {
        PantographState::pantographStarting = false;
        if (CabController* cab = CabController::current()) cab->PantographRaised();
    }
    if (players) engine::log::debug("pantograph raised");
}

engine::Routine PantoAnim::CloseRoutine() {
    const engine::Ref<PantoAnim> self(this);
    if (playClip(kLoweredTime, -0.1f))
        while (self && anima && anima->isPlaying(kClip)) co_await followClip();
    if (!self) co_return;
    if (engine::AudioSource* a = pantoAudio.get()) a->stop();
    _moving = Moving::down;
    if (isPlayers()) engine::log::debug("pantograph lowered");
}

// ---------------------------------------------------------------- wiper

void WiperAnim::start() {
    startRoutine(begin(), "WiperAnim.start");
}

engine::Routine WiperAnim::begin() {
    co_await engine::nextFrame();
    if (!anima) anima = getComponent<engine::Animation>();
    _moving = Moving::off;
}

bool WiperAnim::playing() const {
    const engine::Animation* a = anima.get();
    return a && a->isPlaying(kClip);
}

void WiperAnim::WiperMovement() {
    if (_moving == Moving::On) {
        _moving = Moving::off;
        return;
    }
    if (playing()) return;
    _moving = Moving::On;
    WiperSound();
    startRoutine(WiperRoutine(), "WiperAnim.WiperRoutine");
}

void WiperAnim::WiperSound() {
    if (engine::AudioSource* s = wiperSound.get()) {
        s->loop = true;
        s->pitch = pitchValue;
        s->play();
    }
}

engine::Routine WiperAnim::WiperRoutine() {
    co_await engine::nextFrame();
    for (;;) {
        if (!playing())
            if (engine::Animation* a = anima.get())
                if (engine::AnimationState* s = a->state(kClip)) {
                    s->speed = _speed;
                    s->time = 0.0f;
                    a->play(kClip);
                    ++sweeps;
                }
        if (_moving != Moving::On) break;
        co_await engine::nextFrame();
    }
    while (playing()) co_await engine::nextFrame();
    if (engine::AudioSource* s = wiperSound.get()) s->stop();
}
