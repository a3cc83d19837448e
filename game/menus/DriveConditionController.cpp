/*
 * Lets the player choose a weather and a start time from cards, and turns the choice into game
 * data, a saved position and the state of the Next button. Opening the page subscribes the card
 * buttons and then replays the saved choice through the same methods a click uses. A click looks
 * up the card's permit, and AssociatedPermit() and NextStatus() then decide between going on and
 * buying. Both pages share permitSelection, the host's isAvailable flag and the condition list.
 * That list is filled by the weather click, so Weather() has to run before Timer().
 */
#include "game/menus/DriveConditionController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/core/DriverData.h"
#include "game/core/DrivingPermit.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/StopTimetable.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveConditionController)

namespace {
// Points into the driver record itself, so callers change it in place. Null while there is no
// driver data; the pages then start from card 0.
ConditionSelection* savedCondition() {
    return MainController::driverData ? &MainController::driverData->conditionSelection : nullptr;
}
// Null covers a negative index, one past the end and an empty slot, so callers need a single test.
// The sign is checked before the cast, since -1 as a size_t would be a huge number.
DriveWeatherCard* cardAt(const std::vector<engine::Ref<DriveWeatherCard>>& cards, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < cards.size() ? cards[static_cast<std::size_t>(k)].get()
                                                                : nullptr;
}
std::vector<Permit*> drivingPermits() {
    PermitController* permits = DrivePages::permits();
    return permits ? permits->getPermitsByCategory(PermitCategory::Driving) : std::vector<Permit*>{};
}
}  // namespace

// Without a host the answer is false, so Init() then sets up the weather page.
bool DriveConditionController::isTimePage() const {
    const DriveScreenController* host = DrivePages::host();
    return host && host->driveSubScreenNames == DriveSubScreenNames::time;
}

void DriveConditionController::onOpen() {
    DrivePages::setNextSprite(0);
    Init();
}

void DriveConditionController::Init() {
    if (!isTimePage()) {
        MainController::AnalyticsScreen("Drive", "Condition_Weather");
        // -1 is also what AssociatedPermit() writes for a locked choice. Weather() below sets the
        // weather again if the saved card is unlocked; nothing on this page gives timer a start
        // hour.
        if (GameData* data = DrivePages::gameData()) {
            data->weather = -1;
            data->timer = -1.0f;
        }
        UIManager::show(weatherObject, true);
        UIManager::show(timeObject, false);
        Weather();
    } else {
        MainController::AnalyticsScreen("Drive", "Condition_Time");
        UIManager::show(weatherObject, true);
        UIManager::show(timeObject, true);
        // Needed on the time page too: it refreshes condition, which PermitCheckTime() searches
        // when Timer() replays the time choice.
        Weather();
        Timer();
    }
}

void DriveConditionController::Weather() {
    for (std::size_t k = 0; k < weather.size(); ++k)
        if (DriveWeatherCard* card = weather[k].get())
            if (engine::Button* b = card->button.get()) {
                // Init() runs on each opening, so without the clear a second visit would leave two
                // handlers on the button.
                b->onClick.clear();
                b->onClick.subscribe(this, [this, k] { weatherClicked(static_cast<int>(k)); });
            }
    // While this flag is false and permitSelection is not bought, NextStatus() returns early, so a
    // false left by an earlier visit would keep the Next sprite from changing.
    if (DriveScreenController* host = DrivePages::host()) host->isAvailable = true;
    ConditionSelection* saved = savedCondition();
    // A saved position that names no weather card reads as the first.
    if (saved && (saved->driveWeather < 0 || saved->driveWeather >= static_cast<int>(weather.size())))
        saved->driveWeather = 0;
    weatherClicked(saved ? saved->driveWeather : 0);
}

void DriveConditionController::Timer() {
    for (std::size_t k = 0; k < time.size(); ++k)
        if (DriveWeatherCard* card = time[k].get())
            if (engine::Button* b = card->button.get()) {
                b->onClick.clear();
                b->onClick.subscribe(this, [this, k] { TimeClicked(static_cast<float>(k)); });
            }
    // Weather() may just have cleared the flag for a locked weather; raised again, it lets the
    // time choice below change Next.
    if (DriveScreenController* host = DrivePages::host()) host->isAvailable = true;
    ConditionSelection* saved = savedCondition();
    // Above 5 (a new record holds 8) and below 0 read as the first card.
    if (saved && (saved->driveTime > 5.0f || saved->driveTime < 0.0f)) saved->driveTime = 0.0f;
    TimeClicked(saved ? saved->driveTime : 0.0f);
}

