// The window draws a scene built here: ground, a track ribbon, a train and a signal with a lit lamp,
// then finds each by its colour where the camera puts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "DesktopTestSupport.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

using namespace engine;
using desktoptest::isBlue;
using desktoptest::isGreenGround;
using desktoptest::isRed;
using desktoptest::isTrackBrown;
using desktoptest::pixel;

namespace {
// Each colour has a different strongest channel (red for the track, blue for the train, green for
// the ground), because the tests tell the objects apart by the colour of single pixels.
const Color kTrack{0.35f, 0.22f, 0.12f, 1};
const Color kTrain{0.1f, 0.25f, 0.9f, 1};
const Color kGround{0.3f, 0.55f, 0.25f, 1};

// Makes a new material on each call, so a caller can change the returned renderer's shader or glow
// without touching another object.
Renderer* addRenderer(World& world, const char* name, Mesh mesh, glm::vec3 at, Color color) {
    Object* o = world.createObject(name);
    o->transform.localPosition = at;
    auto* r = o->addComponent<Renderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(std::make_shared<Material>(name, color));
    return r;
}

// The points are shared by build() and the tests, which look for a colour where each point lands
// on the screen. Nothing is placed at trackAt or groundAt: they are spots on the ribbon and the
// ground that must stay in plain view.
struct Scene {
    glm::vec3 trainAt{0, 1.9f, 20};
    glm::vec3 lampAt{3, 5.5f, 30};
    glm::vec3 trackAt{0, 0.3f, 8};
    glm::vec3 groundAt{-8, 0, 14};
    Object* train = nullptr;

    void build(World& world, bool withCamera) {
        addRenderer(world, "ground", Mesh::plane(200, 200), {0, 0, 0}, kGround);
        std::vector<glm::vec3> line;
        // 41 points 3 apart, from z -20 to z 100, so the ribbon runs under trackAt (z 8) and the
        // train (z 20).
        for (int i = 0; i <= 40; ++i) line.push_back({0, 0.3f, -20.0f + 3.0f * i});
        addRenderer(world, "track", Mesh::ribbon(line, 3.0f, 0.3f), {0, 0, 0}, kTrack);
        train = &addRenderer(world, "train", Mesh::box({3, 3, 12}), trainAt, kTrain)->object();
        addRenderer(world, "signal", Mesh::cylinder(0.3f, 5), {3, 2.5f, 30}, colors::grey);
        // The lamp material comes from the library, as the signal lamps' materials do.
        auto red = MaterialLibrary::of(world).getOrCreate("SignalRedLit", colors::black);
        // The base colour is black, so all the lamp's red comes from its emission, and setting
        // that to black puts the lamp out.
        red->setColor("_EmissionColor", colors::red);
        Object* lamp = world.createObject("Red");
        lamp->transform.localPosition = lampAt;
        // Not made through addRenderer(), which would give the lamp a material of its own: a test
        // looks this one up in the library by name and expects the drawn lamp to follow.
        auto* lr = lamp->addComponent<Renderer>();
        lr->mesh = Mesh::sphere(1.2f);
        lr->setSharedMaterial(red);

        Object* sun = world.createObject("sun");
        sun->transform.setLocalEulerAngles({50, 30, 0});
        sun->addComponent<Light>()->intensity = 1.0f;
        if (withCamera) {
            Object* cam = world.createObject("Main Camera");
            // To the left of the line and above it, looking along it, so that the near track, the
            // train's side and the lamp beyond are all in view at once.
            cam->transform.localPosition = {-6, 6, -4};
            cam->transform.lookAt({0, 2, 22});
            auto* c = cam->addComponent<Camera>();
            c->fieldOfView = 60;
            c->farClipPlane = 500;
        }
    }
};

// The scene in a world of its own and a window on it, which runs on the world's fixed frame time
// and without sound.
struct SceneRender : ::testing::Test {
    // Must stay declared before fe, which is constructed from it. Members are destroyed in reverse
    // order, so fe also goes while the world still exists.
    World world;
    Scene scene;
    desktop::DesktopFrontEnd fe{world};
    // Kept in the fixture so that a test can set its frame count or screenshot path; changes must
    // come before show(), which hands the options to open().
    desktop::DesktopOptions options;

    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        options.audio = false;
        options.fixedFrameTime = true;
    }

    // Builds the scene, with its camera unless told otherwise, and opens the window.
    bool show(bool withCamera = true) {
        scene.build(world, withCamera);
        return fe.open(options);
    }

