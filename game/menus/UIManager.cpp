#include "game/menus/UIManager.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/FeatureManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"

ENGINE_REGISTER_COMPONENT(UIManager)

engine::Object* UIManager::screen(ScreenNames name) const {
    const auto i = static_cast<std::size_t>(name);
    return i < MenuScreens.size() ? MenuScreens[i].get() : nullptr;
}

engine::Routine UIManager::Init() {
    for (const auto& s : MenuScreens)
        if (engine::Object* o = s.get()) o->setActive(false);
    co_await engine::frames(2);
    try {
        MainController::optionData->DeSerializeOptionData();
        if (!MainController::playerdata) MainController::playerdata = std::make_shared<PlayerData>();
        MainController::playerdata->DeSerializedPlayerData();
        const PlayerData& p = *MainController::playerdata;
        for (const auto& t : driverLevelText)
            if (engine::Text* text = t.get()) text->text = std::to_string(p.driverLevel);
        for (const auto& t : gemText)
            if (engine::Text* text = t.get()) text->text = std::to_string(p.availableGems);
        ShowScreen(MainController::lastPlayedCareer ? ScreenNames::career : ScreenNames::mainmenu);
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void UIManager::ShowScreen(ScreenNames name) {
    if (screenShown)
        if (engine::Object* current = screen(_currentScreenNames)) current->setActive(false);
    _currentScreenNames = name;
    screenShown = true;
    if (engine::Object* next = screen(name)) next->setActive(true);
    if (name == ScreenNames::mainmenu) onMainMenuOpened();
    engine::log::debug(std::string("menu screen ") + std::string(engine::enumName(name)) + " open");
    screenOpened.raise(name);
}

void UIManager::onMainMenuOpened() {
    if (PlayerDetails* details = MainController::playerDetails.get()) details->menuTimer();
    if (PermitController* permits = MainController::permitController.get()) permits->PermitCheckStatus();
    engine::log::debug("main menu open");
}
