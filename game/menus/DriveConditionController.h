#pragma once
// The weather and start-time pages of the free-drive screen, one component: one card per weather
// (the card's index is the Weather code it gives), one per time of day with an hour slider within
// the time's range. Weathers and times are unlocked by `Driving` permits; a locked choice can be
// looked at, and Next then opens the permit shop on its permit.
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/DriveRoutePairCard.h"
#include "game/menus/DriveWeatherCard.h"
#include "game/menus/ScreenType.h"

class DrivingPermit;
class Permit;

class DriveConditionController : public ScreenType {
    ENGINE_COMPONENT(DriveConditionController)

    std::vector<engine::Ref<DriveWeatherCard>> weather;  // indexed by Weather code
    std::vector<engine::Ref<DriveWeatherCard>> time;     // the saved index 0 to 5
    engine::Ref<engine::Slider> timeSlider;
    std::vector<Permit*> condition;              // the `Driving` permits, refreshed on each weather choice
    engine::Ref<DrivingPermit> permitSelection;  // the permit that decides Next
    engine::Ref<engine::Text> minTimeValue, maxTimeValue;
    engine::Ref<engine::Object> weatherObject, timeObject, timeSelector;
    DriveRoutePairCard timeCard, weatherCard;

    template <class V>
    void fields(V& v) {
        v("weather", weather);
        v("time", time);
        v("timeSlider", timeSlider);
        v("minTimeValue", minTimeValue);
        v("maxTimeValue", maxTimeValue);
        v("weatherObject", weatherObject);
        v("timeObject", timeObject);
        v("timeSelector", timeSelector);
        v("timeCard", timeCard);
        v("weatherCard", weatherCard);
    }

    void onOpen() override;
    void onClose() override {}
    void onNextButtonPressed() override;
    void onBackButtonPressed() override;

    void Init();
    void Weather();
    void Timer();
    void weatherClicked(int k);
    void TimeClicked(float k);
    void TimeValueChanged();
    void PermitCheckWeather(int k);
    void WeatherSelection(int k);
    void WeatherStatus();
    void TimeSelection(int t);
    void TimerStatus();
    void PermitCheckTime(int permitId);
    void AssociatedPermit(DrivingPermit& p);
    void NextStatus(const char* text, bool available);
    void SetRange(const DrivingPermit& p);
    static std::string getTime(float hours);

    // The page is the start-time page (else the weather page).
    bool isTimePage() const;

  private:
    // Each card's lock shown while a `Driving` permit of its kind is not bought; a card whose kind
    // has no permit at all is hidden.
    void showLocks(const std::vector<engine::Ref<DriveWeatherCard>>& cards);
    static void select(const std::vector<engine::Ref<DriveWeatherCard>>& cards, int k);
    void showRange(const DrivingPermit& p);
};