    // Turns a world point into a pixel with y from the bottom, for a view that has no Camera to
    // ask. The divide by w gives -1 to 1 across the view, which is scaled to the window: 0 on a
    // width of 1280 gives 640. The point must lie in front of the viewer.
    glm::ivec2 project(const RenderView& view, glm::vec3 at, glm::ivec2 size) {
        glm::vec4 clip = view.projection * view.view * glm::vec4(at, 1.0f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x),
                static_cast<int>((ndc.y * 0.5f + 0.5f) * size.y)};
    }
};

}  // namespace

TEST_F(SceneRender, TrackTrainAndLitLampShowTheirColoursWhereTheCameraPutsThem) {
    options.frames = 3;
    options.screenshot = (std::filesystem::temp_directory_path() / "velmora_scene_test.png").string();
    ASSERT_TRUE(show());
    ASSERT_EQ(fe.run(), 0);

    desktop::Image img = desktop::readPng(options.screenshot);
    // The picture has the window's width in pixels, so points computed for the image's size can be
    // read from it unscaled.
    ASSERT_EQ(img.width, fe.window().drawableSize().x);
    ASSERT_GT(img.height, 0);
    glm::vec2 size(img.width, img.height);
    Camera* cam = Camera::mainOf(world);
    ASSERT_NE(cam, nullptr);
    auto at = [&](glm::vec3 p) {
        glm::vec3 s = cam->worldToScreenPoint(p, size);
        // A point behind the camera could still give an x and y inside the picture, so the depth
        // is checked too.
        EXPECT_GT(s.z, 0.0f);
        return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    glm::ivec3 lamp = at(scene.lampAt), train = at(scene.trainAt), track = at(scene.trackAt),
               ground = at(scene.groundAt), sky = pixel(img, img.width / 2, img.height - 3);
    EXPECT_TRUE(isRed(lamp)) << lamp.r << "," << lamp.g << "," << lamp.b;
    EXPECT_TRUE(isBlue(train)) << train.r << "," << train.g << "," << train.b;
    EXPECT_TRUE(isTrackBrown(track)) << track.r << "," << track.g << "," << track.b;
    EXPECT_TRUE(isGreenGround(ground)) << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(sky.b, sky.r);  // a daylight sky above the scene
    std::filesystem::remove(options.screenshot);
}

TEST_F(SceneRender, TheTrainMovesBetweenFramesAndALampGoesOutWithItsMaterial) {
    ASSERT_TRUE(show());
    // Has to be on before the step whose pixels lastFrame() is to return.
    fe.setKeepFrame(true);
    ASSERT_TRUE(fe.step());
    Camera* cam = Camera::mainOf(world);
    glm::vec2 size = glm::vec2(fe.window().drawableSize());
    Object* train = Object::find("train");
    ASSERT_NE(train, nullptr);
    glm::vec3 s = cam->worldToScreenPoint({0, 1.9f, 15}, size);  // near the train's rear
    EXPECT_TRUE(isBlue(pixel(fe.lastFrame(), static_cast<int>(s.x), static_cast<int>(s.y))));
    // The pixel at s stays the same while the rear end goes from z 14 to z 54. The line of sight
    // through it now meets the ground near z 24, well short of the train.
    train->transform.localPosition.z += 40;  // the train moves on, out of the view
    ASSERT_TRUE(fe.step());
    EXPECT_FALSE(isBlue(pixel(fe.lastFrame(), static_cast<int>(s.x), static_cast<int>(s.y))));

    MaterialLibrary::of(world).find("SignalRedLit")->setColor("_EmissionColor", colors::black);
    ASSERT_TRUE(fe.step());
    glm::vec3 l = cam->worldToScreenPoint(scene.lampAt, size);
    EXPECT_FALSE(isRed(pixel(fe.lastFrame(), static_cast<int>(l.x), static_cast<int>(l.y))));
}

TEST_F(SceneRender, DeveloperOverviewFramesAShowWithoutCameraAndFogHidesTheFar) {
    world.setDeveloper(true);
    ASSERT_TRUE(show(false));
    fe.setKeepFrame(true);
    ASSERT_TRUE(fe.step());
    glm::ivec2 size = fe.window().drawableSize();
    // Gathers the view again from the same overview to get its matrices, since this world has no
    // main camera to project the points with.
    RenderFrame frame = RenderFrame::gather(world, glm::vec2(size), &fe.overview());
    ASSERT_EQ(frame.views.size(), 1u);
    ASSERT_TRUE(frame.views[0].overview);
    glm::ivec2 lampPx = project(frame.views[0], scene.lampAt, size);
    glm::ivec2 trainPx = project(frame.views[0], scene.trainAt, size);
    EXPECT_TRUE(isRed(pixel(fe.lastFrame(), lampPx.x, lampPx.y)));
    EXPECT_TRUE(isBlue(pixel(fe.lastFrame(), trainPx.x, trainPx.y)));

    // Thick magenta fog: everything as far as the train turns to fog.
    RenderSettings& fog = RenderSettings::of(world);
    fog.fog = true;
    fog.fogMode = FogMode::Linear;
    fog.fogStartDistance = 0;
    // Linear fog is complete at its end distance, so whatever lies more than 1 unit away takes the
    // pure fog colour. Magenta is used by nothing in the scene.
    fog.fogEndDistance = 1;
    fog.fogColor = {1, 0, 1, 1};
    ASSERT_TRUE(fe.step());
    glm::ivec3 fogged = pixel(fe.lastFrame(), trainPx.x, trainPx.y);
    EXPECT_GT(fogged.r, 240);
    EXPECT_LT(fogged.g, 15);
    EXPECT_GT(fogged.b, 240);
}

TEST_F(SceneRender, AScreenCaptureCopiesTheDrawnFrameIntoATexture) {
    ASSERT_TRUE(show());
    ASSERT_TRUE(fe.step());
    glm::vec2 size = glm::vec2(fe.window().drawableSize());
    glm::vec3 lamp = Camera::mainOf(world)->worldToScreenPoint(scene.lampAt, size);
    std::shared_ptr<Texture> shot;
    // A 9 x 9 square round the lamp, and one hanging over the window's corner.
    ScreenCapture::of(world).request(static_cast<int>(lamp.x) - 4, static_cast<int>(lamp.y) - 4, 9, 9,
                                     [&](std::shared_ptr<Texture> t) { shot = std::move(t); });
    std::shared_ptr<Texture> corner;
    // Covers window pixels -5 to 4 on both axes, so texture pixel (0, 0) is window pixel (-5, -5)
    // and (9, 9) is (4, 4), inside the window.
    ScreenCapture::of(world).request(-5, -5, 10, 10,
                                     [&](std::shared_ptr<Texture> t) { corner = std::move(t); });
    // The requests are answered during this step. Their callbacks write to the locals shot and
    // corner, which must still be alive then.
    ASSERT_TRUE(fe.step());
    ASSERT_NE(shot, nullptr);
    // The square starts 4 pixels left of and below the lamp's point, so its middle pixel (4, 4) is
    // that point.
    Color centre = shot->getPixel(4, 4);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(centre.g, 0.2f);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getPixel(0, 0), colors::clear);  // outside the window
    EXPECT_EQ(corner->getPixel(9, 9).a, 1.0f);
}

