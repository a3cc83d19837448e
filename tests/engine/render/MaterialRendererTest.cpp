/*
 * Checks how materials store named properties, how renderers share or copy them, and how the
 * library finds them by name. A renderer holds shared pointers, so a change made through one
 * reaches its other users until a renderer asks for its own copy. The library belongs to a world
 * and supplies materials either registered in code or read from JSON under the resources folder.
 * Mesh bounds in world space are checked along the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Renderer.h"

using namespace engine;

TEST(MaterialTest, NamedPropertiesAndDefaults) {
    // The constructor's colour is stored as the "_Color" property, so both getters read the same
    // value.
    Material m("Lamp", colors::red);
    EXPECT_EQ(m.color(), colors::red);
    EXPECT_EQ(m.getColor("_Color"), colors::red);
    EXPECT_FALSE(m.hasProperty("_EmissionColor"));
    // Defaults differ by getter: emission falls back to black, while getColor on an unset name
    // gives clear. An unset texture is null and an unset float is 0.
    EXPECT_EQ(m.emission(), colors::black);
    EXPECT_EQ(m.getColor("_Other"), colors::clear);
    m.setColor("_EmissionColor", colors::white);
    m.setFloat("_AlphaCutoff", 0.50001f);
    auto tex = std::make_shared<Texture>("opacity", 2, 2);
    m.setTexture("_OpacityMap", tex);
    EXPECT_EQ(m.emission(), colors::white);
    EXPECT_FLOAT_EQ(m.getFloat("_AlphaCutoff"), 0.50001f);
    EXPECT_EQ(m.getTexture("_OpacityMap"), tex);
    EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
    EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0.0f);
}

TEST(RendererTest, SharedMaterialsShowOnEveryUserAndOwnCopiesOnOneOnly) {
    World world;
    auto lit = std::make_shared<Material>("RedLit", colors::red);
    auto* a = world.createObject("a")->addComponent<Renderer>();
    auto* b = world.createObject("b")->addComponent<Renderer>();
    a->setSharedMaterial(lit);
    b->setSharedMaterial(lit);
    // Changed through the original pointer after both renderers took it, so b sees red without
    // being told.
    lit->setColor("_EmissionColor", colors::red);
    EXPECT_EQ(b->sharedMaterial()->emission(), colors::red);

    // The first call to material() copies the shared material and puts the copy in a's slot. The
    // black emission therefore stays off the original, which b still uses.
    a->material().setColor("_EmissionColor", colors::black);  // a's own copy
    EXPECT_NE(a->sharedMaterial(), lit);
    EXPECT_EQ(a->sharedMaterial()->emission(), colors::black);
    EXPECT_EQ(lit->emission(), colors::red);
    // Later calls must return the same copy, or edits made through earlier ones would be lost.
    EXPECT_EQ(&a->material(), a->sharedMaterial().get());  // the copy is made once

    a->setMaterial(lit);  // back to the shared one
    EXPECT_EQ(a->sharedMaterial(), lit);
}

TEST(RendererTest, DescriptionsTakeLibraryMaterialsByNameAndCopiesShareThem) {
    World world;
    // Registered before the descriptions are resolved, so that the name has something to match.
    auto signalRed = MaterialLibrary::of(world).getOrCreate("SignalRed", colors::red);
    Object* o = world.createObject("lamp");
    auto* r = o->addComponent<Renderer>();
    r->mesh = Mesh::sphere(0.3f);
    // Carries nothing but a name and is replaced by the library's material. "Body" matches no
    // library entry made here, so it keeps its own grey.
    Material named;
    named.name = "SignalRed";
    Material own("Body", colors::grey);
    r->materialDescriptions = {named, own};
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], signalRed);
    EXPECT_EQ(r->sharedMaterials()[1]->color(), colors::grey);

    // The copy holds the same material pointers as the source; no material is duplicated by
    // instantiating.
    Object* copy = world.instantiate(*o);
    auto* rc = copy->getComponent<Renderer>();
    EXPECT_EQ(rc->sharedMaterials()[1], r->sharedMaterials()[1]);
    // material() splits off the first slot of the copy, so green must not reach the library's red
    // material.
    rc->material().setColor(colors::green);  // the copy's own first material
    EXPECT_EQ(signalRed->color(), colors::red);
}

TEST(RendererTest, WorldBoundsFollowTheTransform) {
    World world;
    Object* o = world.createObject("box");
    auto* r = o->addComponent<Renderer>();
    r->mesh = Mesh::box({2, 1, 4});
    o->transform.localPosition = {10, 0, 0};
    o->transform.setLocalEulerAngles({0, 90, 0});
    // The result is an axis-aligned box in world space, so the quarter turn swaps the mesh's 2 and
    // 4 between x and z.
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);  // turned a quarter: the long side lies along x
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
}

TEST(MaterialLibraryTest, MaterialsLoadFromTheResourcesOnceAndBadOnesAreRefused) {
    World world;
    auto dir = std::filesystem::temp_directory_path() / "velmora_material_test";
    std::filesystem::create_directories(dir / "Materials");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded. It covers both colour notations, a hex string and an array of numbers.
    std::ofstream(dir / "Materials" / "InstrumentLight.json")
        << R"({"shader": "Standard", "colors": {"_Color": "#FFFFFF", "_EmissionColor": [0, 0, 0]},
              "floats": {"_AlphaCutoff": 0.5}})";
    // Five hex digits do not form a colour, and one bad property is enough to refuse the whole
    // material.
    std::ofstream(dir / "Materials" / "Broken.json") << R"({"colors": {"_Color": "#12345"}})";
    // This setting reaches beyond the world object, so it is reset at the end; otherwise later
    // tests would look in a deleted folder.
    Paths::setResources(dir);
    MaterialLibrary& lib = MaterialLibrary::of(world);
    auto m = lib.load("InstrumentLight");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), colors::white);
    EXPECT_EQ(m->emission(), colors::black);
    EXPECT_FLOAT_EQ(m->getFloat("_AlphaCutoff"), 0.5f);
    EXPECT_EQ(lib.load("InstrumentLight"), m);  // kept
    // Has to exist before the failing loads, since it is there to catch their messages.
    LogCapture log;
    EXPECT_EQ(lib.load("Broken"), nullptr);
    EXPECT_EQ(lib.load("Nowhere"), nullptr);
    EXPECT_TRUE(log.contains("colour \"_Color\""));
    EXPECT_TRUE(log.contains("\"Nowhere\" not found"));
    std::string error;
    // The text is valid JSON but an array. fromJsonText returns null and gives the reason through
    // the error pointer.
    EXPECT_EQ(MaterialLibrary::fromJsonText("[1, 2]", "x", &error), nullptr);
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    Paths::reset();
    std::filesystem::remove_all(dir);
}