void DriveConditionController::weatherClicked(int k) {
    GameData* data = DrivePages::gameData();
    if (!data) return;
    // Has to come before PermitCheckWeather(): for a locked weather AssociatedPermit() puts -1
    // here, and writing k afterwards would select a weather that is not bought.
    data->weather = k;
    PermitCheckWeather(k);
    WeatherSelection(k);
    WeatherStatus();
    // Saved for a locked weather as well, so the page reopens on the card last looked at although
    // data->weather holds -1.
    if (ConditionSelection* saved = savedCondition()) saved->driveWeather = k;
    if (DriveWeatherCard* card = cardAt(weather, k)) {
        weatherCard.setName(card->name());
        if (engine::Image* icon = card->icon.get())
            if (engine::Image* picture = weatherCard.CountryImage.get()) {
                picture->sprite = icon->sprite;
                picture->color = icon->color;
            }
    }
    PermitController* permits = DrivePages::permits();
    // The lock follows weatherId, which PermitCheckWeather() sets, so this has to stay after that
    // call.
    weatherCard.showLock(!DrivePages::purchased(permits ? permits->GetPermit(data->weatherId) : nullptr),
                         weatherCard._lock);
    const DriveScreenController* host = DrivePages::host();
    DrivePages::log("weather card " + std::to_string(k) + " (weather " + std::to_string(data->weather) +
                    ", permit " + std::to_string(data->weatherId) + "), Next " +
                    (host && host->isAvailable ? "NEXT" : "BUY"));
}

void DriveConditionController::PermitCheckWeather(int k) {
    // Refreshed ahead of the guards, so the list is current even when k names no card.
    condition = drivingPermits();
    const DriveWeatherCard* card = cardAt(weather, k);
    GameData* data = DrivePages::gameData();
    if (!card || !data) return;
    // The loop does not stop at a match: with two permits of one type both go through
    // AssociatedPermit(), and the later one leaves its id in weatherId.
    for (Permit* p : condition)
        if (auto* d = dynamic_cast<DrivingPermit*>(p); d && d->type == card->type) {
            data->weatherId = d->permitId;
            AssociatedPermit(*d);
        }
}

// Recolours the whole row on each call, so the old choice needs no reset of its own. A k that
// names no card, or a missing UIManager, leaves the backgrounds at unSel.
void DriveConditionController::select(const std::vector<engine::Ref<DriveWeatherCard>>& cards, int k) {
    const UIManager* ui = DrivePages::ui();
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (DriveWeatherCard* card = cards[i].get())
            if (engine::Image* bg = card->Bg.get())
                bg->color = (static_cast<int>(i) == k && ui) ? ui->sel : UIManager::unSel;
}

void DriveConditionController::WeatherSelection(int k) {
    select(weather, k);
}

void DriveConditionController::showLocks(const std::vector<engine::Ref<DriveWeatherCard>>& cards) {
    const std::vector<Permit*> permits = drivingPermits();
    for (const auto& c : cards) {
        DriveWeatherCard* card = c.get();
        if (!card) continue;
        // With two permits of one type, one bought and one not, both flags end true: the card is
        // shown with its lock.
        bool any = false, locked = false;
        for (Permit* p : permits)
            if (auto* d = dynamic_cast<DrivingPermit*>(p); d && d->type == card->type) {
                any = true;
                locked = locked || d->state != PermitState::purchased;
            }
        card->object().setActive(any);
        UIManager::show(card->lockImage, locked);
    }
}

void DriveConditionController::WeatherStatus() {
    showLocks(weather);
}

// The index comes as a float, as driveTime stores it, and loses its fraction only for the lookup:
// 2.0 opens card 2. If no card is there, it returns before changing anything.
void DriveConditionController::TimeClicked(float k) {
    GameData* data = DrivePages::gameData();
    const int t = static_cast<int>(k);
    DriveWeatherCard* card = cardAt(time, t);
    if (!data || !card) return;
    TimeSelection(t);
    // A time card carries its permit id itself, whereas a weather's permit is found by type.
    data->timeId = card->permitId;
    TimerStatus();
    PermitCheckTime(card->permitId);
    if (ConditionSelection* saved = savedCondition()) saved->driveTime = k;
    timeCard.setName(card->name());
    if (engine::Image* icon = card->icon.get())
        if (engine::Image* picture = timeCard.CountryImage.get()) {
            picture->sprite = icon->sprite;
            picture->color = icon->color;
        }
    PermitController* permits = DrivePages::permits();
    auto* permit = dynamic_cast<DrivingPermit*>(permits ? permits->GetPermit(data->timeId) : nullptr);
    if (DrivePages::purchased(permit)) {
        timeCard.showLock(false);
        UIManager::show(timeSelector, true);
        // Has to follow setName() above: SetRange() can end in TimeValueChanged(), which replaces
        // the card's name with the chosen hour.
        SetRange(*permit);
    } else {
        // A locked time sets no start hour, so the screen does not let the player past it; the
        // range labels still tell what the permit would allow.
        timeCard.showLock(true, timeCard._lock);
        UIManager::show(timeSelector, false);
        // AssociatedPermit() already does this for a locked time permit in condition; repeated
        // here, it also covers an id that the list does not hold.
        data->timer = -1.0f;
        if (permit) showRange(*permit);
    }
    const DriveScreenController* host = DrivePages::host();
    DrivePages::log("time card " + std::to_string(t) + " (permit " + std::to_string(data->timeId) +
                    ", start " + (data->timer < 0.0f ? std::string("none") : getTime(data->timer)) +
                    "), Next " + (host && host->isAvailable ? "NEXT" : "BUY"));
}

