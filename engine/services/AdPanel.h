#pragma once
// The advertisement stand-in's full-screen panel, for a window: while an interstitial or a rewarded
// video plays, a panel over the whole screen stands for it. A rewarded video is watched to its end
// after kSeconds; before that it can only be skipped (Skip or Esc, no reward), after it Close or
// Enter ends it watched. An interstitial can be closed (Close, Enter or Esc) once kSeconds have
// passed. The seconds are unscaled: a paused game still plays its advertisement.
//
// Without the panel (headless runs, tests) the stand-in ends each advertisement at once as its
// control surface says.
#include <string>

namespace engine {

class World;

class AdPanel {
  public:
    static constexpr float kSeconds = 5.0f;

    // Holds the world's advertisements for the panel and adds its pass to the immediate interface.
    static void install(World& world);
    // The countdown line for an advertisement on show `elapsed` seconds.
    static std::string countdown(bool rewarded, float elapsed);
};

}  // namespace engine
