#pragma once
// Seedable uniform random numbers of the current world.
#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint32_t seed = 0) : gen_(seed) {}
    void seed(std::uint32_t seed) { gen_.seed(seed); }
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 gen_;
};

class Random {
  public:
    static int range(int minInclusive, int maxExclusive);
    static float range(float min, float max);
    static float value();
    static void seed(std::uint32_t seed);
};

}  // namespace engine
