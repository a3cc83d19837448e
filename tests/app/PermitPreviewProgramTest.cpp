// The permit preview reached in the program: in a developer run the key L in the permit shop opens
// the preview scene on the permit shown, L there plays its showcase and Esc goes back to the menus;
// without the developer setting the key does nothing.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/menus/PermitScreenController.h"
#include "game/presentation/PreviewController.h"
#include "game/presentation/PreviewScene.h"
#include "tests/app/MenuProgram.h"

namespace {

void pressKey(MenuProgram& program, engine::Key key) {
    engine::Input& input = engine::Input::of(*program.world);
    input.pressKey(key);
    program.frames(1);
    input.releaseKey(key);
    program.frames(2);
}

PreviewController* showcase() {
    engine::Object* o = engine::Object::find("PreviewController");
    return o ? o->getComponent<PreviewController>() : nullptr;
}

}  // namespace

TEST(PermitPreviewProgram, TheShopsKeyLOpensThePreviewOfTheShownPermitAndEscGoesBack) {
    testsupport::TempFolder data;
    MenuProgram program(data);
    ASSERT_TRUE(program.bootToMainMenu());
    program.click({"PermitButton"});
    program.click({"Permit", "Tabs", "Loco", "Button"});
    program.click({"Permit", "Grid", "Regional Set"});
    ASSERT_EQ(PermitScreenController::current()->currentPermit->permitId, 403);

    pressKey(program, engine::Key::L);
    EXPECT_EQ(program.world->activeScene(), 1) << "a developer key";

    program.world->setDeveloper(true);
    pressKey(program, engine::Key::L);
    ASSERT_EQ(program.world->activeScene(), PreviewScene::kSceneIndex);
    PreviewController* show = showcase();
    ASSERT_TRUE(show && show->preview);
    EXPECT_EQ(show->preview->perm->permitId, 403);
    // The regional set's own model (its first car), not the starter locomotive's.
    const engine::Object& model = *show->preview->previewObject;
    EXPECT_NE(model.child("Seats"), nullptr);
    EXPECT_EQ(model.child("Wiper1"), nullptr);
    EXPECT_EQ(engine::Camera::mainOf(*program.world), show->previewCam.get());

    pressKey(program, engine::Key::L);
    EXPECT_TRUE(show->CanvasContainer->activeInHierarchy());
    EXPECT_EQ(show->permitName->text, "Regional Set");
    EXPECT_TRUE(show->zooming);

    pressKey(program, engine::Key::Escape);
    ASSERT_TRUE(program.bootToMainMenu());
    EXPECT_EQ(program.world->activeScene(), 1);
    EXPECT_EQ(showcase(), nullptr);
}