// A see-through glowing white pane, gathered before the glowing green wall behind it: the wall shows
// through the pane, which does not hide it.
TEST_F(SceneRender, ATransparentPaneBlendsOverWhatLiesBehindItWhateverTheOrder) {
    Renderer* pane = addRenderer(world, "pane", Mesh::plane(4, 4), {0, 0, 5}, {1, 1, 1, 0.5f});
    pane->transform().setLocalEulerAngles({90, 0, 0});  // one face towards the camera
    pane->sharedMaterial()->shader = "Transparent";
    pane->sharedMaterial()->setColor("_EmissionColor", colors::white);
    Renderer* wall = addRenderer(world, "wall", Mesh::box({20, 20, 0.1f}), {0, 0, 15}, colors::black);
    wall->sharedMaterial()->setColor("_EmissionColor", colors::green);
    Object* cam = world.createObject("Main Camera");
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = colors::black;
    // Opened directly and not through show(), which would add the whole scene and its camera to
    // this world.
    ASSERT_TRUE(fe.open(options));
    fe.setKeepFrame(true);
    ASSERT_TRUE(fe.step());
    glm::ivec2 size = fe.window().drawableSize();
    glm::ivec3 through = pixel(fe.lastFrame(), size.x / 2, size.y / 2);
    // Blending gives about (128, 255, 128). A wall lost behind the pane would leave green near
    // 128, a missing pane would leave red at 0, and an opaque one would bring red to 255; each
    // fails one of these checks.
    EXPECT_GT(through.g, 200) << through.r << "," << through.g << "," << through.b;  // half white, half green
    EXPECT_GT(through.r, 100);
    EXPECT_LT(through.r, 160);
}
