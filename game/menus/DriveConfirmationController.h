#pragma once
// The free-drive confirmation page, the last of the free-drive screen: the train as a row of side
// views with the coach count and the two heading options, summary cards of the choices, the stops
// with tick boxes and their timetable, and Begin, which writes the final stops and route into the
// scenario record and opens the driving scene.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CityClass.h"
#include "game/core/Direction.h"
#include "game/menus/CareerNextButtonData.h"
#include "game/menus/DriveRouteCard.h"
#include "game/menus/DriverConformationCard.h"
#include "game/menus/HeadingSampleCard.h"
#include "game/menus/ScreenType.h"
#include "game/menus/TopPanelCard.h"

class GameData;

class DriveConfirmationController : public ScreenType {
    ENGINE_COMPONENT(DriveConfirmationController)

    static constexpr const char* kNoRouteToast = "No route links the first stops of this trip.";

    std::vector<TopPanelCard> topPanelCards;
    std::vector<engine::Ref<DriverConformationCard>> stopRoutesButton;
    engine::Ref<engine::Object> stopGridContent;
    engine::Ref<DriverConformationCard> sampleStopCard;
    int no_Of_Stops = 0;
    std::vector<engine::Ref<CityClass>> cities;  // the trip's stations in driving order
    CareerNextButtonData begin;
    engine::Ref<engine::Object> FormationLayout;
    engine::Ref<DriveRouteCard> CoachFormationSample, EngineFormationSample;
    engine::Ref<engine::Text> No_of_Coach;
    engine::Ref<engine::Button> minus, plus;
    engine::Ref<engine::Object> coachCountGO;
    HeadingSampleCard doubleHeading, singleHeading;
    MapDirection previous;  // the last leg's directions while stop states are marked
    float previousDepatureTime = 0.0f;
    std::vector<engine::Ref<DriveRouteCard>> formationCards;
    int totalWeight = 0;

    template <class V>
    void fields(V& v) {
        v("topPanelCards", topPanelCards);
        v("stopGridContent", stopGridContent);
        v("sampleStopCard", sampleStopCard);
        v("begin", begin);
        v("FormationLayout", FormationLayout);
        v("CoachFormationSample", CoachFormationSample);
        v("EngineFormationSample", EngineFormationSample);
        v("No_of_Coach", No_of_Coach);
        v("minus", minus);
        v("plus", plus);
        v("coachCountGO", coachCountGO);
        v("doubleHeading", doubleHeading);
        v("singleHeading", singleHeading);
    }

    void onOpen() override;
    void onClose() override;
    void onBackButtonPressed() override;
    // Begin: starts the drive, once per opening of the page.
    void onNextButtonPressed() override;

    void No_Of_CoachesData(int count);
    void HeadingData(bool engineOnly);
    void CheckHeadingState(int permitId);
    void TrainFormation();
    void TopPanelDetails() { TopPanelDetails(topPanelCards); }
    // The summary cards of a confirmation page from the scenario record: cards 1, 2 and 5 hidden,
    // then the locomotive, coach, payload, origin, destination, weather and time cards.
    static void TopPanelDetails(std::vector<TopPanelCard>& cards);
    static void CardSetup(TopPanelCard& card, int permitId);
    void Init();
    void StationStops();
    void Arraival_Depature_Time(int i, DriverConformationCard& row);
    void RouteToggleSelection(int i);
    // The ticked stops (appended to stationid) and the trip's route into the scenario record; false,
    // with nothing written, when the origin and the first stop after it share no route.
    static bool Select(GameData& data, const std::vector<CityClass*>& stations,
                       const std::vector<bool>& ticked);
    void Analytics();

    // --- what Begin and the drive shortcut share
    // The stop states of a trip (reversals marked, the origin none), `previous` carried over.
    static void markStopStates(GameData& data, MapDirection& previous);
    // The route of a trip: the last of the origin's routes that the first stop after it also lies
    // on; 0 when they share none.
    static int tripRoute(const std::vector<int>& stationIds);
    // The stops with an id other than -1 whose row is ticked.
    static std::vector<int> tickedStops(const std::vector<CityClass*>& stations,
                                        const std::vector<bool>& ticked);
    // Begin's steps on the scenario record: the origin taken off the stop list, one more trip
    // played, Select. False, with nothing changed, when the first stops share no route.
    static bool startTrip(GameData& data, const std::vector<CityClass*>& stations,
                          const std::vector<bool>& ticked);

  private:
    bool begun_ = false;  // Begin has run since the page opened
    void setUpHeading(HeadingSampleCard& card, bool engineOnly, bool mixable);
    void addFormationPicture(const DriveRouteCard* sample, const std::string& sprite, bool mirrored);
    std::vector<CityClass*> stations() const;
    std::vector<bool> ticks() const;
};
