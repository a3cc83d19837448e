/*
 * Runs both route pages of free drive, first the choice of a start and then of a destination, and
 * stores the finished trip. Opening a page rebuilds the station list, draws one card per station
 * and selects one of them. Selecting a start walks the network to fill toRoutes, and selecting a
 * destination searches for a way to it, which the catalogue holds until the leg is stored. Storing
 * writes the stations into the confirmation page's list and the game data. In multi-stop trips
 * each confirmed destination becomes the start of the next leg, so the steps run again with
 * cardCount moved on.
 */
#include "game/menus/DriveRouteController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/data/TextCase.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/DriverData.h"
#include "game/core/DrivingPermit.h"
#include "game/core/GameData.h"
#include "game/core/LocationPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/RouteClass.h"
#include "game/core/Routeinfo.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveRouteController)

namespace {
// Compares addresses, so the same search serves lists of plain pointers and of Refs. Each entry is
// dereferenced, so the list must hold no null pointers.
template <class List, class T>
bool holds(const List& list, const T* item) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return &*e == item; }) != list.end();
}
// Gives -1 for a station that is not listed; the callers then keep the index they already had.
int positionOf(const std::vector<CityClass*>& list, const CityClass* node) {
    auto it = std::find(list.begin(), list.end(), node);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
std::string upper(const std::string& s) {
    return engine::upperCase(s);
}
::RouteSelection* savedRoute() {
    return MainController::driverData ? &MainController::driverData->routeSelection : nullptr;
}
// The trip is handed over by writing straight into the confirmation page's own list, so that page
// has to exist before a trip can be stored. Null means there is no screen or no such page.
std::vector<engine::Ref<CityClass>>* confirmationList() {
    DriveScreenController* host = DrivePages::host();
    auto* page = host ? dynamic_cast<DriveConfirmationController*>(host->page(DriveSubScreenNames::conformed))
                      : nullptr;
    return page ? &page->cities : nullptr;
}
std::string stationText(const CityClass* c) {
    return c ? c->cityName() + " (" + std::to_string(c->stationid) + ")" : std::string("none");
}
}  // namespace

// Without a free-drive screen this answers true, so the controller then behaves as the start page.
bool DriveRouteController::isStartPage() const {
    const DriveScreenController* host = DrivePages::host();
    return !host || host->driveSubScreenNames != DriveSubScreenNames::torooute;
}

void DriveRouteController::awake() {
    // The scene's bindings: a toggle switched on chooses its trip type; a plus sign confirms the
    // destination of the leg being set up.
    for (std::size_t t = 0; t < toggles.size(); ++t)
        if (engine::Toggle* toggle = toggles[t].get())
            toggle->onValueChanged.subscribe(this, [this, t](bool on) {
                // The event also reports a toggle being switched off; only the one switched on
                // names the new trip type.
                if (on) SetToggle(static_cast<int>(t));
            });
    for (std::size_t c = 0; c < destinationCard.size(); ++c)
        if (engine::Object* plus = destinationCard[c].plusSign.get())
            if (auto* b = plus->getComponent<engine::Button>())
                b->onClick.subscribe(this, [this, c] { PlusSymbol(destinationCard[c]); });
}

void DriveRouteController::onOpen() {
    GameData* data = DrivePages::gameData();
    if (!data) return;
    if (isStartPage()) {
        MainController::AnalyticsScreen("Drive", "FromRoute_Selection");
        data->_tripType = TripType::singleTrip;
        cardCount = 0;
        ResetGameData();
        DestoryObject();
    } else {
        MainController::AnalyticsScreen("Drive", "ToRoute_Selection");
        initilizeToggle();
        data->StationList.clear();
    }
    DrivePages::setNextSprite(0);
    PermitController* permits = DrivePages::permits();
    // Init reads these permits through CheckPermitState, so the list has to be filled before it
    // runs.
    locationPermit =
        permits ? permits->getPermitsByCategory(PermitCategory::Location) : std::vector<Permit*>{};
    Init();
}

void DriveRouteController::ResetGameData() {
    fromRouteSample = nullptr;
    if (GameData* data = DrivePages::gameData()) {
        data->stationid.clear();
        data->StationList.clear();
        data->starting_station = 0;
        data->ending_station = 0;
        data->StartingStation = nullptr;
        data->EndingStation = nullptr;
        data->weather = -1;
        data->timer = -1.0f;
    }
    if (auto* cities = confirmationList()) cities->clear();
}

