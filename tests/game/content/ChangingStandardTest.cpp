// Content that names its shaders in another spelling is re-bound to the renderer's shaders when it
// is created; a name the renderer does not know keeps the material as it is, with a log line.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/content/ChangingStandard.h"

TEST(ChangingStandard, GathersTheRenderersBelowAndRebindsTheirMaterialsByShaderName) {
    engine::World world;
    engine::Object* root = world.createObject("Building");
    engine::Object* wall = world.createObject("Wall", root);
    auto* r = wall->addComponent<engine::Renderer>();
    auto plain = std::make_shared<engine::Material>("plaster", engine::colors::white, "standard");
    auto odd = std::make_shared<engine::Material>("glass", engine::colors::white, "Legacy Shaders/Glass");
    r->setSharedMaterials({plain, odd});
    engine::LogCapture log;
    auto* rebind = root->addComponent<ChangingStandard>();
    ASSERT_EQ(rebind->standard.size(), 1u);
    EXPECT_EQ(rebind->standard.front().get(), r);
    EXPECT_EQ(plain->shader, "Standard");
    EXPECT_EQ(odd->shader, "Legacy Shaders/Glass");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no shader named 'Legacy Shaders/Glass'"));
}
