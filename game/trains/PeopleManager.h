#pragma once
// The platform crowds of a route: two pools of passenger figures (the children of the scene objects
// "PeopleSample1" and "PeopleSample2"), from which sets are placed on a platform's idle points, board
// the player's train at its doors and alight from it again. The pools alternate, and at most one set
// of each pool stands on a platform at a time.
//
// The crowd size is drawn from 10 up to `maxPeople` (7 at the "graphics" preference 1, else 14),
// then capped by the figures of the pool in use and the platform's idle points; the figures and
// their idle points are picked by shuffling, so a set never reaches past its pool.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PlatformController;

class PeopleManager : public engine::Component {
    ENGINE_COMPONENT(PeopleManager)
  public:
    static constexpr const char* pool1Name = "PeopleSample1";
    static constexpr const char* pool2Name = "PeopleSample2";
    static constexpr const char* set1Name = "peopleSet1";
    static constexpr const char* set2Name = "peopleSet2";
    // The child of a platform's scene object that holds its idle points.
    static constexpr const char* idlePositionsName = "Idle Positions";
    // The lower bound of the crowd size draw.
    static constexpr int crowdFloor = 10;

    bool swap = false;
    std::vector<engine::Ref<engine::Object>> peopleSamples1;
    std::vector<engine::Ref<engine::Object>> peopleSamples2;
    int peopleSamplesLength = 0;
    std::vector<engine::Ref<engine::Object>> peopleSet1;
    std::vector<engine::Ref<engine::Object>> peopleSet2;
    std::vector<engine::Ref<engine::Object>> idlePos;
    std::vector<engine::Ref<engine::Object>> sittingPos;
    std::vector<engine::Ref<engine::Object>> walkingPaths;
    int maxPeople = 14;
    int totalPeople = 0;
    std::vector<engine::Ref<engine::Object>> selectedPPL;
    bool isIdlePosEmpty = false;
    std::vector<std::string> people_set_in_place;
    std::vector<std::string> people_entrained;
    bool isModuleRunning = false;

    // Draws the next crowd size and gathers the pools again.
    void Init();
    // Places the next set on the idle points of a platform's scene object (its "Idle Positions").
    void SetPeople(engine::Object* pplParent);
    // Boards the oldest set standing on a platform; run it on this component.
    engine::Routine EnTrainPeople();
    // Lets the oldest boarded set alight at the idle points of the last platform filled; run it on
    // this component.
    engine::Routine DeTrainPeople();
    // Parks figures at (-1000, -1000, -1000), active, without their HumanMovement.
    void RemovePeople(const std::vector<engine::Ref<engine::Object>>& temp);

    // The crowd content of a route: gives a passenger stop point the idle points of its platform
    // ("People/Idle Positions Left" or "People/Idle Positions Right" by the platform's side seen in
    // the stop's direction of travel), laid out beside the train that stops there. Returns the
    // "Idle Positions" object, or none when the template is missing.
    static engine::Object* addIdlePositions(PlatformController& stop);
    // addIdlePositions for every passenger stop point under `root`; returns how many got them.
    static int addIdlePositionsBelow(engine::Object& root);

    // Registers the crowd, announcement and test-spawner components for prefab data (the program
    // calls it at start-up, so that route content can name them; again is harmless).
    static void registerTypes();

    void start() override;
    void update() override;

    template <class V>
    void fields(V& v) {
        v("swap", swap);
        v("peopleSamples1", peopleSamples1);
        v("peopleSamples2", peopleSamples2);
        v("peopleSamplesLength", peopleSamplesLength);
        v("peopleSet1", peopleSet1);
        v("peopleSet2", peopleSet2);
        v("idlePos", idlePos);
        v("sittingPos", sittingPos);
        v("walkingPaths", walkingPaths);
        v("maxPeople", maxPeople);
        v("totalPeople", totalPeople);
        v("selectedPPL", selectedPPL);
        v("isIdlePosEmpty", isIdlePosEmpty);
        v("people_set_in_place", people_set_in_place);
        v("people_entrained", people_entrained);
        v("isModuleRunning", isModuleRunning);
    }

  private:
    int drawCrowdSize() const;
    void gatherPools();
    void readIdlePositions(engine::Object* pplParent);
    bool inPlace(const std::string& set) const;
    bool entrained(const std::string& set) const;
    std::vector<engine::Ref<engine::Object>>& setNamed(const std::string& set);
    // The first `count` of 0 .. size - 1 in random order.
    static std::vector<int> shuffledIndices(int size, int count);
};
