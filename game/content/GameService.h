#pragma once
// The leaderboard component on the persistent object "GameService": submits the player's
// statistics to the game services' leaderboards, looked up by name, and opens the list of all
// leaderboards. Neither operation checks the sign-in; the callers do.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class PlayerData;

class GameService : public engine::Component {
    ENGINE_COMPONENT(GameService)

    struct Board {
        const char* name;
        const char* id;  // the leaderboard's code at the game services (a setting of the build)
    };
    // In the order the profile page submits them.
    static constexpr std::array<Board, 5> kBoards{{{"MilesDriven", "CgkIvlmr0MilesDrvn"},
                                                   {"PermitCompleted", "CgkIvlmr0PermitCmp"},
                                                   {"TotalTime", "CgkIvlmr0TotalTime"},
                                                   {"LongestStreaks", "CgkIvlmr0LongStrks"},
                                                   {"SimulationCompleted", "CgkIvlmr0SimulComp"}}};

    // The id code of a leaderboard; empty for an unknown name.
    static std::string leaderboardId(std::string_view name);
    // The score a leaderboard receives from a profile. "TotalTime" is the hours part (0 to 23) of
    // the play time: whole days are not counted.
    static std::int64_t scoreFor(std::string_view name, const PlayerData& profile);

    // Registers the leaderboards with the game services (their list shows them by name).
    // Registers the leaderboards with the game services, titled in the current language.
    void awake() override;
    // Submits the score twice: a plain submission, then an immediate one whose failure is logged
    // as "Failed to Submit Score Immediate " and the error.
    void LoadLeaderBoard(const std::string& name, int score);
    // The five leaderboards in kBoards order, each with its score from the profile.
    void SubmitProfile(const PlayerData& profile);
    // Opens the list of all leaderboards whatever the id; a failed answer shows nothing.
    void ShowLeaderBoard(const std::string& leaderboardId = {});

    template <class V>
    void fields(V&) {}

  private:
    void registerTitles();
};
