#pragma once
// The train builder of a driving scene: puts a whole train onto the track at a platform stop point
// (a locomotive hauling coaches drawn from a coach set, or an integral set that runs as built), and
// turns a standing train at a terminus.
//
//   trainManager->EnginePointReturnEvent.subscribe(this, handler);   // before the build
//   startRoutine(trainManager->varnelTrainGeneratingOnepoint(stop, 6, root, loco, coaches,
//                                                            power, nullptr, false, false));
//
// The first step of a build runs within the call that starts it; the second a frame later, and it
// raises EnginePointReturnEvent with the new locomotive point. One build at a time: the working
// lists are shared.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/track/TrackItem.h"
#include "game/trains/CoachModel.h"

class GameData;
class TrainConfigurationData;

class TrainManager : public engine::Component {
    ENGINE_COMPONENT(TrainManager)
  public:
    using EnginePointReturnDelegate = engine::Event<engine::Object*>;

    // Resource paths of the point templates and of the coach-sound object of a second locomotive.
    static constexpr const char* kEnginePoint = "Engine and Compartments/EnginePoint";
    static constexpr const char* kCompartmentPoint = "Engine and Compartments/CompartmentPoint";
    static constexpr const char* kCompartmentSoundManager = "CompartmentSoundManager";

    std::vector<float> value_difference;                    // gaps between consecutive points (turning)
    std::vector<engine::Ref<engine::Object>> coachlength;   // vehicle templates of the build, in order
    std::vector<engine::Ref<engine::Object>> train_points;  // locomotive point, then each coach point
    std::vector<engine::Ref<TrackItem>> position;           // coach-point items collected by turning
    std::vector<CoachModel> coachTypes;                     // kinds seen in the build (interior rule)
    std::vector<engine::Ref<engine::Object>> num_car;       // slot k: vehicle copy k
    EnginePointReturnDelegate EnginePointReturnEvent;
    std::vector<engine::Ref<engine::Object>> total_car;  // slot k: the point behind vehicle k (mixable)
    // The last slot of num_car after the latest build (empty when the array had spare slots).
    static engine::Ref<engine::Object> last_compart;

    // Mixable build: a locomotive template hauling `no_of_compartments` coaches of a coach set.
    engine::Routine varnelTrainGeneratingOnepoint(TrackItem* tempstation, int no_of_compartments,
                                                  engine::Object* train_parents, engine::Object* engine_model,
                                                  engine::Object* Coach_model, engine::Object* engine_power,
                                                  engine::Object* PayLoad, bool isDoubleEngine,
                                                  bool IsEngineOnly);
    // Integral build: the first `no_of_compartments` children of a set template, locomotive first.
    engine::Routine varnelTrainGeneratingOnpoint(TrackItem* tempstation, int no_of_compartments,
                                                 engine::Object* train_parents, engine::Object* engine_model,
                                                 engine::Object* engine_power, engine::Object* PayLoad);

    // Puts a copy of the payload under the vehicle's first direct child "LoadPoint".
    void PayLoadData(engine::Object* PayLoad, engine::Object* vehicle);

    // Turning at a terminus: the locomotive point jumps to the last point, the direction reverses
    // and the coach points are laid again behind it with the same gaps.
    void SwappingTrainOnepoint(TrackItem* t);
    // The train's last point, collecting its coach points into `position` and the gaps into
    // `value_difference` on the way; null for an item that is no train point.
    TrackItem* FindlastItem(TrackItem* t);

    // Gives each object a trigger box collider (2, 2, 2) and a frozen rigid body of mass 100.
    static void AddCrashCollider(engine::Object* player, engine::Object* total_car);

    // The coach mix: how many coaches of each child type a train of N coaches gets from the
    // shares `percentage` (one entry per child type, in child order). The total never exceeds N.
    static std::vector<int> CoachMix(int N, const std::vector<int>& percentage);

    // Registers the trains' component classes and the built-in point templates (idempotent).
    static void registerTypes();
    // Forgets last_compart.
    static void reset();

    template <class V>
    void fields(V& v) {
        v("value_difference", value_difference);
        v("coachlength", coachlength);
        v("train_points", train_points);
        v("position", position);
        v("coachTypes", coachTypes);
        v("num_car", num_car);
        v("total_car", total_car);
    }

  private:
    struct Build;
    // Reads the track and direction at the platform stop point into the build; false (logged) for
    // any other start point.
    static bool readPlace(TrackItem* tempstation, Build& b);
    // The locomotive point of the build for its first vehicle, with the first two positions laid.
    // Every locomotive has a train sound and an engine sound object, every other vehicle a coach
    // sound: the built-in ones where the vehicle's content brings none.
    static void fitTrainSound(engine::Object& vehicle, engine::Object* enginePower);
    static void fitCoachSound(engine::Object& vehicle);
    engine::Object* layEnginePoint(Build& b, engine::Object& vehicle, engine::Object* train_parents,
                                   engine::Object* engine_power);
    // The end of the first step: notes the last slot and destroys the handed-over templates.
    void endFirstStep(engine::Object* engine_model, engine::Object* payload);
    // The second step: places and links the points and raises EnginePointReturnEvent; false when
    // the locomotive point has gone meanwhile.
    bool finishBuild(const Build& b, const TrainConfigurationData* config);
    // The stages of the mixable build's first frame, in the order they run: empty vehicle and
    // point slots (the count returned), the coach list from the set's shares, the locomotives in
    // front of it, then a copy and a point per vehicle.
    std::size_t resetSlots(int N, const GameData* game);
    void listCoaches(engine::Object& Coach_model, const TrainConfigurationData* config, int N);
    void addLocomotives(engine::Object* engine_model, bool isDoubleEngine, std::size_t slots);
    void placeVehicles(Build& b, engine::Object* train_parents, engine::Object* engine_power,
                       engine::Object* payload, bool isDoubleEngine, bool night);
    void placeLeadingVehicle(Build& b, engine::Object& vehicle, engine::Object* train_parents,
                             engine::Object* engine_power, bool ai, bool night);
    void placeSecondEngine(Build& b, engine::Object& vehicle, engine::Object* train_parents, bool ai);
    void placeCoach(Build& b, engine::Object& vehicle, std::size_t k, engine::Object* train_parents, bool ai);
    void trimLocomotive(engine::Object& vehicle, bool mixable, bool headlights);
    // Lights the head lights of the cab's headLight items at night and hangs them under the vehicle.
    void lightHeadlights(engine::Object& vehicle);
    void trimCoach(engine::Object& vehicle);
    void trimIntegralVehicle(engine::Object& vehicle, engine::Object& leading);
    void interiorRule(engine::Object& vehicle);
    void wirePoints(const std::vector<engine::Ref<engine::Object>>& points,
                    const std::vector<float>& positions, Direction direction,
                    const TrainConfigurationData* config);
};