void DriveRouteController::DestoryObject() {
    // The leg histories are dropped along with the picked ends, because RouteSelection takes their
    // first entries as start and destination when a multi-stop trip is given up. Old entries would
    // bring back stations of an earlier trip.
    routeinfo = nullptr;
    fromObject = nullptr;
    toObject = nullptr;
    fromRoutes.clear();
    toRoutes.clear();
    DestoryButton();
    hideFurtherCards();
    _fromrouteSelection.clear();
    _torouteSelection.clear();
}

void DriveRouteController::hideFurtherCards() {
    for (std::size_t c = 1; c < destinationCard.size(); ++c) UIManager::show(destinationCard[c].root, false);
}

DriveRoutePairCard* DriveRouteController::currentDestinationCard() {
    return cardCount >= 0 && static_cast<std::size_t>(cardCount) < destinationCard.size()
               ? &destinationCard[static_cast<std::size_t>(cardCount)]
               : nullptr;
}

void DriveRouteController::Init() {
    // FromRoutesListAdded only appends, so without this clear each pass through Init would list
    // the stations again.
    fromRoutes.clear();
    GetStationCount();
    ::RouteSelection* saved = savedRoute();
    FromRouteCountrySelection(saved ? saved->countryFromRoute : 0);
    FromRouteSelection(saved ? saved->countryToRoute : 0);
}

void DriveRouteController::GetStationCount() {
    // The largest range among the purchased stop-limit permits wins, and never less than 1. With
    // purchased ranges of 3 and 5 and a locked one of 10 the limit is 5; a fraction is cut off.
    int limit = 1;
    if (PermitController* permits = DrivePages::permits())
        for (Permit* p : permits->getPermitsByCategory(PermitCategory::Driving))
            if (auto* d = dynamic_cast<DrivingPermit*>(p); d && d->type == DrivingPermitType::StopLimit &&
                                                           d->state == PermitState::purchased &&
                                                           d->rangeMax > static_cast<float>(limit))
                limit = static_cast<int>(d->rangeMax);
    inbetweenRoute = limit;
}

void DriveRouteController::FromRouteCountrySelection(int k) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    routeinfo = catalogue ? catalogue->routeInfo() : nullptr;
    if (::RouteSelection* saved = savedRoute()) saved->countryFromRoute = k;
    CheckPermitState();
    FromRoutesListAdded(k);
    if (::RouteSelection* saved = savedRoute();
        saved && !fromRoutes.empty() && saved->driveFromRoute >= static_cast<int>(fromRoutes.size()))
        saved->driveFromRoute = static_cast<int>(fromRoutes.size()) - 1;
}

void DriveRouteController::CheckPermitState() {
    Routeinfo* info = routeinfo.get();
    if (!info) return;
    // Copies the permit state onto the stations, where the walk and the cards read it. isPermit is
    // only raised here, never lowered. If several permits name one city, the last in the list
    // supplies permitId, while a single purchased one is enough to set isPermit.
    for (const auto& n : info->cities) {
        CityClass* node = n.get();
        if (!node) continue;
        for (Permit* p : locationPermit)
            if (auto* lp = dynamic_cast<LocationPermit*>(p); lp && lp->cityId == node->stationid) {
                node->permitId = lp->permitId;
                if (lp->state == PermitState::purchased) node->isPermit = true;
            }
    }
}

void DriveRouteController::FromRoutesListAdded(int country) {
    Routeinfo* info = routeinfo.get();
    if (!info) return;
    for (const auto& n : info->cities) {
        CityClass* node = n.get();
        if (!node || node->isJunction()) continue;
        // A station is available as soon as one of its routes has usable content; route ids
        // outside the route list are passed over. This is worked out before the country filter, so
        // stations the filter hides get a current value too, which Traverse relies on when it
        // crosses into another country.
        node->isAvailable = false;
        for (int r : node->route_id) {
            const RouteClass* route = r >= 0 && static_cast<std::size_t>(r) < info->routeClass.size()
                                          ? info->routeClass[static_cast<std::size_t>(r)].get()
                                          : nullptr;
            const auto* entry = route ? route->getComponent<AssetBundleClass>() : nullptr;
            if (entry && DrivePages::usableNow(*entry)) {
                node->isAvailable = true;
                break;
            }
        }
        if (country == 0 || static_cast<int>(node->countries) == country) fromRoutes.push_back(node);
    }
}

