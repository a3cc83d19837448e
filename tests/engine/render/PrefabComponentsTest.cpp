// Content describes renderers, cameras, lights, colliders, sound sources and animations in prefabs.
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"

using namespace engine;

// The test follows one path: the JSON text becomes a template, the template is instantiated, and
// the checks read the copy. Each component type appears with settings of its own so that a field
// the loader drops shows up as a wrong value.
TEST(PrefabComponentsTest, ASignalPrefabWithMeshesMaterialsLightColliderSoundAndAnimation) {
    // The JSON names its components only by strings such as "Renderer", so the four registrations
    // come before the loader sees the text.
    registerRenderComponents();
    registerAudioComponents();
    registerPhysicsComponents();
    registerAnimComponents();
    World world;
    // Made before the prefab is loaded, and kept as a pointer: the child's material gives only
    // this name, and the check further down compares identity, not colour.
    auto lit = MaterialLibrary::of(world).getOrCreate("SignalRedLit", colors::black);
    PrefabLoader loader(world);
    Object* tmpl = loader.loadText(R"({
      "name": "signal",
      "components": [
        {"type": "Renderer", "mesh": {"shape": "cylinder", "size": [0.3, 5, 0.3]},
         "materials": [{"name": "Mast", "colors": {"_Color": "#808080"}, "floats": {"_Glossiness": 0.2}}]},
        {"type": "BoxCollider", "size": [1, 5, 1], "isTrigger": true},
        {"type": "AudioSource", "clip": "tone:880:0.2", "loop": false, "volume": 0.4, "spatialBlend": 1,
         "rolloffMode": "Linear", "maxDistance": 30, "playOnAwake": false},
        {"type": "Animation", "playAutomatically": false,
         "clips": [{"name": "Take 001", "length": 1, "tracks": [{"path": "Red", "property": "localPosition.y",
                    "curve": {"keys": [{"time": 0, "value": 5}, {"time": 1, "value": 6}]}}]}]}
      ],
      "children": [
        {"name": "Red", "transform": {"position": [0, 5, 0]},
         "components": [{"type": "Renderer", "mesh": {"shape": "sphere", "size": [0.5, 0.5, 0.5]},
                         "materials": [{"name": "SignalRedLit"}]},
                        {"type": "Light", "fields": {"type": "Point", "color": "#FF0000", "range": 4}}]},
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 40, "tag": "Untagged"}]}
      ]
    })",
                                   "signal");
    Object* signal = world.instantiate(*tmpl);
    auto* mast = signal->getComponent<Renderer>();
    ASSERT_NE(mast, nullptr);
    EXPECT_EQ(mast->mesh.shape, MeshShape::cylinder);
    // The hex pair 80 is 128 of 255, about 0.502, so the expected value is written as that
    // fraction and not as 0.5.
    EXPECT_FLOAT_EQ(mast->sharedMaterial()->color().r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(mast->sharedMaterial()->getFloat("_Glossiness"), 0.2f);
    Object* red = signal->child("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getComponent<Renderer>()->sharedMaterial(), lit);  // the library's, by name
    auto* light = red->getComponent<Light>();
    ASSERT_NE(light, nullptr);
    // The light's own "type" sits inside "fields" in the JSON because the outer "type" key already
    // names the component.
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->color, colors::red);
    EXPECT_TRUE(signal->getComponent<BoxCollider>()->isTrigger);
    auto* sound = signal->getComponent<AudioSource>();
    EXPECT_EQ(sound->rolloffMode, AudioRolloffMode::Linear);
    ASSERT_NE(sound->clip, nullptr);  // taken from its name when it woke
    // The last part of the clip name "tone:880:0.2" is the length in seconds.
    EXPECT_NEAR(sound->clip->length(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(signal->child("Camera")->getComponent<Camera>()->fieldOfView, 40.0f);
    EXPECT_EQ(Camera::mainOf(world), nullptr);  // not tagged as the main camera
    auto* anim = signal->getComponent<Animation>();
    // The prefab sets playAutomatically to false, so nothing moves until the clip is started by
    // name.
    ASSERT_TRUE(anim->play("Take 001"));
    anim->advance(0.5f);
    // The track's path "Red" leads from the animated object to its child. Its keys run from 5 to 6
    // over one second, so half a second gives 5.5. Linear and symmetrically eased curves agree at
    // this midpoint, so the check does not tell them apart.
    EXPECT_NEAR(red->transform.localPosition.y, 5.5f, 1e-4f);
}
