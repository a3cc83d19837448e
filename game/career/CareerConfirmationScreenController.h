#pragma once
// The career confirmation page: from the scenario selected on the map, the trip's stops with a
// generated pattern of passed stations and their timetable, the summary cards of the free-drive
// confirmation, one card per objective, and Begin, which starts the career trip (for a reward
// scenario only after a rewarded video). The page slides the shared container to -1920 when it
// opens.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/evaluation/ObjectiveClass.h"
#include "game/menus/CareerNextButtonData.h"
#include "game/menus/DriverConformationCard.h"
#include "game/menus/ScreenType.h"
#include "game/menus/TopPanelCard.h"

class SimulationData;
class GameData;

class CareerConfirmationScreenController : public ScreenType {
    ENGINE_COMPONENT(CareerConfirmationScreenController)

    static constexpr float kSlideTarget = -1920.0f;
    static constexpr float kSlideSpeed = 0.035f * 60.0f;

    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::Object> ObjectiveLayout;
    engine::Ref<ObjectiveClass> ObjectiveSample;
    std::vector<engine::Ref<ObjectiveClass>> objectiveList;
    std::vector<engine::Ref<DriverConformationCard>> stopRoutesButton;
    int no_Of_Stops = 0;
    engine::Ref<engine::Object> stopGridContent;
    engine::Ref<DriverConformationCard> sampleStopCard;
    CareerNextButtonData begin;
    std::vector<TopPanelCard> topPanelCards;
    float previousDepatureTime = 0.0f;

    // The rewarded video of a reward scenario: asked for when the page opens and shown by Begin.
    // Until the advertisements offer one, the slots log the request; the video's reward calls
    // rewardedTripStart.
    static inline std::function<void()> loadRewardedVideo;
    static inline std::function<void()> showRewardedVideo;

    template <class V>
    void fields(V& v) {
        v("Container", Container);
        v("ObjectiveLayout", ObjectiveLayout);
        v("ObjectiveSample", ObjectiveSample);
        v("stopGridContent", stopGridContent);
        v("sampleStopCard", sampleStopCard);
        v("begin", begin);
        v("topPanelCards", topPanelCards);
    }

    void onOpen() override;
    void onClose() override;
    void onBackButtonPressed() override;
    // Begin: the start steps once per opening, then the drive or the rewarded video.
    void onNextButtonPressed() override;
    void update() override;

    void StationListGeneration();
    void StationStops();
    void StatusCheck();
    void ClearAgendas();
    engine::Routine ArrangeAgendas(std::shared_ptr<SimulationData> scenario);
    engine::Routine NextPageButton();

    // The stops to pass: `b` the skip budget before rounding; goods trains pass every middle stop
    // that is not a route change, others pass the d == 2 draws up to the rounded budget less one.
    static void markSkips(GameData& data, float b, bool goods);
    // The reward of the rewarded video for a career start: the scenario's reward flag cleared and
    // saved, one more trip played, the driving scene opened.
    static void rewardedTripStart();
    static void reset() {
        loadRewardedVideo = nullptr;
        showRewardedVideo = nullptr;
    }

  private:
    bool begun_ = false;  // the start steps have run since the page opened
};
