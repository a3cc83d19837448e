#pragma once
// The sky of a scene that follows the time of day: an object of the fixed name "DynamicSky" whose
// component sets the scene's sun (a directional light it keeps as a child), ambient light, sky
// colours, clouds and fog colour from an hour of the day. Its time moves on by itself only with a
// day-cycle length above 0 (minutes for a whole day); with 0 it shows the hour last set.
//
// Modes are set and then applied: the cloud mode (0 plain sky, 1 static clouds with the static
// cloud texture, 2 drifting clouds) shows once the cloud mode is applied, the fog mode (0 scattering
// fog, thick and coloured like the horizon; 1 projected fog, a linear fade far out) once the fog
// mode is applied. The fog is drawn over the view of a camera that carries an enabled
// SkyFogEffect.
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Color.h"

namespace engine {

class Light;
class Material;
class Texture;
class World;

ENGINE_ENUM(SkyMode, Skybox = 0, Skydome = 1);

// How the sky looks at one hour of the day.
struct SkyLook {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the sun's (or at night the moon's) light travels
    Color lightColor;                             // colour of that light
    float lightIntensity = 1.0f;
    float sunHeight = 0.0f;  // sine of the sun's elevation: below 0 at night
    Color ambient;
    Color top, horizon;  // sky colours
    Color fog;           // the fog's colour at that hour
};

class DynamicSky : public Component {
    ENGINE_COMPONENT(DynamicSky)
  public:
    static constexpr const char* kObjectName = "DynamicSky";

    float hour = 12.0f;      // the time shown, 0 to 24
    float dayLength = 0.0f;  // real minutes for a whole day; 0: the time stands still
    SkyMode skyMode = SkyMode::Skybox;
    int cloudMode = 0;  // 0 plain, 1 static clouds, 2 dynamic clouds: read by applyCloudMode
    std::shared_ptr<Texture> staticCloudTexture;
    int fogMode = 0;  // 0 scattering fog, 1 projected fog: read by applyFogMode

    // What has been applied so far (the sky as drawn).
    int appliedCloudMode = 0;
    int appliedFogMode = -1;  // -1: never applied
    int skyModeApplied = 0;   // how often the sky mode was applied

    // Sets the time; the sky, its sun and the fog colour show that hour at once.
    void setTime(float hour, float dayLength);
    void applySkyMode();
    void applyCloudMode();
    void applyFogMode();

    Light* sunLight() const { return sun_.get(); }

    // The sky's look at an hour (any value: it is taken modulo 24).
    static SkyLook lookAt(float hour);
    // The scene's sky: the object "DynamicSky" of the world (none without).
    static DynamicSky* find(World& world);
    // Makes the sky's object in the world's current scene.
    static DynamicSky* create(World& world);

    void awake() override;
    void update() override;
    void onDestroy() override;

    template <class V>
    void fields(V& v) {
        v("hour", hour);
        v("dayLength", dayLength);
        v("skyMode", skyMode);
        v("cloudMode", cloudMode);
        v("fogMode", fogMode);
    }

  private:
    void show();
    Ref<Light> sun_;
    std::shared_ptr<Material> material_;
};

// The sky's fog over a camera's image: a camera with this component enabled draws the scene's
// fog (set up by the sky's fog mode) whether or not the scene's own fog is on.
class SkyFogEffect : public Component {
    ENGINE_COMPONENT(SkyFogEffect)
  public:
    template <class V>
    void fields(V&) {}
};

}  // namespace engine
