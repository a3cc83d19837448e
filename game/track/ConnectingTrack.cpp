/*
 * Keeps a switch's setting in step with a queue of train reservations. Initialisation checks the
 * control-point children, records the first and last as the two ends and empties the queue, so it
 * has to come before the reservations. Subscribe works out from a train's current and next items
 * whether its path crosses the connecting track, and SubscribeSwitch queues the answer. After an
 * addition or removal the head of the queue, if there is one, decides switchTracks, so later
 * trains wait for those ahead to be removed.
 */
#include "game/track/ConnectingTrack.h"

#include <cstdio>
#include <functional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/track/TrainPoint.h"

ENGINE_REGISTER_COMPONENT(ConnectingTrack)

namespace {
const char* boolText(bool b) {
    return b ? "True" : "False";
}

std::string nameOf(const TrackItem* item) {
    return item ? item->name() : std::string();
}

bool logs(const TrackItem* train) {
    TrainPoint* point = TrainPoint::of(train);
    return point && point->logsPlanning();
}

// Matches by item name, not identity; an empty reference or a null item matches nothing, not even
// another null.
bool sameName(const engine::Ref<TrackItem>& a, const TrackItem* b) {
    const TrackItem* item = a.get();
    return item && b && item->name() == b->name();
}
}  // namespace

// Pads with zeros, so 7 gives "CP0007". Sixteen bytes hold even the longest int: two letters,
// eleven characters and the terminator.
std::string ConnectingTrack::controlPointName(int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "CP%04d", index);
    return buf;
}

// A null end counts as end 1, so otherEnd(nullptr) yields the item of end 0.
int ConnectingTrack::endIndex(const TrackItem* end) {
    return end && end->name() == "CP0000" ? 0 : 1;
}

void ConnectingTrack::start() {
    startRoutine(initialisation(), "ConnectingTrack.initialisation");
}

engine::Routine ConnectingTrack::initialisation() {
    co_await engine::nextFrame();
    initialize();
    co_await engine::nextFrame();
}

// The checks go from the count to names, nesting, numbering and end items, and the first that
// fails supplies the text. The order matters: the last index is the child count minus one only
// once the numbering is known to have no gaps.
std::string ConnectingTrack::hierarchyFault() const {
    const engine::Object& self = object();
    std::vector<engine::Object*> children;
    for (engine::Object* c : self.children())
        if (c->activeSelf()) children.push_back(c);
    if (children.size() < 2)
        return "it has " + std::to_string(children.size()) + " control points, needs two or more";
    for (engine::Object* c : children) {
        bool isControlPoint = c->name.size() == 6 && c->name.rfind("CP", 0) == 0 &&
                              c->name.find_first_not_of("0123456789", 2) == std::string::npos;
        if (!isControlPoint) return "active child '" + c->name + "' is not a control point";
        // initialize() counts active descendants at any depth, so one nested here would raise the
        // count and make it look for a control point that does not exist.
        for (engine::Object* grandchild : c->children())
            if (grandchild->activeSelf())
                return "control point " + c->name + " has an active child '" + grandchild->name + "'";
    }
    // With CP0000, CP0001 and CP0003 the count is 3, so index 2 is looked up and CP0002 is
    // reported.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (self.child(controlPointName(static_cast<int>(i))) == nullptr)
            return "no control point named " + controlPointName(static_cast<int>(i)) + " among " +
                   std::to_string(children.size()) + " active children";
    const engine::Object* first = self.child(controlPointName(0));
    const engine::Object* last = self.child(controlPointName(static_cast<int>(children.size()) - 1));
    for (const engine::Object* end : {first, last}) {
        const TrackItem* item = end->getComponent<TrackItem>();
        if (!item || item->trackItemType != TrackItemType::trackchange)
            return "end " + end->name + " carries no switch-end track item";
    }
    return {};
}

bool ConnectingTrack::initialize() {
    spline.reset(getComponent<engine::Spline>());
    // Transforms in the hierarchy (the object and every active descendant), less the object itself.
    int count = 0;
    std::function<void(const engine::Object&)> countActive = [&](const engine::Object& o) {
        for (engine::Object* c : o.children())
            if (c->activeSelf()) {
                ++count;
                countActive(*c);
            }
    };
    countActive(object());
    std::vector<engine::Object*> slots;
    // The count sets how many names must exist: three control points plus one active grandchild
    // give 4, and the lookup of CP0003 fails.
    for (int i = 0; i < count; ++i) {
        engine::Object* cp = object().child(controlPointName(i));
        if (!cp) {
            engine::log::error(
                "switch " + name() +
                " cannot be initialised: a switch's only active descendants are its control points (" +
                hierarchyFault() + ")");
            // Leaves the ends, the queue and the initialised flag as they were; only spline has
            // been set by now.
            return false;
        }
        slots.push_back(cp);
    }
    if (slots.size() < 2) {
        engine::log::error("switch " + name() +
                           " cannot be initialised: it needs two or more control points");
        return false;
    }
    // The order must match endIndex(): slot 0 is CP0000 and slot 1 the highest-numbered control
    // point. otherEnd() relies on it.
    connectedTrackItems = {engine::Ref<TrackItem>(slots.front()->getComponent<TrackItem>()),
                           engine::Ref<TrackItem>(slots.back()->getComponent<TrackItem>())};
    isSwappedDirection = directionCompatible[0] == directionCompatible[1];
    subscription.clear();
    initialised_ = true;
    return true;
}

