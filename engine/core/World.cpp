/*
 * Runs one world: it owns the object trees, steps their components through each frame and ends
 * them. Components belong to their objects, but are also listed by raw pointer in a registry and
 * in the pass lists that runFrame visits. Instantiating clones a tree, remaps its references,
 * registers the components and then awakes them; start follows in a frame's start pass, before the
 * first update. Marked objects are freed near the end of a frame and a requested scene replaces
 * the active roots at the start of one, so both must clear the raw pointers before memory goes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
// The world that static calls such as Time::deltaTime reach; the constructor, runFrame and
// startRoutine switch it.
World* g_current = nullptr;

// Calls one component hook and logs what it throws, so a failing component does not stop the pass
// for the others. The component must outlive the call, since the handler reads its name.
template <class F>
void guarded(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::error(std::string(c->typeName()) + "." + hook + " on '" + c->object().name +
                   "' threw: " + e.what());
    } catch (...) {
        log::error(std::string(c->typeName()) + "." + hook + " on '" + c->object().name + "' threw");
    }
}

template <class F>
void forEachInTree(Object* o, F&& f) {
    f(o);
    for (Object* c : o->children()) forEachInTree(c, f);
}
}  // namespace

World::World(WorldOptions options) : options_(options), random_(options.seed) {
    // Remembered so that the destructor can hand the current role back to the world that had it
    // before.
    previous_ = g_current;
    g_current = this;
    scheduler_ = std::make_unique<Scheduler>(*this);
}

World::~World() {
    // Copied first because a destroy hook may create root objects, which would grow the lists
    // during iteration. Template roots are left out and get no hooks.
    std::vector<Object*> all;
    for (auto* roots : {&activeRoots_, &persistentRoots_})
        for (auto& r : *roots) all.push_back(r.get());
    for (Object* o : all) callDestroyHooks(o);
    scheduler_.reset();  // after the hooks, which may stop routines
    activeRoots_.clear();
    persistentRoots_.clear();
    templateRoots_.clear();
    components_.clear();
    frameHooks_.clear();
    drawHook_ = nullptr;
    while (!serviceOrder_.empty()) {
        // This copy keeps the service alive while its slot is emptied, so the service goes away at
        // key.reset(), after its slot stopped offering it. Working from the back leaves services
        // nearer the front in place for it.
        auto key = serviceOrder_.back();
        serviceOrder_.pop_back();
        for (auto& slot : services_) {
            if (slot == key) {
                slot.reset();
                break;
            }
        }
        key.reset();
    }
    if (g_current == this) g_current = previous_;
}

std::size_t World::nextServiceSlot() {
    // One counter for the whole process, so a slot number means the same in each world.
    static std::size_t next = 0;
    return next++;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no engine::World exists");
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- frames

void World::runFrame() {
    runFrame(options_.fixedDeltaTime);
}

void World::quit(int code) {
    if (quitRequested_) return;  // the first request decides the code
    quitRequested_ = true;
    exitCode_ = code;
    log::debug("quit requested with exit code " + std::to_string(code));
}

void World::runFrame(double deltaTime) {
    World* saved = g_current;
    g_current = this;
    inFrame_ = true;
    time_.unscaledDeltaTime = static_cast<float>(deltaTime);
    // With deltaTime 0.02 and time scale 0.5 this frame's scaled step is 0.01; unscaled time still
    // advances by 0.02.
    time_.deltaTime = static_cast<float>(deltaTime * time_.timeScale);

    // 1. a pending scene load
    applySceneLoad();

    // 2. start, before the first update (components made during this pass start next frame)
    const std::uint64_t madeBefore = nextId_;
    starting_.visit([&](Component* c) {
        // Components built by the scene load in step 1 have numbers below madeBefore and start in
        // this frame. With madeBefore at 10, one created by another's start() gets 10 or more and
        // waits.
        if (c->order_ >= madeBefore || c->started_ || !c->awoken_ || c->destroyed_ ||
            !c->isActiveAndEnabled())
            return;
        // Set before the call, so a start() that throws is not retried, and one that disables and
        // re-enables its component does not queue it again.
        c->started_ = true;
        starting_.remove(c);
        guarded(c, "start", [&] { c->start(); });
    });

    // 3. update
    updating_.visit([&](Component* c) {
        // Tested at each visit, because an earlier component's hook in the same pass may have
        // disabled or destroyed this one.
        if (isDue(c)) guarded(c, "update", [&] { c->update(); });
    });

    // 4. routines whose wait is over
    scheduler_->resumeWaiting();

    // 5. late update
    lateUpdating_.visit([&](Component* c) {
        if (isDue(c)) guarded(c, "lateUpdate", [&] { c->lateUpdate(); });
    });

    // 5b. the UI's pointer pass
    for (std::size_t i = 0; i < preDrawHooks_.size(); ++i) {
        // Copied before the call, since the list may grow and move its elements while the hook
        // runs.
        auto hook = preDrawHooks_[i];
        hook();
    }

    // 6. drawing
    if (drawHook_) drawHook_();

    // 7. routines waiting for the end of the frame
    scheduler_->resumeEndOfFrame();

    // 8. destruction
    destroyMarked();

    // 9. services, then time
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
        auto hook = frameHooks_[i];  // a hook may add hooks
        hook();
    }
    // Advanced last, so the steps above share one time value and the first frame runs at time 0
    // with frame count 0.
    time_.time += time_.deltaTime;
    time_.unscaledTime += deltaTime;
    time_.realtime += deltaTime;
    time_.frameCount += 1;
    inFrame_ = false;
    g_current = saved ? saved : this;
}

void World::runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
}

bool World::runUntil(const std::function<bool()>& predicate, int maxFrames) {
    // The predicate is tested before each frame and once after the last: a limit of 3 runs at most
    // 3 frames with up to 4 tests, and a limit of 0 just tests.
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        runFrame();
    }
    return predicate();
}

// ---------------------------------------------------------------- objects

std::vector<std::unique_ptr<Object>>& World::rootsOf(SceneSlot slot) {
    switch (slot) {
        case SceneSlot::Active:
            return activeRoots_;
        case SceneSlot::Persistent:
            return persistentRoots_;
        case SceneSlot::Template:
            return templateRoots_;
    }
    return activeRoots_;
}

std::unique_ptr<Object> World::takeOut(Object* o) {
    // Ownership passes to the caller: the object dies with the returned pointer unless placeUnder
    // takes it. The slot must still match the list that holds a root, or the search ends in the
    // throw.
    auto& list = o->parent_ ? o->parent_->children_ : rootsOf(o->slot_);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == o) {
            std::unique_ptr<Object> holder = std::move(*it);
            list.erase(it);
            o->parent_ = nullptr;
            return holder;
        }
    }
    throw std::logic_error("object '" + o->name + "' is not in its parent's list");
}

void World::placeUnder(std::unique_ptr<Object> o, Object* parent, SceneSlot slotIfRoot) {
    Object* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        // The slot is set on the whole subtree, because takeOut later uses it to choose the root
        // list.
        raw->setSlotRecursive(parent->slot_);
        parent->children_.push_back(std::move(o));
    } else {
        raw->parent_ = nullptr;
        raw->setSlotRecursive(slotIfRoot);
        rootsOf(slotIfRoot).push_back(std::move(o));
    }
    raw->refreshActiveInHierarchy();
}

Object* World::createObject(std::string name, Object* parent) {
    SceneSlot slot = parent ? parent->slot_ : SceneSlot::Active;
    auto o = std::make_unique<Object>(*this, std::move(name), slot);
    Object* raw = o.get();
    placeUnder(std::move(o), parent, slot);
    return raw;
}

Object* World::createTemplate(std::string name) {
    auto o = std::make_unique<Object>(*this, std::move(name), SceneSlot::Template);
    Object* raw = o.get();
    placeUnder(std::move(o), nullptr, SceneSlot::Template);
    return raw;
}

void World::destroyTemplate(Object* root) {
    if (!root || !root->isTemplate()) return;
    // The tree is freed when `holder` leaves scope; no destroy hooks are called.
    auto holder = takeOut(root);
}

// Copies the tree without registering or awaking anything, and records each original with its copy
// in `remap`. References are left for the caller to remap, as they may point at a part of the tree
// not copied yet.
std::unique_ptr<Object> World::cloneTree(const Object& original, SceneSlot slot, RefRemap& remap) {
    auto copy = std::make_unique<Object>(*this, original.name, slot);
    copy->active_ = original.active_;
    copy->transform.copyLocal(original.transform);
    remap.add(&original, copy.get());
    for (auto& c : original.components_) {
        std::unique_ptr<Component> cc = c->clone();
        cc->owner_ = copy.get();
        remap.add(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : original.children_) {
        auto cc = cloneTree(*child, slot, remap);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

Object* World::instantiate(const Object& original, Object* parent) {
    SceneSlot slot = parent ? parent->slot_ : SceneSlot::Active;
    RefRemap remap;
    std::unique_ptr<Object> copy = cloneTree(original, slot, remap);
    Object* root = copy.get();
    std::vector<Component*> made;
    forEachInTree(root, [&](Object* o) {
        for (auto& c : o->components_) made.push_back(c.get());
    });
    for (Component* c : made) c->remapRefs(remap);
    placeUnder(std::move(copy), parent, slot);
    // A copy placed under a template stays dormant: its components are neither registered nor
    // awoken.
    if (slot == SceneSlot::Template) return root;
    // Registering the whole tree before the first awake() gives its components consecutive order
    // numbers, ahead of anything an awake() creates.
    for (Component* c : made) registerComponent(c);
    for (Component* c : made)
        if (!c->destroyed_ && c->owner_->activeInHierarchy()) awakeComponent(c);
    return root;
}

Object* World::find(std::string_view name) const {
    // Searches depth first, parents before children, active roots before persistent ones; the
    // first match wins. Inactive objects are found too, templates are not.
    Object* found = nullptr;
    auto search = [&](auto& self, Object* o) -> bool {
        if (o->name == name) {
            found = o;
            return true;
        }
        for (auto& c : o->children_)
            if (self(self, c.get())) return true;
        return false;
    };
    for (auto* roots : {&activeRoots_, &persistentRoots_})
        for (auto& r : *roots)
            if (search(search, r.get())) return found;
    return nullptr;
}

std::vector<Object*> World::rootObjects() const {
    std::vector<Object*> out;
    for (auto& r : activeRoots_) out.push_back(r.get());
    for (auto& r : persistentRoots_) out.push_back(r.get());
    return out;
}

std::size_t World::componentCount() const {
    // Null entries belong to freed components whose slots have not been compacted yet.
    return static_cast<std::size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    for (Object* r : rootObjects()) forEachInTree(r, [&](Object*) { ++n; });
    return n;
}

// ---------------------------------------------------------------- component life

void World::registerComponent(Component* c) {
    // Numbers only grow and are not reused, so the registry stays in creation order and the pass
    // lists can search by number.
    c->order_ = nextId_++;
    components_.push_back(c);
}

void World::awakeComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        guarded(c, "awake", [&] { c->awake(); });
    }
    // Tested after awake(), which may itself have disabled or destroyed the component.
    // enableCalled_ keeps a repeated call from running onEnable twice.
    if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
        enterPasses(c);
        guarded(c, "onEnable", [&] { c->onEnable(); });
    }
}

bool World::isDue(const Component* c) {
    // started_ matters for a component enabled after this frame's start pass: it gets no update
    // until its start() was called.
    return c->started_ && !c->destroyed_ && !c->owner_->destroyed_ && c->isActiveAndEnabled();
}

void World::enterPasses(Component* c) {
    c->enableCalled_ = true;
    // A component enabled again after its start() goes back to its update passes without starting
    // twice.
    if (!c->started_) starting_.insert(c);
    const unsigned hooks = c->hooks();
    if (hooks & kUpdateHook) updating_.insert(c);
    if (hooks & kLateUpdateHook) lateUpdating_.insert(c);
}

void World::leavePasses(Component* c) {
    c->enableCalled_ = false;
    starting_.remove(c);
    updating_.remove(c);
    lateUpdating_.remove(c);
}

void World::HookList::insert(Component* c) {
    auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    // remove() leaves the entry with its order number, so a component that is switched off and on
    // takes up the same place again.
    if (at != entries.end() && at->order == c->order_) {
        if (!at->component) --holes;  // back in its old place
        at->component = c;
        return;
    }
    const auto index = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, Entry{c->order_, c});
    // Keeps the cursor on the same entry: with the cursor at 2, an insert at 1 pushes that entry
    // to 3, so the cursor must follow or the entry would come up twice.
    if (cursor != npos && index <= cursor) ++cursor;
}

void World::HookList::remove(const Component* c) {
    auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at == entries.end() || at->component != c) return;
    // Emptied instead of erased, so the indexes a running visit depends on do not shift.
    at->component = nullptr;
    ++holes;
}

void World::HookList::compact() {
    if (holes == 0 || cursor != npos) return;
    std::erase_if(entries, [](const Entry& e) { return !e.component; });
    holes = 0;
}

void World::activateTree(Object* o) {
    forEachInTree(o, [&](Object* obj) {
        if (!obj->activeInHierarchy()) return;
        // Looped by index because awake() or onEnable() may add components to this object and move
        // the list.
        for (std::size_t i = 0; i < obj->components_.size(); ++i) awakeComponent(obj->components_[i].get());
    });
}

void World::deactivateTree(Object* o) {
    forEachInTree(o, [&](Object* obj) {
        for (std::size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            if (c->enableCalled_) {
                leavePasses(c);
                guarded(c, "onDisable", [&] { c->onDisable(); });
            }
            // Outside the test above, so routines of a component that was not enabled stop as
            // well.
            scheduler_->stopAll(c);
        }
    });
}

void World::endComponent(Component* c) {
    // onDisable and onDestroy run only if their counterparts did. Routines are stopped last, which
    // also catches those started by these two hooks.
    if (c->enableCalled_) {
        leavePasses(c);
        guarded(c, "onDisable", [&] { c->onDisable(); });
    }
    if (c->awoken_) guarded(c, "onDestroy", [&] { c->onDestroy(); });
    if (scheduler_) scheduler_->stopAll(c);
}

void World::callDestroyHooks(Object* o) {
    // Marked before the hooks run, parent before children, so hooks already see the object as
    // destroyed. Nothing is freed here.
    o->destroyed_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->destroyed_ = true;
        endComponent(c);
    }
    for (std::size_t i = 0; i < o->children_.size(); ++i) callDestroyHooks(o->children_[i].get());
}

void World::destroyComponentNow(Component* c) {
    endComponent(c);
    Object* owner = c->owner_;
    for (auto& slot : components_) {
        if (slot == c) {
            // Cleared before the erase below frees the component; the empty slot stays until
            // compactComponents.
            slot = nullptr;
            ++freedComponents_;
        }
    }
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void World::destroyTreesNow(const std::vector<Object*>& roots) {
    // Hooks for all the trees run before any is freed, so a hook may still read objects in another
    // of them. The components are collected afterwards, to include those the hooks added.
    for (Object* o : roots) callDestroyHooks(o);
    std::unordered_set<Component*> freed;
    for (Object* o : roots)
        forEachInTree(o, [&](Object* obj) {
            for (auto& c : obj->components_) freed.insert(c.get());
        });
    if (!freed.empty()) {
        for (auto& slot : components_) {
            if (slot && freed.count(slot)) {
                slot = nullptr;
                ++freedComponents_;
            }
        }
    }
    for (Object* o : roots) {
        auto holder = takeOut(o);
        holder.reset();
    }
}

void World::destroyMarked() {
    // Hooks may mark more objects, which the next round handles. The cap ends a chain that keeps
    // marking; what is left then waits for the next frame.
    for (int round = 0; round < 32 && (!markedObjects_.empty() || !markedComponents_.empty()); ++round) {
        auto objects = std::move(markedObjects_);
        auto comps = std::move(markedComponents_);
        markedObjects_.clear();
        markedComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            // A component of an already destroyed object is freed along with that object.
            if (!c || c->owner_->destroyed_) continue;
            destroyComponentNow(c);
        }
        std::vector<Object*> roots;
        for (auto& ref : objects) {
            Object* o = ref.get();
            if (!o) continue;
            if (o->parent_ && o->parent_->destroyed_) continue;  // goes with its parent
            // Drops duplicates, as a second pass over the same object would reach freed memory.
            if (std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
        }
        destroyTreesNow(roots);
    }
    compactComponents();
}

void World::compactComponents() {
    if (freedComponents_ == 0) return;
    std::erase(components_, nullptr);
    freedComponents_ = 0;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(int index, SceneBuilder builder) {
    scenes_[index] = std::move(builder);
}

void World::loadScene(int index) {
    // Only noted here and applied when the next frame begins, so the caller's objects survive the
    // call. A later request replaces an earlier one.
    pendingScene_ = index;
}

void World::applySceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    // Cleared first, so a builder or destroy hook that asks for another scene has its request kept
    // for the next frame.
    pendingScene_ = -1;
    std::vector<Object*> roots;
    for (auto& r : activeRoots_) roots.push_back(r.get());
    // Persistent and template roots stay. activeScene_ changes after this, so the old scene's
    // destroy hooks still see the old index.
    destroyTreesNow(roots);
    compactComponents();
    activeScene_ = index;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log::error("no builder for scene " + std::to_string(index));
        return;
    }
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        log::error("building scene " + std::to_string(index) + " failed: " + e.what());
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Component* owner, Routine routine, std::string name) {
    // The scheduler is gone once the world's destructor has run the destroy hooks; callers then
    // get an empty handle, which tests false.
    if (!scheduler_) return {};
    World* saved = g_current;
    g_current = this;
    RoutineHandle h = scheduler_->start(owner, std::move(routine), std::move(name));
    g_current = saved;
    return h;
}
void World::stopRoutine(RoutineHandle handle) {
    if (scheduler_) scheduler_->stop(handle);
}
void World::stopAllRoutines(const Component* owner) {
    if (scheduler_) scheduler_->stopAll(owner);
}
bool World::isRunning(RoutineHandle handle) const {
    return scheduler_ && scheduler_->isRunning(handle);
}
int World::runningRoutineCount() const {
    return scheduler_ ? scheduler_->runningCount() : 0;
}
void World::setRoutineExceptionHook(std::function<void(const std::string&, const std::string&)> hook) {
    scheduler_->setExceptionHook(std::move(hook));
}

}  // namespace engine
