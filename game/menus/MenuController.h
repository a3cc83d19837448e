#pragma once
// The menu scene's entry component. Its start routine registers the scene's screen manager as
// `ui_manager`; on the first load of the menu scene in the process it finds the registry object
// "MainController", waits one frame and runs MainController::SecondStart (which starts the
// manager's Init); on later loads it starts UIManager::Init itself. On every load it then unloads
// the content packages held in memory.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menus/UIManager.h"

class MenuController : public engine::Component {
    ENGINE_COMPONENT(MenuController)

    // The menu scene's screen manager; reads as empty outside the menu scene.
    static engine::Ref<UIManager> ui_manager;
    // The menu scene has been entered in this process (SecondStart has run).
    static bool secondStartDone;

    engine::Ref<UIManager> uiManager;  // this scene's manager

    template <class V>
    void fields(V& v) {
        v("uiManager", uiManager);
    }

    void start() override;
    engine::Routine StartRoutine();

    static void reset();
};
