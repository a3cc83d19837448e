#pragma once
// How the permit shop's side tabs reach the career screen's pages: the career screen sets
// `profileNext` while it exists (its next opening shows the profile page) and clears it when it goes.
// Unset (no career screen), the career screen opens on its map as always.
#include <functional>

struct CareerPageHook {
    static inline std::function<void()> profileNext;
};
