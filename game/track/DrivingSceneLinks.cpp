/*
 * Holds what driving-scene components share as static members: the input controller reference and
 * the signal and light-beam materials. The materials exist from static initialisation on, while
 * the controller reference starts empty; ChangingSignal waits for it before subscribing.
 */
#include "game/track/DrivingSceneLinks.h"

#include "engine/render/Color.h"

engine::Ref<engine::Component> DrivingSceneLinks::inputController;
std::array<std::shared_ptr<engine::Material>, 4> DrivingSceneLinks::signal_mat =
    DrivingSceneLinks::defaultSignalMaterials();

std::shared_ptr<engine::Material> DrivingSceneLinks::lightBeam = DrivingSceneLinks::defaultLightBeam();

std::shared_ptr<engine::Material> DrivingSceneLinks::defaultLightBeam() {
    auto m = std::make_shared<engine::Material>("LightBeam", engine::Color(1.0f, 0.95f, 0.8f, 0.18f),
                                                "Transparent");
    m->setColor("_EmissionColor", engine::Color(0.6f, 0.55f, 0.42f, 1.0f));
    return m;
}

// The order is fixed, because ChangingSignal picks red, yellow, green and unlit by index 0 to 3.
std::array<std::shared_ptr<engine::Material>, 4> DrivingSceneLinks::defaultSignalMaterials() {
    auto lit = [](const char* name, const engine::Color& c) {
        auto m = std::make_shared<engine::Material>(name, c);
        m->setColor("_EmissionColor", c);
        return m;
    };
    return {lit("SignalRedLit", engine::colors::red), lit("SignalYellowLit", engine::colors::yellow),
            lit("SignalGreenLit", engine::colors::green),
            std::make_shared<engine::Material>("SignalLampOff", engine::Color(0.1f, 0.1f, 0.1f, 1.0f))};
}

// Builds new materials, so colour changes made to the earlier ones do not carry over.
void DrivingSceneLinks::reset() {
    inputController.reset();
    signal_mat = defaultSignalMaterials();
    lightBeam = defaultLightBeam();
}
