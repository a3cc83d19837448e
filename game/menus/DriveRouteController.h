#pragma once
// The two route pages of the free-drive screen, one component: the start-station page lists every
// station of the route catalogue; the destination page lists the stations reachable from the start
// within the player's stop limit, through stations the player owns and has on the device, offers
// the trip types (single, round trip, multi-stop) and stores the trip into the scenario record.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/CityClass.h"
#include "game/menus/DriveRouteCard.h"
#include "game/menus/DriveRoutePairCard.h"
#include "game/menus/ScreenType.h"

class Permit;
class Routeinfo;

class DriveRouteController : public ScreenType {
    ENGINE_COMPONENT(DriveRouteController)

    static constexpr int kRoundTripPermit = 212;
    static constexpr int kMultiTripPermit = 213;

    engine::Ref<engine::Object> originText;            // shown while the start is being chosen
    engine::Ref<engine::Object> toggleGroup;           // the trip types, shown while a destination is chosen
    std::vector<engine::Ref<engine::Toggle>> toggles;  // indexed by TripType
    std::vector<engine::Ref<engine::Button>> togg;     // [1] covers the round trip, [2] the multi-stop
    std::vector<std::string> countryImages;            // [0] the picture of a station that cannot be used now
    engine::Ref<Routeinfo> routeinfo;
    engine::Ref<CityClass> fromObject;                      // the start of the leg being set up
    engine::Ref<CityClass> toObject;                        // its destination
    std::vector<CityClass*> fromRoutes;                     // the start candidates
    std::vector<CityClass*> toRoutes;                       // the destinations reachable from fromObject
    std::vector<engine::Ref<DriveRouteCard>> routesButton;  // the station cards shown
    engine::Ref<engine::Object> fromGridContent;
    engine::Ref<DriveRouteCard> sampleStationCard;
    std::vector<Permit*> locationPermit;
    int inbetweenRoute = 1;  // the stop limit
    int permitId = 0;        // the location permit of the station evaluated last
    DriveRoutePairCard originCard;
    std::vector<DriveRoutePairCard> destinationCard;  // [0] the destination, then the further stops
    int fromStationCount = 0;
    int toStationCount = 0;
    int cardCount = 0;  // further stops confirmed in a multi-stop trip
    int ToggleState = 0;
    int previousToggleState = 0;
    engine::Ref<CityClass> fromRouteSample;                   // the start of the next leg
    std::vector<engine::Ref<CityClass>> _fromrouteSelection;  // the start of each leg
    std::vector<engine::Ref<CityClass>> _torouteSelection;    // the confirmed destinations

    template <class V>
    void fields(V& v) {
        v("originText", originText);
        v("toggleGroup", toggleGroup);
        v("toggles", toggles);
        v("togg", togg);
        v("countryImages", countryImages);
        v("fromGridContent", fromGridContent);
        v("sampleStationCard", sampleStationCard);
        v("originCard", originCard);
        v("destinationCard", destinationCard);
    }

    void awake() override;
    void onOpen() override;
    void onClose() override {}
    void onNextButtonPressed() override;
    void onBackButtonPressed() override;

    void ResetGameData();
    void DestoryObject();
    void Init();
    void GetStationCount();
    void FromRouteCountrySelection(int k);
    void CheckPermitState();
    void FromRoutesListAdded(int country);
    void FromRouteSelection(int k);
    void ToRouteDraw();
    void ButtonArrangement(CityClass& node, int type, engine::Object& grid, int position);
    void DestoryButton();
    void RouteSelection(int index, int type);
    void ChangeButtonColor(int k);
    // Type 1: the reachable destinations; type 0: the way to the destination (false: none found).
    bool AvailabilityRoute(int index, int type);
    void Traverse(CityClass* root);
    void AssociatedPermit(CityClass& node);

    // --- trip types and the stored trip
    void initilizeToggle();
    void SetToggle(int t);
    void CheckWayStatus();
    void PlusSymbol(DriveRoutePairCard& card);
    static void DestinationCardRefresh(const DriveRoutePairCard& card);
    void MultiCityFromRoute(const std::vector<CityClass*>& list, int index);
    // Stores the trip; false (nothing stored) without a start, a destination or a way between them.
    bool DataStoredInGameData();
    void IsSelect();

    // The page is the start-station page (else the destination page).
    bool isStartPage() const;

  private:
    std::vector<CityClass*> shownStations_;  // the station of each card shown
    // The first way of the last search, stations only.
    std::vector<CityClass*> way() const;
    void hideFurtherCards();
    DriveRoutePairCard* currentDestinationCard();
};
