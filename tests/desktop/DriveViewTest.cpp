// The driving scene as `velmora --drive` opens it, in a window: the platform view at the start station
// shows the player's train beside its platform's edge line; from the cab the driver looks the way the
// train runs, over the cab's desk in the lower half of the view, with the cab's buttons beside it;
// the side view shows the locomotive on its rails, on the ground under the sky. The long runs
// between the views go undrawn, with the window closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/Screenshot.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "engine/spline/SplineController.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/DoorScript.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/presentation/CameraController.h"
#include "game/scenery/WorldBuilder.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/CabController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainData.h"
#include "tests/support/ProgramDrive.h"

using namespace engine;
using desktoptest::pixel;

namespace {

bool isBodyRed(glm::ivec3 c) {
    return c.r >= 40 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool isRust(glm::ivec3 c) {
    return c.r > c.g + 12 && c.g > c.b && c.r < 170;
}
bool isEdgeYellow(glm::ivec3 c) {
    return c.r > 120 && c.g > 100 && c.b < c.g / 2;
}
bool isGround(glm::ivec3 c) {
    return (c.g > c.b + 15 && c.g >= c.r - 40) || (c.r > c.b + 15 && c.g > c.b + 10);  // grass or fields
}
bool isDaySky(glm::ivec3 c) {
    return c.b > 150 && c.b > c.r + 20;
}
bool isCabDark(glm::ivec3 c) {  // the desk, its instrument panel and the cab's walls
    return std::max({c.r, c.g, c.b}) < 110 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 25;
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

// The share of the screen box around a locomotive's body (on screen) that shows the body's red; 0
// when the body is not drawn or not in view.
float redShare(const desktop::Image& img, const Camera& cam, const Object& locomotive) {
    const Renderer* body = nullptr;
    for (const Renderer* r : locomotive.getComponentsInChildren<Renderer>())
        if (r->object().name == "Body" && r->object().activeInHierarchy()) body = r;
    if (!body) return 0.0f;
    const ScreenBox box = project(cam, body->bounds(), glm::vec2(img.width, img.height));
    int red = 0, area = 0;
    for (int x = std::max(box.min.x, 0); x <= std::min(box.max.x, img.width - 1); ++x)
        for (int y = std::max(box.min.y, 0); y <= std::min(box.max.y, img.height - 1); ++y, ++area)
            red += isBodyRed(pixel(img, x, y));
    return area > 0 ? static_cast<float>(red) / static_cast<float>(area) : 0.0f;
}

// Whether some pixel of a small window round a screen point is of a colour class.
template <class Pred>
bool near(const desktop::Image& img, glm::vec3 s, int reach, Pred pred) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (pred(pixel(img, static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy))) return true;
    return false;
}

// Whether a screen point (pixels from the bottom-left) lies under the door panel, which a stop shows
// over the lower left of the view.
bool underDoorPanel(glm::vec3 s, glm::vec2 size) {
    DoorScript* script = DoorScript::current();
    DoorControl* doors = script ? script->doorControl.get() : nullptr;
    if (!doors || !doors->container || !doors->container->activeInHierarchy()) return false;
    const Rect r = RectTransform::screenRectOf(*doors->container, Rect{0.0f, 0.0f, size.x, size.y});
    constexpr float reach = 3.0f;  // the colour search's window round the point
    return s.x >= r.xMin() - reach && s.x <= r.xMax() + reach && s.y >= r.yMin() - reach &&
           s.y <= r.yMax() + reach;
}

}  // namespace

TEST(DriveViewTest, TheDriveShowsThePlayersTrainOnItsTrackUnderTheSkyFromEachCamera) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::ProgramDrive drive;
    desktop::DesktopFrontEnd fe{drive.world};
    // The loading screen closes some seconds after the train is built.
    auto loaded = [&] {
        Object* loader = drive.world.find("LoadRouteAssets");
        return loader && loader->getComponent<LoadRouteAssets>()->loadingScreenClosed;
    };
    ASSERT_TRUE(drive.world.runUntil(loaded, 1200));
    ASSERT_TRUE(Game::player);
    ASSERT_TRUE(desktoptest::openTestWindow(fe));
    ASSERT_TRUE(fe.step());
    Object* network = drive.world.find("Essentials");
    ASSERT_NE(network, nullptr);
    auto* data = Game::player->getComponent<TrainData>();
    ASSERT_TRUE(data && !data->TrainPattern.empty() && data->TrainPattern[0]);
    Object& locomotive = data->TrainPattern[0]->object();
    auto* controller = Game::player->getComponent<SplineController>();
    ASSERT_TRUE(controller && controller->spline());
    const Spline& track = *controller->spline();
    CameraController* cameras = CameraController::current();
    ASSERT_NE(cameras, nullptr);

