#pragma once
// The driving camera selector on the camera panel of the driving-scene registry: a category button
// cycles Driver, Passenger, Exterior, Environment (Station only during a stop), the angle buttons
// offer the views of the category (a view whose camera permit is not owned opens the permit offer),
// the exterior arrows move the exterior views from vehicle to vehicle. Two views move by
// themselves: the signal camera follows the next signal on the path, the station camera takes over
// during a stop. Keys: C the category button, 1-9 the angle buttons, [ and ] the arrows, the wheel
// zooms.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/SmoothFollow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Permit.h"
#include "game/presentation/AngleButton.h"
#include "game/presentation/AngleClass.h"
#include "game/presentation/CameraCategory.h"
#include "game/track/TrackItem.h"
#include "game/trains/TrainData.h"

class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
  public:
    static constexpr const char* mainCameraPath = "Assets/Main Camera";
    static constexpr const char* environmentPath = "environmentAngles";
    static constexpr const char* reversePath = "Reverse";
    // The camera permit of the built-in rear view (the permit list "Assets/PermitManager" holds it).
    static constexpr int kReversePermit = 711;
    static constexpr int kPoolSize = 9;
    enum class SignalAssign { NoSignalAssigned = 0, SignalAssigned = 1, NextSignalFound = 2 };

    // --- set in the scene (the panel built in code fills them when empty)
    std::vector<engine::Ref<AngleButton>> angleobjectPooling;
    std::vector<engine::Color> categoryColor;
    std::vector<std::string> categorySymbols;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Button> category_btn;
    engine::Ref<engine::Image> category_Icon;
    engine::Ref<engine::Image> category_Band;
    engine::Ref<engine::Text> category_text;
    engine::Ref<engine::Text> angleText;
    engine::Ref<engine::Button> camPrev_btn;
    engine::Ref<engine::Button> camNext_btn;

    // --- set by code
    engine::Ref<engine::Canvas> container;
    engine::Ref<engine::DepthOfField> DepthOfField;
    engine::Ref<TrainData> trainData;
    CameraCategory currentCategory = CameraCategory::Driver;
    int currentAngle = 0;
    std::array<int, kCameraCategoryCount> CategoryCurrentAngle{};
    int currentExterior = 0;
    CameraCategory Prev_currentCategory = CameraCategory::Driver;
    int prev_currentAngle = 0;
    std::vector<std::vector<engine::Ref<AngleClass>>> anglesExterior;
    std::vector<engine::Ref<AngleClass>> anglesDriver, anglesPassenger, anglesEnvironment, anglesStation;
    bool isfirst = true;
    // The angle index last chosen with an angle button, per category; -1 when none.
    std::array<int, kCameraCategoryCount> AngleCount{-1, -1, -1, -1, -1};
    std::vector<engine::Ref<AngleClass>> TotalCameraAngle;
    std::vector<engine::Ref<AngleButton>> AllAnglesButton;
    std::vector<engine::Ref<AngleButton>> unlocked;
    std::vector<int> angleValue;
    std::vector<int> CameraIconHud;
    std::vector<Permit*> temp;
    CameraPermitType currentallAngle = CameraPermitType::BirdEye;
    static constexpr std::array<float, 4> cameraFarRange{200.0f, 200.0f, 250.0f, 300.0f};
    static constexpr std::array<int, 4> startingAngleCount{0, 4, 8, 12};
    SignalAssign assign = SignalAssign::NoSignalAssigned;
    engine::RoutineHandle signalCamRoutine;
    bool signalRoutineRuns = false;
    int signalPasses = 0;  // passes of the signal routine this drive
    static inline engine::Ref<TrackItem> prevSignal, currentSignal;
    // The environment angles that came from the built-in "environmentAngles" object.
    int builtInEnvironmentCount = 0;

    // The drive's selector (set by Initialize), or none.
    static CameraController* current();
    static void reset();
    static void registerTypes();
    // The built-in templates "Assets/Main Camera", "environmentAngles" and "Reverse" (once).
    static void registerTemplates();

    void Initialize();
    void CategoryBtnFunc();
    void CamPrevBtnFunc();
    void CamNextBtnFunc();
    void AngleBtnFunc(int k, int i, int permitId);
    void CategoryRefresh(CameraCategory customCamCat, int customAngle, int customExterior,
                         bool isCameraChanged);
    void StationCamera(TrackItem* stopItem);
    // The main camera hung at `point` with no behaviour and no shake, until the next view.
    void PantographView(engine::Object* point);
    // The view of the last stop's start, back (the station-stop routine after a stop).
    void RestoreAfterStop();
    void birdeyeview();
    engine::Routine SignalCameraRoutine();
    // One pass of the signal camera (without its wait).
    void signalPass();
    engine::Routine CameraAccess();
    void CameraSelectionIndication(CameraPermitType type,
                                   const std::vector<engine::Ref<AngleButton>>& buttons,
                                   CameraCategory category);
    int getActualAngleNumber() const;
    static int getActualAngleNumber(int angle, CameraCategory category);
    // The angle list of a category (for Exterior, that of vehicle `vehicle`).
    const std::vector<engine::Ref<AngleClass>>& anglesOf(CameraCategory category, int vehicle = 0) const;
    // The main camera's distance to the point of the view applied last.
    float distanceToView() const;
    AngleClass* appliedAngle() const { return applied_.get(); }
    void noteApplied(AngleClass* angle) { applied_ = angle; }

    void PauseEventFired(bool isPause);
    void ClimaxEventFired(bool value);
    void RenderCamEventFired(bool) {}
    void StationStopEventFired(bool isStopped);

    void update() override;
    void onDestroy() override;

    // A press on a locked view (the permit offer, when it exists): the permit and the values of the press.
    static inline std::function<void(Permit*, int, int)> offerPermit;

    template <class V>
    void fields(V& v) {
        v("angleobjectPooling", angleobjectPooling);
        v("categoryColor", categoryColor);
        v("categorySymbols", categorySymbols);
        v("mainCamera", mainCamera);
        v("category_btn", category_btn);
        v("category_Icon", category_Icon);
        v("category_Band", category_Band);
        v("category_text", category_text);
        v("angleText", angleText);
        v("camPrev_btn", camPrev_btn);
        v("camNext_btn", camNext_btn);
    }

  private:
    void buildPanel();
    void buildAngleLists();
    void chooseDefaults();
    void startSignalRoutine();
    void stopSignalRoutine();
    void showArrows(bool shown);
    void keys();
    void setAngleText(int permitId);
    engine::Ref<AngleClass> applied_;
    static inline engine::Ref<CameraController> current_;
};