void DriveConditionController::TimeSelection(int t) {
    select(time, t);
}

void DriveConditionController::TimerStatus() {
    showLocks(time);
}

void DriveConditionController::PermitCheckTime(int permitId) {
    for (Permit* p : condition)
        if (auto* d = dynamic_cast<DrivingPermit*>(p); d && d->permitId == permitId) AssociatedPermit(*d);
}

// Example on the weather page: a locked card puts its permit in permitSelection, resets weather to
// -1 and turns Next to BUY. A bought card clicked next has the same condition, so it replaces that
// permit and Next returns to NEXT. A bought time would leave a locked weather in permitSelection,
// because the conditions differ.
void DriveConditionController::AssociatedPermit(DrivingPermit& p) {
    if (p.state == PermitState::purchased) {
        if (DrivingPermit* chosen = permitSelection.get(); chosen && chosen->condition == p.condition)
            permitSelection = &p;
        NextStatus("NEXT", true);
        return;
    }
    permitSelection = &p;
    if (GameData* data = DrivePages::gameData()) {
        if (p.condition == ConditionType::Weather) data->weather = -1;
        if (p.condition == ConditionType::Time) data->timer = -1.0f;
    }
    NextStatus("BUY", false);
}

// Works as a latch: once isAvailable is false, further calls change nothing until permitSelection
// holds a bought permit, which raises the flag again first.
void DriveConditionController::NextStatus(const char* text, bool available) {
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    if (DrivePages::purchased(permitSelection.get())) host->isAvailable = true;
    if (!host->isAvailable) return;
    DrivePages::setNextSprite(std::string(text) == "BUY" ? 1 : 0);
    host->isAvailable = available;
}

void DriveConditionController::showRange(const DrivingPermit& p) {
    if (engine::Text* t = minTimeValue.get()) t->text = getTime(p.rangeMin);
    if (engine::Text* t = maxTimeValue.get()) t->text = getTime(p.rangeMax);
}

void DriveConditionController::SetRange(const DrivingPermit& p) {
    showRange(p);
    engine::Slider* slider = timeSlider.get();
    if (!slider) return;
    // Handlers are removed before the range changes and added after it, so moving the limits
    // cannot run an old handler. The direct call at the end then takes over the slider's value
    // once.
    slider->onValueChanged.clear();
    slider->setRange(p.rangeMin, p.rangeMax);
    slider->onValueChanged.subscribe(this, [this](float) { TimeValueChanged(); });
    TimeValueChanged();
}

void DriveConditionController::TimeValueChanged() {
    GameData* data = DrivePages::gameData();
    const engine::Slider* slider = timeSlider.get();
    if (!data || !slider) return;
    data->timer = slider->value();
    timeCard.setName(getTime(data->timer));
}

std::string DriveConditionController::getTime(float hours) {
    return StopTimetable::clockText(hours);
}

void DriveConditionController::onNextButtonPressed() {
    DrivePages::save();
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    // With the flag false and no permit chosen, neither branch runs, and the press only saves and
    // closes.
    if (host->isAvailable) {
        // The argument is worked out before the call, so isTimePage() still sees the page being
        // left.
        host->ButtonClicked(isTimePage() ? 6 : 5);
    } else if (PermitController* permits = DrivePages::permits(); permits && permitSelection) {
        permits->OpenPermitController(PermitCategory::Driving, permitSelection->permitId);
    }
    onClose();
}

void DriveConditionController::onBackButtonPressed() {
    DrivePages::save();
    onClose();
    if (DriveScreenController* host = DrivePages::host()) host->ButtonClicked(isTimePage() ? 4 : 2);
}
