#pragma once
// The career map page: one button per pending scenario, the selection kept across visits
// ("SetSenario"), the selected scenario's path drawn on a map of dots, and the scenario copied into
// the scenario record of the next drive. Next opens the confirmation page, or the permit shop on
// the permit whose content is missing. The map and the confirmation page share one sliding
// container: the map page slides it back to 0 when it opens.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/career/CareerButton.h"
#include "game/career/CareerMapDot.h"
#include "game/menus/CareerNextButtonData.h"
#include "game/menus/ScreenType.h"

class AllAssetManager;
class GameData;
class SimulationData;

class CareerMapScreenController : public ScreenType {
    ENGINE_COMPONENT(CareerMapScreenController)

    static constexpr float kSlideSpeed = 0.035f * 60.0f;  // of the slide, per second
    static constexpr float kFillSpeed = 0.13f * 60.0f;    // of a path line, per second

    engine::Ref<engine::RectTransform> Container;
    std::vector<CareerMapDot> mapPositions;  // the dot of station s is mapPositions[s - 1]
    std::vector<engine::Ref<CareerButton>> simulationButtons;
    engine::Ref<CareerButton> sampleScenarioButton;
    engine::Ref<engine::Object> scenarioParent;
    CareerNextButtonData careerNextButtonData;
    int careerPage = 0;
    int _permitId = 0;
    int perviousScenarioSelection = -1;

    template <class V>
    void fields(V& v) {
        v("Container", Container);
        v("mapPositions", mapPositions);
        v("sampleScenarioButton", sampleScenarioButton);
        v("scenarioParent", scenarioParent);
        v("careerNextButtonData", careerNextButtonData);
    }

    void onOpen() override;
    void onClose() override;
    void onNextButtonPressed() override;

    void OnNextClicked();
    void ChangeScenario(int i);
    void SetScenario(SimulationData& scenario);
    void ArrangeScenarioButtons();
    void destroyPreviousScenarioButtons();
    engine::Routine BackPageButton();
    engine::Routine arrangeMapDots(int start, int end);

    // The distance text of a path length in metres: "#.##" of kilometres and " kms".
    static std::string distanceText(float metres);
    // The dots a drawing uses; false (logged) when one is missing.
    bool hasDots(int start, int end) const;

  private:
    // The stages of a scenario's selection: its train, stations, time and weather copied into the
    // next drive's record, its path drawn, the permit whose content it lacks (0 for none: the
    // locomotive's, else that of a station whose route between two of the trip's stations is not
    // usable yet), and the bottom bar's Next shown as Begin or Download.
    static void copyScenario(const SimulationData& s, const std::vector<int>& ids,
                             const AllAssetManager* catalogue, GameData& data);
    void drawScenarioPath(const std::vector<int>& ids);
    static int missingPermit(const SimulationData& s, const std::vector<int>& ids,
                             const AllAssetManager* catalogue);
    void showNextAction(bool missing);
};
