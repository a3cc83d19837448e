#pragma once
// The career screen's driver-profile page: the driver level, designation, experience bar, name and
// language picture, a table of driving statistics, and the game-services buttons (sign in, all
// leaderboards, cloud load, cloud save). Every opening recomputes the texts from the profile and,
// when an account is signed in, submits the leaderboard scores; a successful sign-in asks it to
// submit them too (through the career screen's ProfileLeaderboardHook).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ScreenType.h"

class PlayerData;

ENGINE_ENUM(googlePlayEnum, SignIn = 0, LeaderBoard = 1, Load = 2, Save = 3);
enum class LeaderBoardEnum {
    SimulationCompleted = 0,
    PermitsCollected = 1,
    MilesDriven = 2,
    CurrentSteak = 3,
    LongestStreak = 4,
    TimeSpent = 5,
    TopSpeed = 6,
    StationStopped = 7,
    FlawlessTrips = 8,
    FavoriteCity = 9,
    FavoriteTrain = 10,
    FavoritePermit = 11
};

struct CareerProfileData {
    std::vector<std::string> languageImage;  // a picture per language, by the settings' language index
    std::vector<std::string> Designation;    // seven designations, lowest band first
    int baseValue = 200;

    // The experience span of the bar at a driver level: 150 × level.
    int getRange(int driverLevel) const {
        return static_cast<int>(static_cast<float>(baseValue * driverLevel) * 0.75f);
    }

    template <class V>
    void fields(V& v) {
        v("languageImage", languageImage);
        v("Designation", Designation);
        v("baseValue", baseValue);
    }
};

struct CareerButtonDetails {
    engine::Ref<engine::Button> googlePlayButton;
    googlePlayEnum googlePlayOptionEnum = googlePlayEnum::SignIn;

    template <class V>
    void fields(V& v) {
        v("googlePlayButton", googlePlayButton);
        v("googlePlayOptionEnum", googlePlayOptionEnum);
    }
};

struct CareerProfileLeaderBoardDetails {
    engine::Ref<engine::Button> leaderBoardButton;
    std::string leaderBoardId;  // empty for a row without a leaderboard
    engine::Ref<engine::Text> Value;
    int leaderBoardCategory = 0;  // a LeaderBoardEnum value

    template <class V>
    void fields(V& v) {
        v("leaderBoardButton", leaderBoardButton);
        v("leaderBoardId", leaderBoardId);
        v("Value", Value);
        v("leaderBoardCategory", leaderBoardCategory);
    }
};

class CareerProfileScreenController : public ScreenType {
    ENGINE_COMPONENT(CareerProfileScreenController)

    CareerProfileData careerProfileData;
    std::vector<CareerButtonDetails> googlePlayOption;
    engine::Ref<engine::Text> driverLevel, driverName, driverCategory, driverXp;
    engine::Ref<engine::Image> language, progress;
    std::vector<CareerProfileLeaderBoardDetails> LeaderBoard;  // by LeaderBoardEnum position

    template <class V>
    void fields(V& v) {
        v("careerProfileData", careerProfileData);
        v("googlePlayOption", googlePlayOption);
        v("driverLevel", driverLevel);
        v("driverName", driverName);
        v("driverCategory", driverCategory);
        v("driverXp", driverXp);
        v("language", language);
        v("progress", progress);
        v("LeaderBoard", LeaderBoard);
    }

    void onOpen() override;
    void onClose() override {}

    // Submits the five leaderboard scores when an account is signed in; nothing otherwise.
    void LoadLeaderBoardValue();
    void GooglePlayOptionClicked(int k);
    // The list of all leaderboards (the row's id does not narrow it).
    void ShowLeaderBoard(int row);
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // The value text of a statistic row from a profile ("1kms", "23hours", "124.28mph", ...).
    static std::string rowText(LeaderBoardEnum row, const PlayerData& p, bool mph, int totalPermits);
    // The designation entry of a driver level: up to 4 → 0, 5–14 → 1, 15–24 → 2, 25–44 → 3,
    // 45–64 → 4, 65–89 → 5, 90 and up → 6.
    static int designationIndex(int driverLevel);
};
