/*
 * Turns fed events into the state that game code polls. Each feeding method packs an InputEvent
 * and hands it to feed(), which runs apply() at once or parks the event in heldBack_ while the
 * attached world is inside a frame. endFrame() closes the frame: it drops edges and finished
 * touches, advances frame_, then applies the parked events and the script entries that are due.
 * Key and button bits are set only in apply(), so its checks cover live, parked and scripted input
 * alike.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// The fingerId of the touch driven by the primary button. Touch events fed with id 0 address that
// same entry, since findTouch() compares the id alone.
constexpr int kMouseTouchId = 0;

bool ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
// Zero and values outside the enum fail here, which keeps index() within the bitsets, whose
// operator[] does no range check.
bool validKey(Key key) {
    return static_cast<int>(key) > 0 && static_cast<int>(key) < keyCount;
}
std::size_t index(Key key) {
    return static_cast<std::size_t>(key);
}
}  // namespace

Input& Input::of(World& world) {
    Input& input = world.service<Input>();
    if (!input.world_) input.attach(world);
    return input;
}

Input& Input::instance() {
    return of(World::current());
}

void Input::attach(World& world) {
    if (world_ == &world) return;
    if (world_) throw std::logic_error("engine::Input is already attached to another world");
    world_ = &world;
    // Starting from the world's own count makes script frame numbers mean world frames even when
    // the input is attached late.
    frame_ = world.time().frameCount;
    // The hook keeps a bare `this`, so the Input must stay at its address for as long as the world
    // may run the hook.
    world.addFrameHook([this] { endFrame(); });
}

// ---------------------------------------------------------------- reading

bool Input::getKey(Key key) const {
    return validKey(key) && keys_[index(key)];
}
bool Input::getKeyDown(Key key) const {
    return validKey(key) && keysDown_[index(key)];
}
bool Input::getKeyUp(Key key) const {
    return validKey(key) && keysUp_[index(key)];
}
bool Input::anyKey() const {
    return keys_.any() || buttons_.any();
}
bool Input::anyKeyDown() const {
    return keysDown_.any() || buttonsDown_.any();
}

bool Input::getMouseButton(int button) const {
    return validButton(button) && buttons_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonDown(int button) const {
    return validButton(button) && buttonsDown_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && buttonsUp_[static_cast<std::size_t>(button)];
}

const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("touch index " + std::to_string(index) + " of " +
                                std::to_string(touchCount()));
    // The reference points into touches_ and goes stale when a touch is added or erased. Events
    // fed during a world's frame are parked, so there it holds until endFrame().
    return touches_[static_cast<std::size_t>(index)];
}

float Input::getAxis(std::string_view name) const {
    // Two keys for one direction count once and opposite directions cancel: Left and A together
    // give -1, Left and D give -1 + 1 = 0.
    auto pair = [&](Key minus1, Key minus2, Key plus1, Key plus2) {
        float v = 0.0f;
        if (getKey(minus1) || getKey(minus2)) v -= 1.0f;
        if (getKey(plus1) || getKey(plus2)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    if (name == "Mouse X") return pointerDelta_.x;
    if (name == "Mouse Y") return pointerDelta_.y;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

// ---------------------------------------------------------------- feeding

void Input::pressKey(Key key) {
    feed({.kind = InputEvent::Kind::PressKey, .key = key});
}
void Input::releaseKey(Key key) {
    feed({.kind = InputEvent::Kind::ReleaseKey, .key = key});
}
void Input::setPointer(glm::vec2 position) {
    feed({.kind = InputEvent::Kind::SetPointer, .position = position});
}
void Input::pointerDown(int button) {
    feed({.kind = InputEvent::Kind::PointerDown, .button = button});
}
void Input::pointerUp(int button) {
    feed({.kind = InputEvent::Kind::PointerUp, .button = button});
}
void Input::scroll(float notches) {
    feed({.kind = InputEvent::Kind::Scroll, .amount = notches});
}
void Input::beginTouch(int id, glm::vec2 position) {
    feed({.kind = InputEvent::Kind::BeginTouch, .touchId = id, .position = position});
}
void Input::moveTouch(int id, glm::vec2 position) {
    feed({.kind = InputEvent::Kind::MoveTouch, .touchId = id, .position = position});
}
void Input::endTouch(int id) {
    feed({.kind = InputEvent::Kind::EndTouch, .touchId = id});
}
void Input::cancelTouch(int id) {
    feed({.kind = InputEvent::Kind::CancelTouch, .touchId = id});
}

void Input::releaseAll() {
    for (int k = 1; k < keyCount; ++k)
        if (keys_[static_cast<std::size_t>(k)]) releaseKey(static_cast<Key>(k));
    // Buttons go before touches: with mouseAsTouch_ on, releasing button 0 marks its touch Ended
    // and the loop below skips it. If the events are parked instead, both are queued and apply()
    // ignores the later cancel.
    for (int b = 0; b < buttonCount; ++b)
        if (buttons_[static_cast<std::size_t>(b)]) pointerUp(b);
    // Cancelling changes a phase or queues an event but never resizes touches_, so the iteration
    // stays valid.
    for (const Touch& t : touches_)
        if (!ended(t)) cancelTouch(t.fingerId);
}

bool Input::deferring() const {
    // Without a world nothing is parked. While applying_ is set, feed() goes straight through even
    // if the world still counts as in a frame.
    return world_ && world_->inFrame() && !applying_;
}

void Input::feed(const InputEvent& event) {
    if (deferring()) {
        heldBack_.push_back(event);
        return;
    }
    bool was = applying_;
    applying_ = true;
    apply(event);
    applying_ = was;
}

Touch* Input::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PressKey:
            // A repeated press of a held key is dropped, so keyboard auto-repeat raises no second
            // edge. A press and release applied before the same frame leave keys_ clear but both
            // edges set, so a quick tap is still seen.
            if (validKey(e.key) && !keys_[index(e.key)]) {
                keys_.set(index(e.key));
                keysDown_.set(index(e.key));
            }
            break;
        case K::ReleaseKey:
            if (validKey(e.key) && keys_[index(e.key)]) {
                keys_.reset(index(e.key));
                keysUp_.set(index(e.key));
            }
            break;
        case K::SetPointer:
            // Adds up the steps: x going from 10 to 14 to 11 gives 4 - 3 = 1, the net movement for
            // the frame.
            pointerDelta_ += e.position - pointer_;
            pointer_ = e.position;
            if (mouseAsTouch_ && buttons_[0])
                apply({.kind = K::MoveTouch, .touchId = kMouseTouchId, .position = pointer_});
            break;
        case K::PointerDown:
            if (validButton(e.button) && !buttons_[static_cast<std::size_t>(e.button)]) {
                buttons_.set(static_cast<std::size_t>(e.button));
                buttonsDown_.set(static_cast<std::size_t>(e.button));
                if (mouseAsTouch_ && e.button == 0)
                    apply({.kind = K::BeginTouch, .touchId = kMouseTouchId, .position = pointer_});
            }
            break;
        case K::PointerUp:
            if (validButton(e.button) && buttons_[static_cast<std::size_t>(e.button)]) {
                buttons_.reset(static_cast<std::size_t>(e.button));
                buttonsUp_.set(static_cast<std::size_t>(e.button));
                if (mouseAsTouch_ && e.button == 0) apply({.kind = K::EndTouch, .touchId = kMouseTouchId});
            }
            break;
        case K::Scroll:
            scroll_ += e.amount;
            break;
        case K::BeginTouch: {
            Touch* t = findTouch(e.touchId);
            if (t && !ended(*t)) {
                log::warning("input: touch " + std::to_string(e.touchId) + " began while already down");
                break;
            }
            // An ended touch stays listed until endFrame(). Reusing its id drops that entry first,
            // because findTouch() returns the first match and would keep finding the finished one.
            // The erase invalidates t.
            if (t) touches_.erase(touches_.begin() + (t - touches_.data()));
            touches_.push_back(Touch{e.touchId, e.position, glm::vec2(0.0f), TouchPhase::Began});
            break;
        }
        case K::MoveTouch: {
            Touch* t = findTouch(e.touchId);
            if (!t || ended(*t) || t->position == e.position) break;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A new touch keeps Began through moves made before its first frame, or readers would
            // miss its start. Begun at (10,10) and moved to (15,10), it reads Began with delta
            // (5,0).
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            break;
        }
        case K::EndTouch:
        case K::CancelTouch: {
            Touch* t = findTouch(e.touchId);
            if (t && !ended(*t)) t->phase = e.kind == K::EndTouch ? TouchPhase::Ended : TouchPhase::Canceled;
            break;
        }
    }
}

// ---------------------------------------------------------------- scripts and frames

void Input::play(const InputScript& script) {
    // Copies just the entries from scriptNext_ on, so nothing already applied is played twice.
    std::vector<ScriptedInput> merged(script_.begin() + static_cast<std::ptrdiff_t>(scriptNext_),
                                      script_.end());
    for (const ScriptedInput& e : script.events()) {
        // New events land after pending ones of the same frame: frames 5, 8 plus a new 5 become 5,
        // new 5, 8. feedDueScript() relies on this sorting, as it stops at the first entry not yet
        // due.
        auto pos = std::upper_bound(merged.begin(), merged.end(), e.frame,
                                    [](long long f, const ScriptedInput& s) { return f < s.frame; });
        merged.insert(pos, e);
    }
    script_ = std::move(merged);
    scriptNext_ = 0;
    if (!deferring()) feedDueScript();
}

void Input::feedDueScript() {
    bool was = applying_;
    applying_ = true;
    while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame_)
        apply(script_[scriptNext_++].event);
    if (scriptNext_ == script_.size()) {
        script_.clear();
        scriptNext_ = 0;
    }
    applying_ = was;
}

void Input::endFrame() {
    keysDown_.reset();
    keysUp_.reset();
    buttonsDown_.reset();
    buttonsUp_.reset();
    pointerDelta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
    // Finished touches must go before the phases are reset; in the other order they would turn
    // Stationary and stay in the list.
    std::erase_if(touches_, ended);
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Must precede feedDueScript(): closing frame 5 makes frame_ 6, so events scripted for 6 are
    // in place when that frame starts.
    ++frame_;

    bool was = applying_;
    applying_ = true;
    std::vector<InputEvent> held = std::move(heldBack_);
    heldBack_.clear();
    // Applied only now that the old edges are cleared; any earlier and the edges these events
    // raise would be wiped unread.
    for (const InputEvent& e : held) apply(e);
    applying_ = was;
    feedDueScript();
}

}  // namespace engine