    {
        // The start platform's view, out on the platform ahead of the cab looking back along the
        // train: the platform's yellow edge line and the locomotive's red.
        SCOPED_TRACE("station view");
        EXPECT_EQ(cameras->currentallAngle, CameraPermitType::Platform);
        Camera* cam = Camera::mainOf(drive.world);
        ASSERT_NE(cam, nullptr);
        const desktop::Image& img = fe.lastFrame();
        const glm::vec2 size(img.width, img.height);
        // Per edge line: the far platform's edge lies behind the player's train from this camera, so
        // the near platform's line is the one that shows, mostly yellow.
        int bestEdges = 0, bestSeen = 0;
        for (Renderer* r : network->getComponentsInChildren<Renderer>()) {
            if (r->object().name != "Edge Line" || r->mesh.points.size() < 2) continue;
            const std::vector<glm::vec3>& pts = r->mesh.points;
            int edges = 0, seen = 0;
            for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
                glm::vec3 side =
                    glm::normalize(glm::cross(glm::vec3(0, 1, 0), pts[i + 1] - pts[i - 1])) * r->mesh.offset;
                if (glm::length(pts[i] - cam->transform().position()) > 120.0f) continue;
                glm::vec3 s = cam->worldToScreenPoint(pts[i] + side, size);
                if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x >= size.x - 2 || s.y >= size.y - 2) continue;
                if (underDoorPanel(s, size)) continue;
                ++seen;
                edges += near(img, s, 2, isEdgeYellow);
            }
            if (edges > bestEdges) bestEdges = edges, bestSeen = seen;
        }
        EXPECT_GE(bestEdges, 2) << "the platform edge lines at the start";
        EXPECT_GE(bestEdges * 2, bestSeen) << "most of the edge line in view is yellow";
        EXPECT_GT(redShare(img, *cam, locomotive), 0.25f) << "the locomotive beside the platform";
    }

    // The start platform hands over to the driver's view once the doors were opened (O) and the
    // passengers have boarded; the window opens again for it.
    fe.close();
    auto driving = [cameras] {
        return !cameras->isfirst && cameras->currentCategory == CameraCategory::Driver;
    };
    engine::Input::of(drive.world).pressKey(engine::Key::O);
    drive.world.runFrame();
    engine::Input::of(drive.world).releaseKey(engine::Key::O);
    ASSERT_TRUE(drive.world.runUntil(driving, 1500));
    drive.world.runFrames(30);
    ASSERT_TRUE(desktoptest::openTestWindow(fe));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(fe.step());
    {
        // From the cab: the view along the way the train runs (towards its front point), the ground
        // beside the line far ahead through the windscreen, the cab's desk in the lower half.
        SCOPED_TRACE("driver view");
        EXPECT_EQ(cameras->currentallAngle, CameraPermitType::Driver);
        const desktop::Image& img = fe.lastFrame();
        const glm::vec2 size(img.width, img.height);
        Camera* cam = Camera::mainOf(drive.world);
        ASSERT_NE(cam, nullptr);
        const auto* body = locomotive.getComponent<PhysicalPosition>();
        ASSERT_TRUE(body && body->reference[1]);
        const float rearAt = body->reference[1]->getComponent<SplineController>()->position();
        const float ahead = controller->position() > rearAt ? 150.0f : -150.0f;
        const glm::vec3 forward = track.tangentAt(controller->position()) * (ahead > 0 ? 1.0f : -1.0f);
        EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(forward)), 0.9f)
            << "the cab looks the way the train runs";
        // The ground on one side of the line or the other (the station's buildings may stand on one).
        bool ground = false;
        std::string seen;
        for (float side : {30.0f, -30.0f}) {
            const float at = controller->position() + ahead;
            const glm::vec3 beside =
                track.pointAt(at) +
                glm::normalize(glm::cross(glm::vec3(0, 1, 0), track.tangentAt(at))) * side;
            const glm::vec3 g = cam->worldToScreenPoint(beside + glm::vec3(0.0f, -0.5f, 0.0f),
                                                        glm::vec2(img.width, img.height));
            if (g.z <= 0.0f || g.x < 0 || g.y < 0 || g.x >= img.width || g.y >= img.height) continue;
            const glm::ivec3 gc = pixel(img, static_cast<int>(g.x), static_cast<int>(g.y));
            ground = ground || isGround(gc);
            seen += " " + std::to_string(gc.r) + "," + std::to_string(gc.g) + "," + std::to_string(gc.b);
        }
        EXPECT_TRUE(ground) << "ground ahead:" << seen;
        // The desk across the lower half of the view.
        Renderer* desk = nullptr;
        for (Renderer* r : locomotive.getComponentsInChildren<Renderer>())
            if (r->object().name == "CabDesk") desk = r;
        ASSERT_NE(desk, nullptr);
        const glm::vec3 deskAt = cam->worldToScreenPoint(desk->bounds().center, size);
        EXPECT_GT(deskAt.z, 0.0f);
        EXPECT_LT(deskAt.y, size.y * 0.5f) << "the desk in the lower half";
        int dark = 0, lower = 0;
        for (int y = 0; y < img.height / 2; y += 4)
            for (int x = 0; x < img.width; x += 4, ++lower) dark += isCabDark(pixel(img, x, y));
        EXPECT_GT(dark * 4, lower) << "the cab's interior fills much of the lower half";
        // The cab's buttons on their canvas.
        CabController* cab = CabController::current();
        ASSERT_NE(cab, nullptr);
        EXPECT_TRUE(cab->canvasShown());
        int buttons = 0;
        for (const auto& item : cab->cabObjects) {
            const Button* b = item && item->cabButton ? item->cabButton.get() : nullptr;
            if (!b || !b->object().activeInHierarchy()) continue;
            const auto* image = b->object().getComponent<Image>();
            ASSERT_NE(image, nullptr);
            const Rect r = RectTransform::screenRectOf(b->object(), Rect{0.0f, 0.0f, size.x, size.y});
            const glm::ivec3 shown =
                pixel(img, static_cast<int>(r.xMin()) + 4, static_cast<int>(r.center().y));
            // Its colour over whatever lies behind it, at half strength while it cannot be pressed.
            const float a = image->color.a, dim = b->isInteractable() ? 1.0f : 0.5f;
            const glm::vec3 own =
                glm::vec3(image->color.r, image->color.g, image->color.b) * dim * a * 255.0f;
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(shown[c], own[c] - 6.0f) << b->object().name << " channel " << c;
                EXPECT_LE(shown[c], own[c] + (1.0f - a) * 255.0f + 6.0f)
                    << b->object().name << " channel " << c;
            }
            ++buttons;
        }
        EXPECT_GE(buttons, 5) << "the cab's buttons show";
    }

    // The category key twice more gives the exterior views, the second angle key the side view
    // (its permit owned).
    engine::Input& in = engine::Input::of(drive.world);
    auto tap = [&](engine::Key key) {
        in.pressKey(key);
        ASSERT_TRUE(fe.step());
        in.releaseKey(key);
        ASSERT_TRUE(fe.step());
    };
    tap(engine::Key::C);
    tap(engine::Key::C);
    ASSERT_EQ(cameras->currentCategory, CameraCategory::Exterior);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(fe.step());
    if (Permit* side = MainController::permitController->GetPermit(706)) side->state = PermitState::purchased;
    tap(engine::Key::Digit2);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(fe.step());
    // The frame-rate check's notice ("Graphics set to ...") may have come up by now: its Okay
    // closes it, as a player would, so that it does not cover the view.
    if (engine::Dialogs::instance().isShowing()) {
        engine::Dialogs::instance().press();
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(fe.step());
    }
    SCOPED_TRACE("side view");
    EXPECT_EQ(cameras->currentallAngle, CameraPermitType::Side);
    Camera* cam = Camera::mainOf(drive.world);
    ASSERT_NE(cam, nullptr);
    const desktop::Image& img = fe.lastFrame();
    const glm::vec2 size(img.width, img.height);

    // The locomotive's body: its red shows in the screen box around it.
    EXPECT_GT(redShare(img, *cam, locomotive), 1.0f / 40.0f);

    // The rail nearer the camera, seen under the locomotive between its bogies.
    const glm::vec3 eye = cam->transform().position();
    const glm::vec3 centre = locomotive.transform.position();
    float middle = controller->position(), best = std::numeric_limits<float>::max();
    for (float d = -20.0f; d <= 0.0f; d += 0.25f) {
        const float off = glm::length(track.pointAt(controller->position() + d) - centre);
        if (off < best) best = off, middle = controller->position() + d;
    }
    int railsSeen = 0;
    for (float along : {-3.0f, 3.0f}) {
        const float at = middle + along;
        const glm::vec3 p = track.pointAt(at);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), track.tangentAt(at)));
        glm::vec3 rail = p + right * (0.5f * WorldBuilder::kGauge);
        const glm::vec3 other = p - right * (0.5f * WorldBuilder::kGauge);
        if (glm::length(other - eye) < glm::length(rail - eye)) rail = other;
        const glm::vec3 s = cam->worldToScreenPoint(rail, size);
        EXPECT_GT(s.z, 0.0f);
        if (underDoorPanel(s, size)) continue;
        ++railsSeen;
        EXPECT_TRUE(near(img, s, 3, isRust)) << "rail at " << along;
    }
    EXPECT_GE(railsSeen, 1) << "the rail shows beside the door panel";

    // Sky above it all.
    glm::ivec3 sky = pixel(img, img.width / 2, img.height - 3);
    EXPECT_TRUE(isDaySky(sky)) << sky.r << "," << sky.g << "," << sky.b;

    // The start station's scenery group, streamed in behind the loading screen: its hall's red roof
    // stands where the hall is, seen from beyond the line in front of it.
    Object* group = drive.world.find("Aldenbrück");
    Object* hall = group ? group->findPath("LowDetails/StationBuilding/Hall") : nullptr;
    Object* roof = group ? group->findPath("LowDetails/StationBuilding/Hall Roof") : nullptr;
    ASSERT_TRUE(hall && roof);
    if (auto* follow = cam->object().getComponent<SmoothFollow>()) follow->setEnabled(false);
    const glm::vec3 hallCentre = hall->getComponent<Renderer>()->bounds().center;
    const glm::vec3 towardsLine = glm::normalize((track.pointAt(150.0f) - hallCentre) * glm::vec3(1, 0, 1));
    cam->transform().setPosition(hallCentre + towardsLine * 40.0f + glm::vec3(0.0f, 2.0f, 0.0f));
    cam->transform().lookAt(hallCentre);
    ASSERT_TRUE(fe.step());
    const desktop::Image& view = fe.lastFrame();
    if (const char* keep = std::getenv("VELMORA_KEEP_VIEW")) desktop::writePng(view, keep);
    const glm::vec3 at = cam->worldToScreenPoint(roof->getComponent<Renderer>()->bounds().center, size);
    const glm::ivec3 tile = pixel(view, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(tile.r > tile.g + 30 && tile.r > tile.b + 30)
        << "roof: " << tile.r << "," << tile.g << "," << tile.b;
}
