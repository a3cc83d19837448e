/*
 * Fills the driver page from the player's record and passes its button clicks on to the game
 * services. onOpen does the work in one pass: it calls for the streak update, writes the rows, the
 * experience bar and the name, wires the buttons and submits the values when signed in. The number
 * of a LeaderBoardEnum value is also the row's position in LeaderBoard, so that list has to keep
 * the order of the enum. Without player data the player's texts stay as they were, but the buttons
 * are still wired.
 */
#include "game/career/CareerProfileScreenController.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/data/TextCase.h"
#include "game/content/GameService.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerHistory.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerProfileScreenController)

namespace {

// The order in which the rows are filled.
constexpr LeaderBoardEnum kFillOrder[] = {
    LeaderBoardEnum::SimulationCompleted, LeaderBoardEnum::FlawlessTrips, LeaderBoardEnum::PermitsCollected,
    LeaderBoardEnum::MilesDriven,         LeaderBoardEnum::FavoriteCity,  LeaderBoardEnum::FavoriteTrain,
    LeaderBoardEnum::TimeSpent,           LeaderBoardEnum::CurrentSteak,  LeaderBoardEnum::LongestStreak,
    LeaderBoardEnum::StationStopped,      LeaderBoardEnum::TopSpeed};

// A decimal number without trailing zeros (124.28, 62.14, 0).
std::string decimal(double value) {
    char text[32];
    // The printed point stops the trimming below, so zeros of the whole part survive: 100 prints
    // as 100.00 and ends as 100.
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void setText(const engine::Ref<engine::Text>& t, std::string value) {
    if (engine::Text* text = t.get()) text->text = std::move(value);
}

// Missing options, or a list without the unit row, count as km/h.
bool speedInMph() {
    const OptionsData* options = MainController::optionData.get();
    const auto row = static_cast<std::size_t>(GamePlayEnumData::Speed_Unit);
    return options && row < options->gamePlayData.size() && options->gamePlayData[row].gamePlayToggle;
}

}  // namespace

// Linear and not clamped: 150 in a range of 0 to 600 gives 0.25 on a scale of 0 to 1, and 900
// would give 1.5. from1 and to1 must differ, as their difference is the divisor.
float CareerProfileScreenController::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// Each limit is the last level of its step, so level 4 gives 0, level 5 gives 1 and 90 or more
// gives 6. The caller still checks the index against the list of names.
int CareerProfileScreenController::designationIndex(int level) {
    if (level <= 4) return 0;
    if (level <= 14) return 1;
    if (level <= 24) return 2;
    if (level <= 44) return 3;
    if (level <= 64) return 4;
    if (level <= 89) return 5;
    return 6;
}

std::string CareerProfileScreenController::rowText(LeaderBoardEnum row, const PlayerData& p, bool mph,
                                                   int totalPermits) {
    switch (row) {
        case LeaderBoardEnum::SimulationCompleted:
            return std::to_string(p.simulationCompleted);
        case LeaderBoardEnum::FlawlessTrips:
            return std::to_string(p.flawsLessTrips);
        case LeaderBoardEnum::PermitsCollected:
            return std::to_string(p.permitCompleted) + "/" + std::to_string(totalPermits);
        case LeaderBoardEnum::MilesDriven:
            return std::to_string(p.milesDriven / 1000) + "kms";
        case LeaderBoardEnum::FavoriteCity:
            return p.cityName;
        case LeaderBoardEnum::FavoriteTrain:
            return p.trainName;
        case LeaderBoardEnum::TimeSpent:
            return std::to_string((p.totalPlayableTime / 3600) % 24) + "hours";
        case LeaderBoardEnum::CurrentSteak:
            return std::to_string(p.currentStreakDays) + " days";
        case LeaderBoardEnum::LongestStreak:
            return std::to_string(p.longestStreakDays) + " days";
        case LeaderBoardEnum::StationStopped:
            return std::to_string(p.stationStopped);
        // The two factors describe the same speed, as 2 km/h is about 1.2428 mph: a stored 50
        // reads 62.14 in mph and is doubled to 100 for km/h.
        case LeaderBoardEnum::TopSpeed:
            // The stored value is the speed in internal units: shown as the heads-up display shows it.
            return mph ? decimal(p.topSpeed * 1.2428) + "mph" : std::to_string(p.topSpeed * 2) + "kmph";
        default:
            return {};
    }
}

void CareerProfileScreenController::onOpen() {
    if (UIManager* ui = MenuController::ui_manager.get()) {
        LocalizationManager* texts = LocalizationManager::instance.get();
        auto localized = [&](const char* key) {
            return texts ? texts->GetLocalizedValue(key) : std::string(key);
        };
        if (engine::Text* title = ui->bottomBarText.get())
            title->text = localized("DRIVER") + " " + localized("PAGE");
        ui->showNextGroup(false);
    }
    for (std::size_t k = 0; k < googlePlayOption.size(); ++k) {
        if (engine::Button* b = googlePlayOption[k].googlePlayButton.get()) {
            // The page can be opened again and again; without the clear each opening would add a
            // handler, and one click would run the action several times.
            b->onClick.clear();
            b->onClick.subscribe(this, [this, k] { GooglePlayOptionClicked(static_cast<int>(k)); });
        }
    }
    // Called before the rows are read, so that a streak it changes already shows in them.
    if (PlayerHistory* history = MainController::playerHistory.get()) history->CurrentStreak();
    PlayerData* p = MainController::playerdata.get();
    if (p) {
        const bool mph = speedInMph();
        const int permits = MainController::playerHistory ? MainController::playerHistory->TotalPermit() : 0;
        for (LeaderBoardEnum row : kFillOrder) {
            const auto i = static_cast<std::size_t>(row);
            if (i < LeaderBoard.size()) setText(LeaderBoard[i].Value, rowText(row, *p, mph, permits));
        }
        const int range = careerProfileData.getRange(p->driverLevel);
        // A range of 0 or less leaves the bar as it is, since Remap would divide by zero at 0.
        if (engine::Image* bar = progress.get(); bar && range > 0)
            bar->setFillAmount(
                Remap(static_cast<float>(p->playerXp), 0.0f, static_cast<float>(range), 0.0f, 1.0f));
        setText(driverXp, std::to_string(p->playerXp) + "XP");
        setText(driverLevel, std::to_string(p->driverLevel));
        setText(driverName, p->playerName);
        const OptionsData* options = MainController::optionData.get();
        const int lang = options ? options->language : 0;
        if (engine::Image* picture = language.get();
            picture && lang >= 0 && lang < static_cast<int>(careerProfileData.languageImage.size()))
            picture->sprite = careerProfileData.languageImage[static_cast<std::size_t>(lang)];
    }
    for (std::size_t i = 0; i < LeaderBoard.size(); ++i) {
        engine::Button* b = LeaderBoard[i].leaderBoardButton.get();
        // A row without a board id gets no handler here, so its click does not reach
        // ShowLeaderBoard with an empty id.
        if (!b || LeaderBoard[i].leaderBoardId.empty()) continue;
        b->onClick.clear();
        b->onClick.subscribe(this, [this, i] { ShowLeaderBoard(static_cast<int>(i)); });
    }
    LoadLeaderBoardValue();
    if (p) {
        const auto d = static_cast<std::size_t>(designationIndex(p->driverLevel));
        if (d < careerProfileData.Designation.size())
            setText(driverCategory, engine::upperCase(careerProfileData.Designation[d]));
    }
}

// Sends the player's values out to the boards; nothing is read back into the page. Without a
// sign-in it does nothing.
void CareerProfileScreenController::LoadLeaderBoardValue() {
    if (!GooglePlayService::isSignedIn()) return;
    GameService* boards = MainController::gameService.get();
    const PlayerData* p = MainController::playerdata.get();
    if (boards && p) boards->SubmitProfile(*p);
}

// The argument is a position in googlePlayOption, but the action comes from that entry's own enum
// value, so the buttons can be listed in any order.
void CareerProfileScreenController::GooglePlayOptionClicked(int k) {
    if (k < 0 || k >= static_cast<int>(googlePlayOption.size())) return;
    switch (googlePlayOption[static_cast<std::size_t>(k)].googlePlayOptionEnum) {
        case googlePlayEnum::SignIn:
            // SignIn is a routine, so it is started on this component; loading and saving are
            // plain static calls that need no service object.
            if (GooglePlayService* services = MainController::googlePlayService.get())
                startRoutine(services->SignIn(), "GooglePlayService::SignIn");
            break;
        case googlePlayEnum::LeaderBoard:
            if (GameService* boards = MainController::gameService.get()) boards->ShowLeaderBoard();
            break;
        case googlePlayEnum::Load:
            GooglePlayService::LoadGame();
            break;
        case googlePlayEnum::Save:
            GooglePlayService::SaveGame();
            break;
    }
}

// Opens the one board that belongs to this row, whereas the option button in
// GooglePlayOptionClicked makes the call without an id.
void CareerProfileScreenController::ShowLeaderBoard(int row) {
    if (row < 0 || row >= static_cast<int>(LeaderBoard.size())) return;
    if (GameService* boards = MainController::gameService.get())
        boards->ShowLeaderBoard(LeaderBoard[static_cast<std::size_t>(row)].leaderBoardId);
}
