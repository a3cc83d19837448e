// Prefabs the fuzzer found to load with broken values: each loads as intended or is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "TestComponents.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

bool unit(const glm::quat& q) {
    return std::isfinite(glm::length(q)) && std::fabs(glm::length(q) - 1.0f) < 1e-5f;
}

}  // namespace

TEST(PrefabLoaderFuzzRegression, HugeQuaternionComponentsStillGiveAUnitRotation) {
    // The length overflowed to infinity in float, and normalising gave a zero quaternion.
    World world;
    Object* t =
        Resources::loadFromText(world, R"({"name": "A", "transform": {"quaternion": [1e38, 1e38, 1e38, 1e38]},
        "components": [{"type": "TrackItem", "turn": [0, 0, 3e38, 3e38]}]})",
                                "Huge");
    ASSERT_NE(t, nullptr);
    const glm::quat& r = t->transform.localRotation;
    EXPECT_TRUE(unit(r));
    EXPECT_NEAR(r.w, 0.5f, 1e-6f);
    EXPECT_NEAR(r.x, 0.5f, 1e-6f);
    const glm::quat& turn = t->getComponent<assettest::TrackItem>()->turn;
    EXPECT_TRUE(unit(turn));
    EXPECT_NEAR(turn.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(turn.w, std::sqrt(0.5f), 1e-6f);
}

TEST(PrefabLoaderFuzzRegression, TinyQuaternionsAreStillRefused) {
    World world;
    LogCapture log;
    EXPECT_EQ(Resources::loadFromText(
                  world, R"({"name": "A", "transform": {"quaternion": [1e-20, 0, 0, 1e-20]}})", "Tiny"),
              nullptr);
    EXPECT_TRUE(log.contains("a rotation quaternion cannot be zero")) << log.text();
}
