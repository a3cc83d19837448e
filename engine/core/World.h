#pragma once
// The world owns every scene, object, routine and service and runs the frame.
//
// A frame runs in a fixed order: a pending scene load, `awake`/`start` of new components, every
// `update`, the routines whose wait is over (in start order), `lateUpdate`, the UI's pointer pass
// (engine::UiPointer, the same in a window, headless and in tests: clicks reach widgets here, before
// drawing) and the immediate-mode panels (engine::ImmediateGui: passes that add their controls anew
// each frame, whose buttons take the presses they lie under; the game-services stand-in's
// leaderboard list is one, and in a window the advertisement stand-in's full-screen engine::AdPanel),
// drawing, end-of-frame routines, destruction of what was marked, then HTTP polling, preference
// flushing and time. Headless runs use a fixed 1/60 s step and a seeded generator.
//
// A frame costs what changes, not what exists: the world keeps, in creation order, the enabled
// components of active objects that have not started and those whose class overrides `update` or
// `lateUpdate` (joined on enable, left on disable and destruction), so idle objects cost nothing per
// frame. Each object keeps its active-in-hierarchy flag (worked out again on `setActive` and
// re-parenting), `getComponent<T>` reads a per-class table instead of casting, and a Transform keeps
// its world matrices until its local values or anything above it change (`worldVersion()` tells
// when they did). Audio sources and listeners join the AudioSystem while enabled; mixing visits only
// them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Scheduler;

struct WorldOptions {
    double fixedDeltaTime = 1.0 / 60.0;
    std::uint32_t seed = 0;
    bool developer = false;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the engine's static helpers (Time, Random, Object::find, ...) act on.
    static World& current();
    static World* currentOrNull();

    // --- frames
    void runFrame();                  // with the fixed frame time
    void runFrame(double deltaTime);  // the front end's measured frame time
    void runFrames(int n);
    // Runs frames until the predicate holds (tested before each frame); false if it never did.
    bool runUntil(const std::function<bool()>& predicate, int maxFrames);
    double fixedDeltaTime() const { return options_.fixedDeltaTime; }
    const WorldOptions& options() const { return options_; }
    bool developer() const { return options_.developer; }
    void setDeveloper(bool on) { options_.developer = on; }

    TimeState& time() { return time_; }
    bool inFrame() const { return inFrame_; }
    RandomGenerator& random() { return random_; }

    // --- objects
    Object* createObject(std::string name, Object* parent = nullptr);
    // An object outside every scene (templates): never awake, never updated.
    Object* createTemplate(std::string name);
    Object* instantiate(const Object& original, Object* parent = nullptr);
    Object* find(std::string_view name) const;
    std::vector<Object*> rootObjects() const;  // active scene, then persistent ones
    void destroyTemplate(Object* root);

    // --- scenes
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(int index, SceneBuilder builder);
    // Applied at the start of the next frame.
    void loadScene(int index);
    int activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    // --- routines
    RoutineHandle startRoutine(Component* owner, Routine routine, std::string name = {});
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines(const Component* owner);
    bool isRunning(RoutineHandle handle) const;
    int runningRoutineCount() const;
    // Called when a routine ends with an exception (after the log line).
    void setRoutineExceptionHook(
        std::function<void(const std::string& routine, const std::string& what)> hook);

    // --- services: one instance per world, made on first use and freed after every object.
    template <class T>
    T& service() {
        const std::size_t slot = serviceSlot<T>();
        if (slot < services_.size() && services_[slot]) return *static_cast<T*>(services_[slot].get());
        auto holder = std::make_shared<T>();
        T& ref = *holder;
        if (slot >= services_.size()) services_.resize(slot + 1);
        services_[slot] = holder;
        serviceOrder_.push_back(holder);
        return ref;
    }
    template <class T>
    T* findService() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }
    // Runs at step 9 of every frame, before time advances, in the order added.
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
    // The front end's drawing (step 6).
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    // Runs after late update and before drawing (between steps 5 and 6), in the order added: the UI's
    // pointer pass, so that a click's handlers run and are drawn in the frame that sees the release.
    void addPreDrawHook(std::function<void()> hook) { preDrawHooks_.push_back(std::move(hook)); }

    // --- quitting: asks the front end to end the program with this exit code after the frame.
    void quit(int code = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    std::size_t componentCount() const;
    std::size_t objectCount() const;

  private:
    friend class Object;
    friend class Component;
    friend struct WaitAwaiter;

    // A small number per service class, handed out on first use: the service's place in services_.
    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }

    // Components in creation order that a frame pass visits; entries leave as null holes while a
    // pass may be walking the list, and the holes close once no pass is.
    struct HookList {
        struct Entry {
            std::uint64_t order;
            Component* component;
        };
        std::vector<Entry> entries;
        std::size_t cursor = npos;  // the entry a pass is visiting
        std::size_t holes = 0;
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);

        void insert(Component* c);
        void remove(const Component* c);
        void compact();
        // Visits the entries in order, taking in those added behind the visited one.
        template <class F>
        void visit(F&& f) {
            for (cursor = 0; cursor < entries.size(); ++cursor)
                if (Component* c = entries[cursor].component) f(c);
            cursor = npos;
            compact();
        }
    };

    void registerComponent(Component* c);
    void awakeComponent(Component* c);
    // onEnable is due (or onDisable): the component joins (or leaves) the frame's passes.
    void enterPasses(Component* c);
    void leavePasses(Component* c);
    // Started, enabled, on an active object and not marked for destruction.
    static bool isDue(const Component* c);
    void activateTree(Object* o);
    void deactivateTree(Object* o);
    void destroyMarked();
    void destroyComponentNow(Component* c);
    void destroyTreesNow(const std::vector<Object*>& roots);
    void callDestroyHooks(Object* o);
    void endComponent(Component* c);
    void applySceneLoad();
    std::vector<std::unique_ptr<Object>>& rootsOf(SceneSlot slot);
    std::unique_ptr<Object> takeOut(Object* o);
    void placeUnder(std::unique_ptr<Object> o, Object* parent, SceneSlot slotIfRoot);
    std::unique_ptr<Object> cloneTree(const Object& original, SceneSlot slot, RefRemap& remap);
    void compactComponents();

    WorldOptions options_;
    TimeState time_;
    RandomGenerator random_;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<Object>> activeRoots_;
    std::vector<std::unique_ptr<Object>> persistentRoots_;
    std::vector<std::unique_ptr<Object>> templateRoots_;
    std::vector<Component*> components_;  // creation order; null entries once freed
    std::size_t freedComponents_ = 0;     // null entries in components_
    HookList starting_;                   // enabled, not yet started
    HookList updating_;                   // enabled, with an update hook
    HookList lateUpdating_;               // enabled, with a late update hook
    std::vector<Ref<Object>> markedObjects_;
    std::vector<Ref<Component>> markedComponents_;
    std::uint64_t nextId_ = 1;

    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;

    std::unique_ptr<Scheduler> scheduler_;
    std::function<void()> drawHook_;
    std::vector<std::function<void()>> frameHooks_;
    std::vector<std::function<void()>> preDrawHooks_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::vector<std::shared_ptr<void>> services_;  // by serviceSlot, empty where none was made
    std::vector<std::shared_ptr<void>> serviceOrder_;
    bool inFrame_ = false;
};

}  // namespace engine
