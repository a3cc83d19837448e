// The driving scene as `velmora --drive` opens it, in a window: until the game has cameras and
// scenery of its own, the program's stand-ins show the player's train on its track under the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "DesktopTestSupport.h"
#include "app/DriveCamera.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "tests/app/ProgramDrive.h"

using namespace engine;
using desktoptest::pixel;

namespace {

// Lit by ambient light only until the drive has a sun: the body's red and the ballast's brown
// come out dark.
bool isBodyRed(glm::ivec3 c) {
    return c.r >= 40 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool isBallast(glm::ivec3 c) {
    return c.r > c.g && c.g > c.b && c.r < 120 && c.r < 2 * c.g;
}
bool isDaySky(glm::ivec3 c) {
    return c.b > 150 && c.b > c.r + 20;
}

// The screen box (pixels from the bottom-left) around a world box.
struct ScreenBox {
    glm::ivec2 min{std::numeric_limits<int>::max()}, max{std::numeric_limits<int>::min()};
};
ScreenBox project(const Camera& cam, const Bounds& b, glm::vec2 size) {
    ScreenBox box;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                         i & 4 ? b.max().z : b.min().z};
        glm::vec3 s = cam.worldToScreenPoint(corner, size);
        box.min = glm::min(box.min, glm::ivec2(s));
        box.max = glm::max(box.max, glm::ivec2(s));
    }
    return box;
}

}  // namespace

TEST(DriveViewTest, TheDriveShowsThePlayersTrainOnItsTrackUnderTheSky) {
    SKIP_WITHOUT_DISPLAY();
    apptest::ProgramDrive drive;
    desktop::DesktopFrontEnd fe{drive.world};
    desktop::DesktopOptions options;
    options.audio = false;
    options.fixedFrameTime = true;
    ASSERT_TRUE(fe.open(options));
    fe.setKeepFrame(true);
    // The loading screen closes some seconds after the train is built.
    auto loaded = [&] {
        Object* loader = drive.world.find("LoadRouteAssets");
        return loader && loader->getComponent<LoadRouteAssets>()->loadingScreenClosed;
    };
    for (int i = 0; i < 1200 && !loaded(); ++i) ASSERT_TRUE(fe.step());
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(Game::player);
    ASSERT_TRUE(fe.step());

    Camera* cam = Camera::mainOf(drive.world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name, app::DriveCamera::kObjectName);
    const desktop::Image& img = fe.lastFrame();
    const glm::vec2 size(img.width, img.height);

    // The locomotive's body: its red fills a good part of the screen box around it (the roof and
    // the first coach cover the rest).
    auto* data = Game::player->getComponent<TrainData>();
    ASSERT_TRUE(data && !data->TrainPattern.empty() && data->TrainPattern[0]);
    Object& locomotive = data->TrainPattern[0]->object();
    Renderer* body = nullptr;
    for (Renderer* r : locomotive.getComponentsInChildren<Renderer>())
        if (r->object().name == "Body") body = r;
    ASSERT_NE(body, nullptr);
    const ScreenBox box = project(*cam, body->bounds(), size);
    int red = 0, area = 0;
    for (int x = std::max(box.min.x, 0); x <= std::min(box.max.x, img.width - 1); ++x)
        for (int y = std::max(box.min.y, 0); y <= std::min(box.max.y, img.height - 1); ++y, ++area)
            red += isBodyRed(pixel(img, x, y));
    ASSERT_GT(area, 0);
    EXPECT_GT(red, area / 20);

    // The track ahead of the train, between the locomotive and the horizon.
    auto* controller = Game::player->getComponent<SplineController>();
    ASSERT_TRUE(controller && controller->spline());
    for (float ahead : {40.0f, 80.0f, 160.0f}) {
        glm::vec3 s =
            cam->worldToScreenPoint(controller->spline()->pointAt(controller->position() + ahead), size);
        EXPECT_GT(s.z, 0.0f);
        glm::ivec3 c = pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_TRUE(isBallast(c)) << ahead << ": " << c.r << "," << c.g << "," << c.b;
    }

    // Sky above it all.
    glm::ivec3 sky = pixel(img, img.width / 2, img.height - 3);
    EXPECT_TRUE(isDaySky(sky)) << sky.r << "," << sky.g << "," << sky.b;
}
