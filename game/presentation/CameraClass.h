#pragma once
// The base of a camera view: the main camera and its four behaviours (follow, look-at, look-around
// and orbit), taken afresh from the camera selector's main camera whenever the view is applied.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/SmoothFollow.h"
#include "game/presentation/CamRotate.h"
#include "game/presentation/MouseOrbit.h"

class CameraClass : public engine::Component {
    ENGINE_COMPONENT(CameraClass)
  public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SmoothFollow> smoothFollow;
    engine::Ref<engine::SmoothLookAt> smoothLookAt;
    engine::Ref<CamRotate> camRotate;
    engine::Ref<MouseOrbit> mouseOrbit;

    // Takes the selector's main camera and its behaviours.
    void Initialize();
    // Initialize, then every behaviour off.
    void onOpen();

    template <class V>
    void fields(V&) {}
};