void DriveRouteController::FromRouteSelection(int k) {
    if (::RouteSelection* saved = savedRoute()) saved->countryToRoute = k;
    DestoryButton();
    for (const auto& card : destinationCard) UIManager::show(card.selectionBG, false);
    if (isStartPage()) {
        if (engine::Object* grid = fromGridContent.get())
            for (std::size_t i = 0; i < fromRoutes.size(); ++i)
                ButtonArrangement(*fromRoutes[i], 1, *grid, static_cast<int>(i));
        // The start page opens on its first card whatever position was saved. Cards are drawn in
        // the order of fromRoutes, so index 0 means the same station in both.
        if (::RouteSelection* saved = savedRoute()) saved->driveFromRoute = 0;
        RouteSelection(0, 1);
        UIManager::show(originCard.root, true);
        UIManager::show(originCard.selectionBG, true);
    } else {
        ToRouteDraw();
        if (DriveRoutePairCard* card = currentDestinationCard()) UIManager::show(card->selectionBG, true);
        UIManager::show(originCard.selectionBG, false);
    }
}

void DriveRouteController::ToRouteDraw() {
    // Positions count the cards drawn, not the entries of toRoutes: if the filter drops the first
    // of three stations, the second becomes card 0. RouteSelection looks the index up in
    // shownStations_, which is filled in the same order.
    DestoryButton();
    ::RouteSelection* saved = savedRoute();
    const int filter = saved ? saved->countryToRoute : 0;
    int shown = 0;
    if (engine::Object* grid = fromGridContent.get())
        for (CityClass* node : toRoutes)
            if (filter == 0 || static_cast<int>(node->countries) == filter)
                ButtonArrangement(*node, 0, *grid, shown++);
    if (shown > 0) {
        const int k = saved ? DrivePages::clampCard(saved->driveToRoute, shown) : 0;
        RouteSelection(k, 0);
    } else if (filter != 0) {
        // The filter matched nothing, so the list is drawn again for all countries. This saves 0
        // as the filter, so the second pass cannot come back here and the calls end.
        FromRouteSelection(0);
    } else {
        DrivePages::log("no destination within reach of " + stationText(fromObject.get()));
    }
}

void DriveRouteController::ButtonArrangement(CityClass& node, int type, engine::Object& grid, int position) {
    DriveRouteCard* sample = sampleStationCard.get();
    if (!sample) return;
    engine::Object* copy = world().instantiate(sample->object(), &grid);
    copy->setActive(true);
    copy->name = upper(node.cityName());
    auto* card = copy->getComponent<DriveRouteCard>();
    PermitController* permits = DrivePages::permits();
    // Both the content and a purchased permit are needed for the station's own picture; otherwise
    // the first general picture is shown. The card can be clicked either way, and the lock appears
    // once it is selected.
    const bool usable =
        node.isAvailable && DrivePages::purchased(permits ? permits->GetPermit(node.permitId) : nullptr);
    DrivePages::showPicture(
        card->country.get(),
        usable ? node.cityThumbImage : (countryImages.empty() ? std::string() : countryImages[0]));
    if (engine::Text* t = card->stationName.get()) t->text = node.cityName();
    if (engine::Button* b = card->station.get()) {
        b->onClick.clear();
        b->onClick.subscribe(this, [this, position, type] { RouteSelection(position, type); });
    }
    // Both lists grow together and DestoryButton empties them together, so that entry i of each
    // belongs to the same station.
    routesButton.push_back(card);
    shownStations_.push_back(&node);
}

void DriveRouteController::DestoryButton() {
    for (const auto& c : routesButton)
        if (DriveRouteCard* card = c.get()) {
            card->object().setActive(false);
            card->object().destroy();
        }
    routesButton.clear();
    shownStations_.clear();
}

