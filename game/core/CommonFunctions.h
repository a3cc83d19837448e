#pragma once
// Small helpers shared across the game: re-mapping a value, a list in random order, copying a
// component onto another object.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

class CommonFunctions {
  public:
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, unclamped; from1 == to1 divides by zero.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // A new list with the elements of `list` in random order (the world's random source).
    // The input list is left empty.
    template <class T>
    static std::vector<T> Randomize(std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        while (!list.empty()) {
            int index = engine::Random::range(0, static_cast<int>(list.size()));
            result.push_back(std::move(list[static_cast<std::size_t>(index)]));
            list.erase(list.begin() + index);
        }
        return result;
    }

    // Adds to `destination` a new component of exactly the source's type carrying the source's
    // field values (references are shared, not cloned) and returns it.
    template <class T>
    static T* CopyComponent(const T& source, engine::Object& destination) {
        std::unique_ptr<engine::Component> copy = source.clone();
        return dynamic_cast<T*>(destination.addComponent(std::move(copy)));
    }
};
