#pragma once
// An in-place card-deck shuffle with a random source of its own.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class Randomize {
  public:
    // For i from 0 to n - 1: j = i + floor((n - i) * r) with r uniform in [0, 1); swap i and j.
    // The source is seeded from the world's generator, so runs stay reproducible.
    template <class T>
    static std::vector<T>& Fisher_Yates_CardDeck_Shuffle(std::vector<T>& list) {
        engine::RandomGenerator source(newSeed());
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = i + drawOffset(source, n - i);
            std::swap(list[i], list[j]);
        }
        return list;
    }

  private:
    static std::uint32_t newSeed();
    // floor(count * r) for r uniform in [0, 1), always below count.
    static std::size_t drawOffset(engine::RandomGenerator& source, std::size_t count);
};