void DriveRouteController::ChangeButtonColor(int k) {
    for (std::size_t i = 0; i < routesButton.size(); ++i)
        if (DriveRouteCard* card = routesButton[i].get())
            DriveScreenController::markCard(card->station.get(), card->stationName.get(),
                                            static_cast<int>(i) == k);
}

void DriveRouteController::RouteSelection(int index, int type) {
    // Handles a click on a card as well as the selections the code makes itself; type 1 picks a
    // start, any other value a destination. A new start discards the destination and its list,
    // which are then rebuilt only if the start is permitted and available. The trip type can
    // replace the station on the card, and with no station at all the call ends before the
    // selection changes.
    GameData* data = DrivePages::gameData();
    if (!data) return;
    originCard.showLock(false);
    if (DriveRoutePairCard* card = currentDestinationCard()) card->showLock(false);
    CityClass* onCard = index >= 0 && static_cast<std::size_t>(index) < shownStations_.size()
                            ? shownStations_[static_cast<std::size_t>(index)]
                            : nullptr;
    const bool multi = data->_tripType == TripType::multiTrip;
    // True while SetToggle leaves a multi-stop trip: the trip type has already changed, but
    // previousToggleState still holds the old one. Start and destination then come from the first
    // entries of the leg histories instead of the card.
    const bool givingUpMulti = !multi && previousToggleState == static_cast<int>(TripType::multiTrip);
    ::RouteSelection* saved = savedRoute();
    CityClass* chosen = nullptr;
    if (type == 1) {
        CityClass* start = onCard;
        // From the second leg on, the start is the destination just confirmed, whichever card the
        // index names.
        if (multi && fromRouteSample)
            start = fromRouteSample.get();
        else if (givingUpMulti && !_fromrouteSelection.empty() && _fromrouteSelection.front())
            start = _fromrouteSelection.front().get();
        if (!start) return;
        if (start != onCard)
            if (const int at = positionOf(fromRoutes, start); at >= 0) index = at;
        fromObject = start;
        toObject = nullptr;
        toRoutes.clear();
        ChangeButtonColor(index);
        if (saved) saved->driveFromRoute = index;
        // The origin card shows where the whole trip begins, so the starts of later legs must not
        // overwrite it.
        if (cardCount == 0) {
            originCard.setName(start->cityName());
            DrivePages::showPicture(originCard.CountryImage.get(), start->cityThumbImage);
            fromRouteSample = start;
        }
        if (DriveRoutePairCard* card = currentDestinationCard()) card->setName("-----");
        data->StartingStation = start->isAvailable ? start : nullptr;
        data->starting_station = start->stationid;
        UIManager::show(toggleGroup, false);
        UIManager::show(originText, true);
        chosen = start;
    } else {
        CityClass* destination = onCard;
        if (givingUpMulti && !_torouteSelection.empty() && _torouteSelection.front()) {
            destination = _torouteSelection.front().get();
            if (const int at = positionOf(shownStations_, destination); at >= 0) index = at;
        }
        if (!destination) return;
        toObject = destination;
        // Trying several destinations from one start adds that start just once: A to B and then A
        // to C leaves a single A at the end of the history.
        if (CityClass* start = fromObject.get())
            if (_fromrouteSelection.empty() || !_fromrouteSelection.back() ||
                _fromrouteSelection.back()->stationid != start->stationid)
                _fromrouteSelection.push_back(start);
        ChangeButtonColor(index);
        if (saved) saved->driveToRoute = index;
        if (DriveRoutePairCard* card = currentDestinationCard()) {
            card->setName(destination->cityName());
            DrivePages::showPicture(card->CountryImage.get(), destination->cityThumbImage);
        }
        UIManager::show(toggleGroup, true);
        UIManager::show(originText, false);
        chosen = destination;
    }
    // Locked or missing content skips the search, so a start of that kind leaves toRoutes empty.
    // AssociatedPermit then sets the lock and the Next button.
    if (chosen->isPermit && chosen->isAvailable) AvailabilityRoute(index, type);
    AssociatedPermit(*chosen);
    const DriveScreenController* host = DrivePages::host();
    DrivePages::log(std::string(type == 1 ? "start" : "destination") + " card " + std::to_string(index) +
                    " " + stationText(chosen) +
                    (type == 1 ? ", " + std::to_string(toRoutes.size()) + " destinations" : "") + ", Next " +
                    (host && host->isAvailable ? "NEXT" : "not ready"));
}

