/*
 * Checks how a world is turned into plain data for drawing, without opening a window. Most tests
 * fill a World with boxes, lights or cameras, call RenderFrame::gather and read the items, views,
 * sun and bounds it returns. A gathered frame does not follow later changes, so tests that alter
 * the world gather again. Fog, quality levels and screen captures are tested on their own objects,
 * the captures with frames run by the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OverviewCamera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

using namespace engine;

namespace {
// Gives each box a material of its own, named like its object. A test can therefore change one
// box's shader or colour without touching the others, and can recognise gathered items by material
// name. The returned renderer belongs to the object in the world, so it is valid only while that
// object lives.
Renderer* addBox(World& world, const char* name, glm::vec3 at, Color color) {
    Object* o = world.createObject(name);
    o->transform.localPosition = at;
    auto* r = o->addComponent<Renderer>();
    r->mesh = Mesh::box({1, 1, 1});
    r->setSharedMaterial(std::make_shared<Material>(name, color));
    return r;
}
}  // namespace

TEST(RenderFrameTest, GathersLitRenderersWithTheirColoursAndSkipsHiddenOnes) {
    World world;
    Renderer* lamp = addBox(world, "lamp", {0, 5, 0}, colors::black);
    // Base colour and emission differ, black against green, so a mix-up of the two fields would be
    // noticed.
    lamp->sharedMaterial()->setColor("_EmissionColor", colors::green);
    // Two separate ways to be left out: this box has an inactive object, the next one an active
    // object with a disabled renderer.
    addBox(world, "hidden", {0, 0, 0}, colors::blue)->object().setActive(false);
    addBox(world, "off", {0, 0, 0}, colors::blue)->setEnabled(false);
    Object* bare = world.createObject("bare");
    bare->addComponent<Renderer>()->mesh = Mesh::plane(4, 4);  // no material: white

    RenderFrame f = RenderFrame::gather(world, {1280, 720});
    // Four renderers exist and two remain, in the order they were created: the lamp, then the bare
    // plane.
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].renderer, lamp);
    EXPECT_EQ(f.items[0].emission, colors::green);
    EXPECT_EQ(f.items[0].color, colors::black);
    EXPECT_EQ(f.items[1].color, colors::white);
    EXPECT_TRUE(f.views.empty());  // no camera and no overview: nothing to look through
    // The lamp is centred at height 5 and is one unit tall, so its top is 5 + 0.5 = 5.5.
    EXPECT_NEAR(f.sceneBounds.max().y, 5.5f, 1e-5f);
}

TEST(RenderFrameTest, TheSunIsTheBrightestDirectionalLightUnlessOneIsSet) {
    World world;
    // With no light at all the sun colour is black, so an empty world still gives a usable frame.
    RenderFrame none = RenderFrame::gather(world, {640, 480});
    EXPECT_EQ(none.sunColor, colors::black);
    Object* a = world.createObject("dim");
    auto* dim = a->addComponent<Light>();
    dim->intensity = 0.5f;
    Object* b = world.createObject("bright");
    auto* bright = b->addComponent<Light>();
    bright->intensity = 1.5f;
    bright->color = {1, 0.5f, 0.5f, 1};
    b->transform.setLocalEulerAngles({90, 0, 0});  // pointing down
    // A point light is no candidate for the sun. The other two lights never set a type and count
    // as directional.
    world.createObject("bulb")->addComponent<Light>()->type = LightType::Point;
    EXPECT_EQ(Light::sun(world), bright);
    RenderFrame f = RenderFrame::gather(world, {640, 480});
    // The pitch of 90 degrees turns the light's direction straight down, to y = -1.
    EXPECT_NEAR(f.sunDirection.y, -1.0f, 1e-5f);
    // The sun's colour is already multiplied by the intensity: red 1 times 1.5 gives 1.5, so
    // values above 1 are normal here.
    EXPECT_FLOAT_EQ(f.sunColor.r, 1.5f);
    // An explicit choice wins over brightness: the light of intensity 0.5 replaces the one of 1.5.
    RenderSettings::of(world).sun = dim;
    EXPECT_EQ(Light::sun(world), dim);
}

TEST(RenderFrameTest, OverviewFramesTheSceneOnlyWithoutAMainCamera) {
    World world;
    addBox(world, "far", {100, 0, 0}, colors::red);
    addBox(world, "near", {-100, 0, 0}, colors::red);
    OverviewCamera overview;
    RenderFrame f = RenderFrame::gather(world, {1280, 720}, &overview, false, true);
    ASSERT_EQ(f.views.size(), 1u);
    EXPECT_TRUE(f.views[0].overview);
    // The boxes stand at x 100 and -100, so the middle of the scene is 0. Gathering writes the
    // target into the overview object that was passed in.
    EXPECT_NEAR(overview.target.x, 0.0f, 1e-4f);
    // Both ends are inside the view.
    for (float x : {100.0f, -100.0f}) {
        glm::vec4 clip = f.views[0].projection * f.views[0].view * glm::vec4(x, 0, 0, 1);
        // Checked before the division: a point behind the camera has a negative w and could still
        // give a ratio between -1 and 1.
        EXPECT_GT(clip.w, 0.0f);
        EXPECT_LT(std::abs(clip.x / clip.w), 1.0f);
    }

    Object* cam = world.createObject("Main Camera");
    // No tag is set, yet this camera takes over from the overview, so a new camera counts as the
    // main one by default.
    auto* c = cam->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    f = RenderFrame::gather(world, {1280, 720}, &overview);
    ASSERT_EQ(f.views.size(), 1u);
    EXPECT_FALSE(f.views[0].overview);
    EXPECT_TRUE(f.views[0].clearColor);
    EXPECT_FALSE(f.views[0].drawSky);
    f = RenderFrame::gather(world, {1280, 720}, &overview, true);
    EXPECT_TRUE(f.views[0].overview);  // the developer's free look replaces the camera
}

TEST(RenderSettingsTest, FogVisibilityByMode) {
    RenderSettings s;
    EXPECT_FLOAT_EQ(s.fogVisibility(1000), 1.0f);  // fog off
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10;
    // Linear fog falls from 1 at distance 10 to 0 at 110. At 60 that is (110 - 60) / 100 = 0.5,
    // while 5 and 200 lie outside the range and are clamped.
    s.fogEndDistance = 110;
    EXPECT_FLOAT_EQ(s.fogVisibility(5), 1.0f);
    EXPECT_FLOAT_EQ(s.fogVisibility(60), 0.5f);
    EXPECT_FLOAT_EQ(s.fogVisibility(200), 0.0f);
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1, hence exp(-1), about 0.37.
    EXPECT_NEAR(s.fogVisibility(10), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    // Here the product is squared: 0.1 * 20 = 2, and 2 * 2 = 4, hence exp(-4), about 0.018.
    EXPECT_NEAR(s.fogVisibility(20), std::exp(-4.0f), 1e-6f);
    s.fogColor = {0.2f, 0.3f, 0.4f, 1};
    EXPECT_EQ(s.skyColors().second, s.fogColor);  // the horizon fades into the fog
}

TEST(QualitySettingsTest, LevelsApplyTheirSettingsAndClamp) {
    QualitySettings q;
    ASSERT_EQ(q.names().size(), 4u);
    // Passing false applies the level without marking expensive changes as pending; the call with
    // 9 leaves the argument out and does mark them.
    q.setQualityLevel(0, false);
    EXPECT_EQ(q.qualityLevel(), 0);
    EXPECT_EQ(q.shadows, ShadowQuality::Disable);
    EXPECT_FALSE(q.expensiveChangesPending());
    // Four levels have the indices 0 to 3, so 9 ends at 3 and the later -2 at 0 instead of being
    // refused.
    q.setQualityLevel(9);
    EXPECT_EQ(q.qualityLevel(), 3);
    EXPECT_EQ(q.shadows, ShadowQuality::All);
    EXPECT_TRUE(q.expensiveChangesPending());
    q.setQualityLevel(-2);
    EXPECT_EQ(q.qualityLevel(), 0);
}

TEST(ScreenCaptureTest, HeadlessRequestsAreAnsweredAtTheEndOfTheirFrameWithTheAskedSize) {
    World world;
    ScreenCapture& capture = ScreenCapture::of(world);
    std::shared_ptr<Texture> got;
    int again = 0;
    // The callback holds references to locals, so the frames that answer it must run inside this
    // test. It also asks for another capture while answers are being handed out; putting that off
    // to the next frame keeps a callback that always asks again from looping within one frame.
    capture.request(10, 20, 64, 32, [&](std::shared_ptr<Texture> t) {
        got = std::move(t);
        ScreenCapture::of(world).request(0, 0, 1, 1, [&](std::shared_ptr<Texture>) { ++again; });
    });
    EXPECT_EQ(capture.pending(), 1u);
    world.runFrame();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width(), 64);
    EXPECT_EQ(got->height(), 32);
    EXPECT_EQ(got->getPixel(5, 5), colors::clear);
    EXPECT_EQ(again, 0);  // asked from the callback: the next frame
    world.runFrame();
    EXPECT_EQ(again, 1);
}

TEST(RenderFrameTest, CamerasDrawOnlyTheLayersOfTheirCullingMask) {
    World world;
    Renderer* lever = addBox(world, "lever", {0, 0, 0}, colors::red);
    lever->layer = 5;
    auto* main = world.createObject("Main Camera")->addComponent<Camera>();
    // All bits except bit 5 are set, so the main camera sees every layer but the lever's.
    main->cullingMask = ~(1u << 5);
    auto* hud = world.createObject("Camera_HUD")->addComponent<Camera>();
    // Without this the camera would count as a main camera too, as the tag is what tells the two
    // apart.
    hud->tag = "Untagged";
    // The higher depth puts this view second, after the main one, which the indices below rely on.
    hud->depth = 1;
    hud->clearFlags = CameraClearFlags::Depth;
    hud->cullingMask = 1u << 5;
    RenderFrame f = RenderFrame::gather(world, {640, 480});
    ASSERT_EQ(f.views.size(), 2u);
    EXPECT_FALSE(f.views[0].drawsLayer(5));
    EXPECT_TRUE(f.views[0].drawsLayer(0));
    EXPECT_TRUE(f.views[1].drawsLayer(5));
    EXPECT_FALSE(f.views[1].clearColor);  // the heads-up camera draws over the main view
    EXPECT_TRUE(f.views[1].clearDepth);
    // The lever stays in the shared item list although one camera skips it: the mask is applied
    // per view, not while gathering.
    EXPECT_EQ(f.items[0].layer, 5);
}

// Materials of the "Transparent" shader (by any spelling) are drawn after the rest, the farthest
// first; "Unlit" ones are marked and stay in gathering order.
TEST(RenderFrameTest, TransparentItemsDrawLastFromTheFarthestToTheNearest) {
    World world;
    // Creation order fixes the item indices used below: near glass 0, wall 1, far glass 2, sign 3,
    // middle glass 4.
    auto shaded = [&](const char* name, float z, const char* shader) {
        Renderer* r = addBox(world, name, {0, 0, z}, colors::white);
        r->sharedMaterial()->shader = shader;
    };
    shaded("near glass", 2, "Transparent");
    shaded("wall", 30, "Standard");
    shaded("far glass", 20, "transparent");
    shaded("sign", 5, "Unlit");
    shaded("middle glass", 10, "Transparent");
    RenderFrame f = RenderFrame::gather(world, {640, 480});
    RenderView view;  // at the origin
    std::vector<std::size_t> order;
    // The result is a list of indices into f.items; the items themselves are not moved, so one
    // frame can serve several views.
    f.drawOrder(view, order);
    std::vector<std::string> names;
    for (std::size_t i : order) names.push_back(f.items[i].material->name);
    EXPECT_EQ(names, (std::vector<std::string>{"wall", "sign", "far glass", "middle glass", "near glass"}));
    EXPECT_TRUE(f.items[3].unlit);
    EXPECT_FALSE(f.items[3].transparent);
    EXPECT_TRUE(f.items[2].transparent);
    view.position = {0, 0, 40};  // from beyond the wall the near glass is the farthest
    f.drawOrder(view, order);
    // From z = 40 the distances are 38 for the near glass, 30 for the middle and 20 for the far,
    // so the order is 0, 4, 2. The vector still held the previous order, which the call replaces.
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 3, 0, 4, 2}));
    view.position = {0, 0, 15};  // the far and the middle glass as far away: they keep their order
    f.drawOrder(view, order);
    // From z = 15 the near glass is 13 away and the other two 5 each, so the tie falls back to
    // index order, 2 before 4.
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 3, 0, 2, 4}));
}
