/*
 * Turns raw generator output into integers and floats within a range. The static functions draw
 * from the current world's generator, so they share one sequence and one seed.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {

int RandomGenerator::range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first avoids overflow: from -2000000000 to 2000000000 the span is 4000000000, too
    // large for an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t draw = (static_cast<std::uint64_t>(gen_()) << 32) | gen_();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::range(float min, float max) {
    // Dividing by the largest output lets the unit value reach exactly 1.
    double unit = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::range(int minInclusive, int maxExclusive) {
    return World::current().random().range(minInclusive, maxExclusive);
}
float Random::range(float min, float max) {
    return World::current().random().range(min, max);
}
float Random::value() {
    return World::current().random().value();
}
void Random::seed(std::uint32_t seed) {
    World::current().random().seed(seed);
}

}  // namespace engine
