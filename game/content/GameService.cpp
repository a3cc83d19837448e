/*
 * Names the leaderboards in the current language and sends the profile's statistics to them.
 * Titles are registered on awake and again before the list opens. A submission turns the board's
 * name into its id and hands the score to the current game services, whose answers come back in
 * callbacks that log failures.
 */
#include "game/content/GameService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerData.h"

ENGINE_REGISTER_COMPONENT(GameService)

std::string GameService::leaderboardId(std::string_view name) {
    for (const Board& b : kBoards)
        if (name == b.name) return b.id;
    return {};
}

std::int64_t GameService::scoreFor(std::string_view name, const PlayerData& p) {
    if (name == "MilesDriven") return p.milesDriven;
    if (name == "PermitCompleted") return p.permitCompleted;
    // Whole hours, then what is left after whole days: 100000 / 3600 gives 27, and 27 % 24 gives
    // 3.
    if (name == "TotalTime") return (p.totalPlayableTime / 3600) % 24;
    if (name == "LongestStreaks") return p.longestStreakDays;
    if (name == "SimulationCompleted") return p.simulationCompleted;
    return 0;
}

void GameService::awake() {
    registerTitles();
}

// Each leaderboard titled by its name in the current language ("VLM_Board" and the name), or by the
// name itself while the language file has none.
void GameService::registerTitles() {
    auto& services = engine::GameServices::current();
    const LocalizationManager* words = LocalizationManager::instance.get();
    for (const Board& b : kBoards) {
        const std::string key = std::string("VLM_Board") + b.name;
        // Without a localization manager the key itself stands in, so the comparison below falls
        // back to the board's name just as for a missing translation.
        std::string title = words ? words->GetLocalizedValue(key) : key;
        services.registerLeaderboard(b.id, title == key ? std::string(b.name) : title);
    }
}

void GameService::LoadLeaderBoard(const std::string& name, int score) {
    auto& services = engine::GameServices::current();
    const std::string id = leaderboardId(name);
    const auto value = static_cast<std::int64_t>(score);
    services.submitScore(id, value);
    services.submitScoreImmediate(id, value, [](bool ok, const std::string& error) {
        if (!ok) engine::log::debug("Failed to Submit Score Immediate " + error);
    });
}

void GameService::SubmitProfile(const PlayerData& profile) {
    // The same name picks both the id and the score, so a board added to kBoards without a branch
    // in scoreFor would submit 0.
    for (const Board& b : kBoards) LoadLeaderBoard(b.name, static_cast<int>(scoreFor(b.name, profile)));
}

void GameService::ShowLeaderBoard(const std::string&) {
    registerTitles();  // in the language chosen since
    engine::GameServices::current().showLeaderboards([](bool ok) {
        if (!ok) engine::log::debug("the leaderboards could not be shown");
    });
}
