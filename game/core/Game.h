#pragma once
// The driving-scene registry (static members). Only the slots other subsystems already use are here
// yet; the driving scene's root fills in the rest.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameData;

enum class GameMode { playnow = 0, custom_mode = 1, express_mode = 2, career_mode = 3 };

template <>
struct engine::EnumNames<GameMode> {
    static constexpr std::pair<std::string_view, GameMode> values[] = {
        {"playnow", GameMode::playnow},
        {"custom_mode", GameMode::custom_mode},
        {"express_mode", GameMode::express_mode},
        {"career_mode", GameMode::career_mode}};
};

class Game : public engine::Component {
    ENGINE_COMPONENT(Game)

    static engine::Ref<GameData> gameData;  // the one scenario record of the process
    static GameMode gamemode;

    static void reset();

    template <class V>
    void fields(V&) {}
};