bool DriveRouteController::AvailabilityRoute(int, int type) {
    if (type == 1) {
        toRoutes.clear();
        fromStationCount = 0;
        toStationCount = 0;
        Traverse(fromObject.get());
        toRoutes.erase(std::remove(toRoutes.begin(), toRoutes.end(), fromObject.get()), toRoutes.end());
        return true;
    }
    AllAssetManager* catalogue = DrivePages::catalogue();
    CityClass* start = fromObject.get();
    CityClass* destination = toObject.get();
    if (!catalogue || !start || !destination) return false;
    // The list is emptied first, so anything in it afterwards belongs to this pair of stations.
    // The second search, with the flag off, runs only if the first found nothing. PlusSymbol and
    // way() read the result later.
    catalogue->CityList_Route.clear();
    catalogue->TraverseTravelCity(start, destination, true, RouteInfoMenu());
    if (catalogue->CityList_Route.empty())
        catalogue->TraverseTravelCity(start, destination, false, RouteInfoMenu());
    return !catalogue->CityList_Route.empty();
}

void DriveRouteController::Traverse(CityClass* root) {
    if (!root) return;
    // Walks outwards from root, listing permitted and available stations. The two counters are
    // members shared by the whole recursion, one for next links and one for previous links. With
    // inbetweenRoute at 1, a counter lets stations in at 0 and 1 and stops at 2. Junctions are
    // passed through without being listed or counted. A station is entered only when it is newly
    // listed, which keeps loops in the network from running for ever.
    auto side = [&](const std::vector<CityConnectionData>& list, int& counter) {
        for (const auto& c : list) {
            CityClass* n = c.Cities.get();
            // Never from a junction straight into another: two adjoining junctions would send the
            // pass back and forth for ever.
            if (!n || (root->isJunction() && n->isJunction())) continue;
            if (!holds(toRoutes, n) && counter <= inbetweenRoute && n != fromObject.get() && n->isPermit &&
                n->isAvailable) {
                if (!n->isJunction()) {
                    toRoutes.push_back(n);
                    ++counter;
                }
                Traverse(n);
            } else if (n->isJunction()) {
                Traverse(n);
            }
        }
    };
    side(root->next_cities, fromStationCount);
    side(root->previous_cities, toStationCount);
}

void DriveRouteController::AssociatedPermit(CityClass& node) {
    // Starts from the usable state and returns if the station has both permit and content. A
    // missing permit shows the lock and turns Next into buy; an owned permit without content shows
    // the download sign and turns Next into get. Destination cards borrow both pictures from the
    // origin card. The permit id is kept for onNextButtonPressed.
    DriveRoutePairCard* card = &node == fromObject.get() ? &originCard : currentDestinationCard();
    if (card) card->showLock(false);
    DrivePages::setNextSprite(0);
    DriveScreenController* host = DrivePages::host();
    if (host) host->isAvailable = true;
    permitId = node.permitId;
    if (node.isPermit && node.isAvailable) return;
    const bool owned = node.isPermit;
    if (card) card->showLock(true, owned ? originCard._download : originCard._lock);
    DrivePages::setNextSprite(owned ? 2 : 1);
    if (host) host->isAvailable = false;
}

void DriveRouteController::onNextButtonPressed() {
    DrivePages::save();
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    // No destination yet means the start page is done, so the destination page opens. A station
    // that cannot be used opens its permit instead, and only a complete pair goes on to be stored.
    if (!toObject && host->isAvailable) {
        host->ButtonClicked(3);
    } else if (!host->isAvailable) {
        if (PermitController* permits = DrivePages::permits())
            permits->OpenPermitController(PermitCategory::Location, permitId);
    } else if (fromObject && toObject) {
        // Taken before storing, because a round trip sets toObject back to the start and the
        // history would otherwise receive the wrong station.
        CityClass* destination = toObject.get();
        // Without a way to store, the page stays: an earlier store may have left an end station
        // set, which the screen's own condition for the next page would take.
        if (!DataStoredInGameData()) return;
        _torouteSelection.push_back(destination);
        host->ButtonClicked(4);
    }
}

