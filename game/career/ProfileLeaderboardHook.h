#pragma once
// How a successful sign-in reaches the career profile page: the career screen sets `submit` while it
// exists (its profile page submits the leaderboard values when an account is signed in) and clears
// it when it goes. Unset (no menu scene), or on a career screen without its profile page, nothing
// is submitted.
#include <functional>

struct ProfileLeaderboardHook {
    static inline std::function<void()> submit;
};
