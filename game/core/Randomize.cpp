#include "game/core/Randomize.h"

#include <cmath>
#include <limits>

std::uint32_t Randomize::newSeed() {
    return static_cast<std::uint32_t>(engine::Random::range(0, std::numeric_limits<int>::max()));
}

std::size_t Randomize::drawOffset(engine::RandomGenerator& source, std::size_t count) {
    // The generator's float range includes its upper end; draw again on exactly 1.
    float r = source.value();
    while (r >= 1.0f) r = source.value();
    auto offset = static_cast<std::size_t>(std::floor(static_cast<double>(count) * r));
    return offset < count ? offset : count - 1;
}