void DriveRouteController::onBackButtonPressed() {
    DrivePages::save();
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    if (isStartPage()) {
        DestoryObject();
        const GameData* data = DrivePages::gameData();
        // Back skips the coach page when no coach was chosen.
        host->ButtonClicked(data && data->coach_id > 0 ? 1 : 0);
    } else {
        host->ButtonClicked(2);
    }
}

// --- trip types and the stored trip

void DriveRouteController::initilizeToggle() {
    cardCount = 0;
    // Set before SetToggle, which then sees no change and only updates which toggles can be
    // pressed. The toggles are switched without notice for the same reason: their handler would
    // run the whole change of trip type.
    ToggleState = static_cast<int>(TripType::singleTrip);
    for (const auto& t : toggles)
        if (engine::Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(false);
    if (!toggles.empty())
        if (engine::Toggle* first = toggles.front().get()) first->setIsOnWithoutNotify(true);
    SetToggle(static_cast<int>(TripType::singleTrip));
    CheckWayStatus();
}

void DriveRouteController::CheckWayStatus() {
    const std::pair<int, std::size_t> covers[] = {{kRoundTripPermit, 1}, {kMultiTripPermit, 2}};
    PermitController* permits = DrivePages::permits();
    // Slot 0 has no entry here, so that toggle is never covered; the other two stay covered until
    // their permit is purchased. Old handlers are cleared because this runs on each opening of the
    // destination page and they would pile up. The id is copied into the handler, since it has to
    // outlive the loop.
    for (const auto& [id, slot] : covers) {
        engine::Button* cover = slot < togg.size() ? togg[slot].get() : nullptr;
        if (!cover) continue;
        const bool owned = DrivePages::purchased(permits ? permits->GetPermit(id) : nullptr);
        cover->object().setActive(!owned);
        cover->onClick.clear();
        if (!owned)
            cover->onClick.subscribe(this, [id = id] {
                if (PermitController* p = DrivePages::permits())
                    p->OpenPermitController(PermitCategory::Feature, id);
            });
    }
}

void DriveRouteController::SetToggle(int t) {
    // The chosen toggle cannot be pressed, so the player changes type only by picking another one
    // and cannot switch all of them off.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (engine::Toggle* toggle = toggles[i].get()) toggle->interactable = static_cast<int>(i) != t;
    if (t == ToggleState) return;
    GameData* data = DrivePages::gameData();
    if (!data) return;
    ToggleState = t;
    data->_tripType = static_cast<TripType>(t);
    DrivePages::log("trip type " + std::string(engine::enumName(data->_tripType)));
    const int multi = static_cast<int>(TripType::multiTrip);
    if (t == multi) {
        // An empty StationList tells DataStoredInGameData that the next leg is the first, so it
        // replaces the stored stations instead of adding to them.
        data->StationList.clear();
        hideFurtherCards();
        if (destinationCard.size() > 1) DestinationCardRefresh(destinationCard[1]);
    } else {
        cardCount = 0;
        hideFurtherCards();
        if (previousToggleState != multi) {
            data->StationList.clear();
        } else if (!_torouteSelection.empty()) {
            // Back to the first leg of the multi-stop trip being given up.
            fromRouteSample = _torouteSelection.front();
            if (const int at = positionOf(toRoutes, fromRouteSample.get()); at >= 0)
                if (::RouteSelection* saved = savedRoute()) saved->driveToRoute = at;
            const ::RouteSelection* saved = savedRoute();
            MultiCityFromRoute(toRoutes, saved ? saved->driveToRoute : 0);
        }
    }
    // Updated last, because the selections run above compare it with the new trip type. After A to
    // B and B to C, leaving multi-stop brings back A and B; set any earlier, the ordinary card
    // selection would apply.
    previousToggleState = ToggleState;
}

void DriveRouteController::DestinationCardRefresh(const DriveRoutePairCard& card) {
    UIManager::show(card.root, true);
    UIManager::show(card.plusSign, true);
    if (engine::Button* minus = card.minus.get()) minus->object().setActive(false);
    if (engine::Image* picture = card.CountryImage.get()) picture->object().setActive(false);
    card.showLock(false);
    card.setName("");
}

void DriveRouteController::PlusSymbol(DriveRoutePairCard& card) {
    const DriveScreenController* host = DrivePages::host();
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!toObject || !host || !host->isAvailable || !catalogue || catalogue->CityList_Route.empty()) {
        DrivePages::log("further stop refused: no usable destination with a way to it");
        return;
    }
    // Moves to the next card: with the leg to B on card 0, pressing plus on card 1 makes card 1
    // current and B the new start.
    cardCount += 1;
    UIManager::show(card.plusSign, false);
    if (engine::Image* picture = card.CountryImage.get()) picture->object().setActive(true);
    // Both uses of toObject come before MultiCityFromRoute, which clears it when it selects the
    // new start.
    fromRouteSample = toObject;
    _torouteSelection.push_back(toObject);
    const ::RouteSelection* saved = savedRoute();
    MultiCityFromRoute(toRoutes, saved ? saved->driveToRoute : 0);
    const std::size_t next = static_cast<std::size_t>(cardCount) + 1;
    if (next + 1 < destinationCard.size()) DestinationCardRefresh(destinationCard[next]);
}

