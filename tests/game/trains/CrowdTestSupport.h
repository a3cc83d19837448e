#pragma once
// Shared scaffolding of the platform crowd tests: figure pools, platforms with idle points, doors,
// and a crowd manager started in a seeded world.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "game/trains/HumanMovement.h"
#include "game/trains/PeopleManager.h"
#include "tests/support/Registries.h"

inline engine::Object* makeFigure(const std::string& name, engine::Object* pool) {
    engine::Object* f = engine::createObject(name, pool);
    f->addComponent<engine::Animator>()->addParameter("animint", engine::AnimatorParameterType::Int);
    f->setActive(false);
    return f;
}

inline engine::Object* makePool(const std::string& name, int size) {
    engine::Object* pool = engine::createObject(name);
    for (int i = 0; i < size; ++i) makeFigure(name + "_" + std::to_string(i), pool);
    return pool;
}

// A platform object; with idle points, a child "Idle Positions" holding them 1 unit apart at x = 4.
inline engine::Object* makePlatform(std::optional<int> idlePoints, const std::string& name = "Platform") {
    engine::Object* platform = engine::createObject(name);
    if (!idlePoints) return platform;
    engine::Object* idle = engine::createObject(PeopleManager::idlePositionsName, platform);
    for (int k = 0; k < *idlePoints; ++k) {
        engine::Object* p = engine::createObject("Idle" + std::to_string(k), idle);
        p->transform.localPosition = {4.0f, 0.0f, -static_cast<float>(k)};
        p->transform.setEulerAngles({0.0f, -90.0f, 0.0f});
    }
    return platform;
}

// Doors along x = 1.5, every `spacing` units from z = 0 towards -z, registered as boarding targets.
inline std::vector<engine::Object*> makeDoors(int count, float spacing) {
    std::vector<engine::Object*> doors;
    engine::Object* train = engine::createObject("Train");
    for (int i = 0; i < count; ++i) {
        engine::Object* d = engine::createObject("Door" + std::to_string(i), train);
        d->transform.localPosition = {1.5f, 0.0f, -spacing * static_cast<float>(i)};
        HumanMovement::addDoorTarget(*d);
        doors.push_back(d);
    }
    return doors;
}

inline int liveFigures(const std::vector<engine::Ref<engine::Object>>& set) {
    int n = 0;
    for (const auto& f : set) n += f ? 1 : 0;
    return n;
}

inline bool hasLiveMovement(engine::Object* figure) {
    for (HumanMovement* m : figure->getComponents<HumanMovement>())
        if (!m->isDestroyed()) return true;
    return false;
}

// A world with the two pools and a started PeopleManager; the "graphics" preference as given.
struct CrowdScene {
    engine::World world;
    engine::Object* pool1 = nullptr;
    engine::Object* pool2 = nullptr;
    PeopleManager* manager = nullptr;

    CrowdScene(int pool1Size, int pool2Size, std::optional<int> graphics = std::nullopt,
               std::uint32_t seed = 1, bool developer = false)
        : world(engine::WorldOptions{1.0 / 60.0, seed, developer}) {
        testsupport::resetAllRegistries();
        engine::Prefs::deleteAll();
        if (graphics) engine::Prefs::setInt("graphics", *graphics);
        pool1 = makePool(PeopleManager::pool1Name, pool1Size);
        pool2 = makePool(PeopleManager::pool2Name, pool2Size);
        manager = engine::createObject("People")->addComponent<PeopleManager>();
        world.runFrame();  // start
    }
    ~CrowdScene() {
        engine::Prefs::deleteAll();
        testsupport::resetAllRegistries();
    }

    void runSeconds(float s) { world.runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    engine::RoutineHandle run(engine::Routine r) { return manager->startRoutine(std::move(r), "test"); }
};
