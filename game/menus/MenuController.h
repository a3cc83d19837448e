#pragma once
// The menu scene's entry component. Its start routine registers the scene's screen manager as
// `ui_manager`; on the first start of the menu scene in the process it finds the registry object
// "MainController", keeps it in `mainController`, waits one frame and runs
// MainController::SecondStart (which starts the manager's Init; on later starts the manager starts
// Init itself). Every start then frees the unused resource templates and empties the content
// packages held in memory.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menus/UIManager.h"

class MainController;

class MenuController : public engine::Component {
    ENGINE_COMPONENT(MenuController)

    // The menu scene's screen manager; reads as empty outside the menu scene.
    static engine::Ref<UIManager> ui_manager;
    // The app's registry; empty until the first menu-scene start of the process.
    static engine::Ref<MainController> mainController;
    // The menu scene has been entered in this process (SecondStart has run).
    static bool secondStartDone;

    engine::Ref<UIManager> uiManager;  // this scene's manager (the one on this object when unset)

    template <class V>
    void fields(V& v) {
        v("uiManager", uiManager);
    }

    void start() override;
    engine::Routine StartRoutine();

    // The menus' process-wide state (this class's, UIManager::isFirst and the screens' statics).
    static void reset();
};