// Two switch ends under parents of the same name mean the path runs along the connecting track, so
// the reservation is made as switched. Any other next item, or a null current, reserves the
// straight setting.
void ConnectingTrack::Subscribe(TrackItem* current, TrackItem* next, TrackItem* train) {
    if (!next) {
        engine::log::debug("no next item to track changer, please check code");
        return;
    }
    const bool logging = logs(train);
    auto parentName = [](const TrackItem* item) -> const std::string* {
        engine::Object* p = item->object().parent();
        return p ? &p->name : nullptr;
    };
    const std::string* nextParent = parentName(next);
    const std::string* currentParent = current ? parentName(current) : nullptr;
    if (next->trackItemType == TrackItemType::trackchange && nextParent && currentParent &&
        *nextParent == *currentParent) {
        if (current && next->name() == current->name())
            engine::log::error(nameOf(train) + "Train Path Finder: same item trying to be subscribed twice");
        if (logging)
            engine::log::debug("Subscribe Track Change true:" + nameOf(train) + " item :" + nameOf(current) +
                               " connnector:" + name());
        SubscribeSwitch(train, true, current);
    } else if (next->trackItemType == TrackItemType::trackchange) {
        if (logging)
            engine::log::debug("Subscribe Track Change false:" + nameOf(train) + " item :" + nameOf(current) +
                               " connnector:" + name());
        SubscribeSwitch(train, false, current);
    } else {
        SubscribeSwitch(train, false, current);
    }
}

// A train is looked up by name and gets one entry. A repeated call keeps the first entry's place,
// setting and end, even when the new arguments differ.
void ConnectingTrack::SubscribeSwitch(TrackItem* train, bool switched, TrackItem* end) {
    if (!train) return;
    const bool logging = logs(train);
    bool exists = false;
    for (const auto& entry : subscription) {
        if (sameName(entry.train, train)) {
            exists = true;
            if (logging)
                engine::log::debug("Already Exists:" + train->name() + " item : connnector:" + name() +
                                   "  calling item" + nameOf(end));
            break;
        }
    }
    if (!exists) {
        if (logging)
            engine::log::debug(std::string("Subscribed:") + boolText(switched) + " Train:" + train->name() +
                               " connnector:" + name() + "  calling item" + nameOf(end));
        subscription.emplace_back(train, switched, end);
    }
    // The queue cannot be empty here, as the train was either found or just added. With A switched
    // at the head, adding B as straight leaves switchTracks true until A is removed.
    const TrackSubscription& head = subscription.front();
    if (logging)
        engine::log::debug(name() + "switched to :" + boolText(head.switched) +
                           "  train:" + nameOf(head.train.get()) + "  calling item" + nameOf(end));
    switchTracks = head.switched;
}

void ConnectingTrack::removeSubscription(TrackItem* train, TrackItem* next) {
    if (!train) return;
    const bool logging = logs(train);
    // While the next item is an end of this very switch, the train has still to cross it, so its
    // entry stays. A null next does not count as crossing and lets the entry go.
    const bool crossingToOtherEnd =
        next && next->trackItemType == TrackItemType::trackchange && next->object().parent() == &object();
    const bool applies = !crossingToOtherEnd;
    if (logging)
        engine::log::debug(std::string("remove subs called, isremove") + boolText(applies) +
                           " changer:" + name());
    if (applies) {
        std::string text;
        for (std::size_t i = 0; i < subscription.size(); ++i) {
            text += "subs" + std::to_string(i) + ":" + nameOf(subscription[i].train.get()) +
                    "  train:" + train->name() + "\n";
            if (sameName(subscription[i].train, train)) {
                if (logging)
                    engine::log::debug(std::string("REMOVED SUBS") + boolText(true) + " changer:" + name());
                subscription.erase(subscription.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (logging) engine::log::debug(text);
    }
    // With A switched and B straight behind it, removing A makes the setting false. When the last
    // entry goes, the setting is left untouched.
    if (!subscription.empty()) switchTracks = subscription.front().switched;
}

// Index 0 is the head; an index outside the queue gives null.
TrackItem* ConnectingTrack::getSubscribedItem(int id) const {
    if (id < 0 || id >= static_cast<int>(subscription.size())) return nullptr;
    return subscription[static_cast<std::size_t>(id)].train.get();
}

// True just for the second train in the queue, when it and the head both go straight and the
// head's entry was made at another end. With A straight from CP0000 and B straight behind it,
// asking for B with the other end's item gives true; a third train gets false.
bool ConnectingTrack::compareWithFirstElement(TrackItem* train, TrackItem* end) const {
    int k = -1;
    for (std::size_t i = 0; i < subscription.size(); ++i)
        if (subscription[i].train.get() == train) k = static_cast<int>(i);
    // Covers the empty queue too, on which front() would be undefined.
    if (k < 0) return false;
    const TrackSubscription& head = subscription.front();
    return head.checkPoint.get() != end && head.train.get() != train &&
           head.switched == subscription[static_cast<std::size_t>(k)].switched && k == 1 && !head.switched;
}

// False means either a straight reservation or none at all. Entries are matched by identity here,
// not by name.
bool ConnectingTrack::getSwitchState(TrackItem* train) const {
    for (const auto& entry : subscription)
        if (entry.train.get() == train) return entry.switched;
    return false;
}