void DriveRouteController::MultiCityFromRoute(const std::vector<CityClass*>& list, int index) {
    fromRoutes.clear();
    // The finished leg is stored first, while fromObject, toObject and the found way still
    // describe it. The list is usually toRoutes itself, which RouteSelection empties, so it is
    // copied beforehand. The copy in fromRoutes only serves to find the start's index; Init then
    // fills fromRoutes with the stations again.
    DataStoredInGameData();
    fromRoutes = list;
    shownStations_ = list;
    RouteSelection(index, 1);
    Init();
}

std::vector<CityClass*> DriveRouteController::way() const {
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!catalogue || catalogue->CityList_Route.empty()) return {};
    // Only the first way found is used. It is returned as a copy, so a later search cannot change
    // it.
    return catalogue->CityList_Route.front().cities;
}

bool DriveRouteController::DataStoredInGameData() {
    GameData* data = DrivePages::gameData();
    auto* cities = confirmationList();
    if (!data || !cities || !fromObject || !toObject) return false;
    const std::vector<CityClass*> w = way();
    if (w.empty()) {
        DrivePages::log("no way from " + stationText(fromObject.get()) + " to " +
                        stationText(toObject.get()) + ": nothing stored");
        return false;
    }
    switch (data->_tripType) {
        case TripType::singleTrip:
            cities->assign(w.begin(), w.end());
            break;
        case TripType::roundtrip:
            data->StationList.clear();
            cities->assign(w.begin(), w.end());
            // The turning point is skipped on the way back: A B C becomes A B C B A. The way is
            // known not to be empty here, so stepping past its last station is valid. The trip
            // then ends where it began, hence the change to toObject.
            cities->insert(cities->end(), w.rbegin() + 1, w.rend());
            toObject = fromObject;
            break;
        case TripType::multiTrip:
            if (data->StationList.empty()) {
                cities->assign(w.begin(), w.end());
            } else {
                // The new leg begins at the station the list ends with, so its first entry is left
                // out: A B followed by B C D gives A B C D. If the list already ends with the
                // leg's second station, that one is skipped as well.
                std::size_t from = 1;
                if (w.size() > 1 && !cities->empty() && cities->back().get() == w[1]) from = 2;
                for (std::size_t i = from; i < w.size(); ++i) cities->push_back(w[i]);
            }
            break;
    }
    IsSelect();
    return true;
}

void DriveRouteController::IsSelect() {
    GameData* data = DrivePages::gameData();
    auto* cities = confirmationList();
    if (!data || !cities) return;
    // Rebuilds the record from the whole list each time, so earlier legs are included and every
    // stop state goes back to none. With an empty list or a missing end station the start and end
    // fields keep their former values.
    data->stationid.clear();
    data->StationList.clear();
    std::string ids;
    for (const auto& c : *cities) {
        data->StationList.push_back({c, StopState::none});
        ids += (ids.empty() ? "" : " ") + std::to_string(c ? c->stationid : 0);
    }
    if (cities->empty() || !cities->front() || !cities->back()) return;
    data->starting_station = cities->front()->stationid;
    data->ending_station = cities->back()->stationid;
    data->StartingStation = cities->front();
    data->EndingStation = cities->back();
    DrivePages::log("trip stored: [" + ids + "], " + std::string(engine::enumName(data->_tripType)));
}
