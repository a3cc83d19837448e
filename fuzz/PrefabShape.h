#pragma once
// Loading prefab text, with checks on the object tree made from it: every transform is finite with a unit
// rotation, and an instantiated copy has the template's shape.
#include <cmath>
#include <typeinfo>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace fuzz {

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Depth first; gives the number of objects.
inline int checkSaneTree(const engine::Object& o) {
    const engine::Transform& t = o.transform;
    FUZZ_CHECK(finite(t.localPosition));
    FUZZ_CHECK(finite(t.localScale));
    const glm::quat& q = t.localRotation;
    FUZZ_CHECK(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    FUZZ_CHECK(std::fabs(glm::length(q) - 1.0f) < 1e-3f);
    int count = 1;
    for (int i = 0; i < o.childCount(); ++i) {
        const engine::Object* child = o.childAt(i);
        FUZZ_CHECK(child != nullptr);
        FUZZ_CHECK(child->parent() == &o);
        count += checkSaneTree(*child);
    }
    return count;
}

inline bool same(const glm::vec3& a, const glm::vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline void checkSameShape(const engine::Object& a, const engine::Object& b) {
    FUZZ_CHECK(a.name == b.name);
    FUZZ_CHECK(a.activeSelf() == b.activeSelf());
    FUZZ_CHECK(same(a.transform.localPosition, b.transform.localPosition));
    FUZZ_CHECK(same(a.transform.localScale, b.transform.localScale));
    FUZZ_CHECK(a.transform.localRotation == b.transform.localRotation);
    FUZZ_CHECK(a.components().size() == b.components().size());
    for (std::size_t i = 0; i < a.components().size(); ++i) {
        const engine::Component& ca = *a.components()[i];
        const engine::Component& cb = *b.components()[i];
        FUZZ_CHECK(typeid(ca) == typeid(cb));
        FUZZ_CHECK(ca.enabled() == cb.enabled());
    }
    FUZZ_CHECK(a.childCount() == b.childCount());
    for (int i = 0; i < a.childCount(); ++i) checkSameShape(*a.childAt(i), *b.childAt(i));
}

enum class Copy { instantiate, loadAgain };

// One prefab text in a world of its own: it either fails to load, leaving nothing in the scene, or
// gives a sane template. With Copy::instantiate the template's instantiated copy must have its
// shape and run a frame (for components whose awake and update are harmless); with Copy::loadAgain
// a second load of the same text must give the same shape.
inline void loadPrefab(std::string_view text, Copy copyBy) {
    engine::World world;
    engine::Object* root = engine::Resources::loadFromText(world, text, "Fuzz");
    if (!root) {
        FUZZ_CHECK(world.objectCount() == 0);
        return;
    }
    FUZZ_CHECK(root->isTemplate());
    FUZZ_CHECK(root->parent() == nullptr);
    FUZZ_CHECK(!root->activeInHierarchy());
    const int objects = checkSaneTree(*root);
    if (copyBy == Copy::loadAgain) {
        engine::Object* again = engine::Resources::loadFromText(world, text, "Fuzz");
        FUZZ_CHECK(again != nullptr);
        checkSameShape(*root, *again);
        return;
    }
    engine::Object* copy = engine::instantiate(*root);
    FUZZ_CHECK(copy != nullptr);
    FUZZ_CHECK(!copy->isTemplate());
    checkSameShape(*root, *copy);
    FUZZ_CHECK(world.objectCount() == static_cast<std::size_t>(objects));
    world.runFrame();  // awake, start and one update of the copy's components
}

}  // namespace fuzz
