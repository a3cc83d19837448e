#pragma once
// A permit's showcase: the preview camera flies in on a copy of the permit's model, shows the
// permit's icon and name in a caption, zooms to a second point of interest and then circles round
// it for as long as the scene lives. The key L starts a showcase (developer runs only); every press
// places another copy at the same placement and runs another sequence beside the others. The camera
// moves through its own behaviours (follow, look-at, look-around, orbit) and its depth-of-field
// effect, which the component takes from `previewCam` when it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/SmoothFollow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/CamRotate.h"
#include "game/presentation/MouseOrbit.h"
#include "game/presentation/PreviewClass.h"

class PreviewController : public engine::Component {
    ENGINE_COMPONENT(PreviewController)
  public:
    // A zoom closes in from kZoomFrom to kZoomTo units behind its target by kZoomStep a frame.
    static constexpr float kZoomFrom = 5.0f;
    static constexpr float kZoomTo = 2.0f;
    static constexpr float kZoomStep = 0.01f;
    // The pause between the first zoom and the second, in game seconds.
    static constexpr float kFirstShotHold = 5.0f;
    // The orbit: the camera hangs this far out along the target's x axis and the target turns this
    // many degrees a frame about its own z axis.
    static constexpr float kOrbitRadius = 7.0f;
    static constexpr float kOrbitStep = 1.0f;

    engine::Ref<engine::Object> CanvasContainer;  // the caption
    engine::Ref<engine::Image> permitIcon;
    engine::Ref<engine::Text> permitName;
    engine::Ref<engine::Camera> previewCam;
    engine::Ref<engine::SmoothFollow> smoothFollow;
    engine::Ref<engine::SmoothLookAt> smoothLookAt;
    engine::Ref<CamRotate> camRotate;
    engine::Ref<MouseOrbit> mouseOrbit;
    engine::Ref<engine::DepthOfField> depthOfField;
    engine::Ref<PreviewClass> preview;  // the showcase the key starts
    std::vector<engine::Ref<engine::Object>> placementPos;
    bool zooming = false;

    void start() override;
    void update() override;

    // Frees the camera (it keeps its place in the world) and turns its behaviours off.
    void resetCamera();

    engine::Routine sampleSequence(engine::Ref<PreviewClass> show);
    engine::Routine featureSequence(engine::Ref<PreviewClass> show);
    engine::Routine openingSequence(engine::Ref<Permit> p);
    engine::Routine GimbalZoomShot(engine::Ref<engine::Object> target);
    engine::Routine CameraOrbit(engine::Ref<engine::Object> target);
    engine::Routine GimbalPanShot(engine::Ref<engine::Object> target);

    // A copy of the showcase's model at its placement; null when there is no model or placement.
    engine::Object* placeCopy(const PreviewClass& show);
    // The copy's own point of interest `index` (an empty handle when it has none).
    static engine::Ref<engine::Object> targetOf(const engine::Object* copy, std::size_t index);

    template <class V>
    void fields(V& v) {
        v("CanvasContainer", CanvasContainer);
        v("permitIcon", permitIcon);
        v("permitName", permitName);
        v("previewCam", previewCam);
        v("preview", preview);
        v("placementPos", placementPos);
        v("zooming", zooming);
    }

  private:
    // Starts a zoom on the copy's target `index` and waits, frame by frame, until it ends.
    engine::Routine zoomTo(engine::Object* copy, std::size_t index);
    void setDepthOfField(bool on);
};
