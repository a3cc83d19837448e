/*
 * Puts the menu scene together from prefabs. registerTypes makes the component classes known by
 * name and has to run before build, which loads prefabs that hold them. build makes the chrome
 * first, because its UIManager owns the MenuScreens list, then goes through kMenuScreens, creates
 * each screen and stores its controller at the slot given by its ScreenNames value. One faulty
 * screen is skipped, whereas a missing chrome or UIManager ends the build with null.
 */
#include "game/menus/MenuScene.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/AssetsManager.h"
#include "game/content/DownloadList.h"
#include "game/content/WrapperClass.h"
#include "game/core/LocalizedText.h"
#include "game/core/WebServices.h"
#include "game/menus/CollectivePermitInside.h"
#include "game/menus/ComingSoonFeature.h"
#include "game/menus/CommunityScreenController.h"
#include "game/menus/DriveCoachController.h"
#include "game/menus/DriveConditionController.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/DriveTrainController.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/MainMenuScreenController.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionsGamePlayScreenController.h"
#include "game/menus/OptionsGraphicScreenController.h"
#include "game/menus/OptionsLanguageScreenController.h"
#include "game/menus/OptionsScreenController.h"
#include "game/menus/OptionsStoreScreenController.h"
#include "game/menus/PermitAccessControl.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/PlaceholderScreenController.h"

namespace MenuScene {

void registerTypes() {
    using engine::ComponentRegistry;
    // Each string is the name under which the type is looked up. The compiler does not compare it
    // with the class, so renaming a class leaves the string, and the prefabs that use it, as they
    // were.
    ComponentRegistry::registerComponent<LocalizedText>("LocalizedText");
    ComponentRegistry::registerComponent<UIManager>("UIManager");
    ComponentRegistry::registerComponent<MenuController>("MenuController");
    ComponentRegistry::registerComponent<MainMenuScreenController>("MainMenuScreenController");
    ComponentRegistry::registerComponent<OptionsScreenController>("OptionsScreenController");
    ComponentRegistry::registerComponent<OptionsGamePlayScreenController>("OptionsGamePlayScreenController");
    ComponentRegistry::registerComponent<OptionsGraphicScreenController>("OptionsGraphicScreenController");
    ComponentRegistry::registerComponent<OptionsLanguageScreenController>("OptionsLanguageScreenController");
    ComponentRegistry::registerComponent<OptionsStoreScreenController>("OptionsStoreScreenController");
    ComponentRegistry::registerComponent<OptionsSupportScreenController>("OptionsSupportScreenController");
    ComponentRegistry::registerComponent<LanguageSelection>("LanguageSelection");
    ComponentRegistry::registerComponent<PlaceholderScreenController>("PlaceholderScreenController");
    ComponentRegistry::registerComponent<CommunityScreenController>("CommunityScreenController");
    ComponentRegistry::registerComponent<ComingSoonFeature>("ComingSoonFeature");
    // These registrations serve lookup by name; build itself adds AssetsManager and WrapperClass
    // by type, and only in a developer world.
    ComponentRegistry::registerComponent<DownloadList>("DownloadList");
    ComponentRegistry::registerComponent<AssetsManager>("AssetsManager");
    ComponentRegistry::registerComponent<AssetTypeMono>("AssetTypeMono");
    ComponentRegistry::registerComponent<WrapperClass>("WrapperClass");
    ComponentRegistry::registerComponent<PermitScreenController>("PermitScreenController");
    ComponentRegistry::registerComponent<PermitSquareController>("PermitSquareController");
    ComponentRegistry::registerComponent<PermitAccessControl>("PermitAccessControl");
    ComponentRegistry::registerComponent<CollectivePermitInside>("CollectivePermitInside");
    ComponentRegistry::registerComponent<PermitButtonData>("PermitButtonData");
    ComponentRegistry::registerComponent<PermitCardInfo>("PermitCardInfo");
    ComponentRegistry::registerComponent<SequenceCard>("SequenceCard");
    ComponentRegistry::registerComponent<DriveScreenController>("DriveScreenController");
    ComponentRegistry::registerComponent<DriveTrainController>("DriveTrainController");
    ComponentRegistry::registerComponent<DriveCoachController>("DriveCoachController");
    ComponentRegistry::registerComponent<DriveRouteController>("DriveRouteController");
    ComponentRegistry::registerComponent<DriveConfirmationController>("DriveConfirmationController");
    ComponentRegistry::registerComponent<DriveConditionController>("DriveConditionController");
    // The cards are parts of the drive pages, not screens, so they have no row in kMenuScreens but
    // still need a name here.
    ComponentRegistry::registerComponent<DriveWeatherCard>("DriveWeatherCard");
    ComponentRegistry::registerComponent<DriverConformationCard>("DriverConformationCard");
    ComponentRegistry::registerComponent<DriveTrainCard>("DriveTrainCard");
    ComponentRegistry::registerComponent<DriveRouteCard>("DriveRouteCard");
}

// Order matters: the chrome has to exist before the screens, as they are created under it and
// entered in its manager. The pointer returned belongs to the component on the chrome's root
// object, so it is valid only as long as that object lives.
UIManager* build(engine::World& world) {
    engine::Object* chromeTemplate = engine::Resources::load(world, kMenuChromePrefab);
    if (!chromeTemplate) return nullptr;
    engine::Object* root = engine::instantiate(*chromeTemplate);
    auto* ui = root->getComponent<UIManager>();
    if (!ui) {
        engine::log::error(std::string("the menu chrome \"") + kMenuChromePrefab + "\" has no UIManager");
        return nullptr;
    }
    engine::Object* holder = root->child("Screens");
    // Without a "Screens" child the screens go directly under the chrome's root, and the rest of
    // the build is unchanged.
    if (!holder) holder = root;
    for (const MenuScreenEntry& entry : kMenuScreens) {
        const auto slot = static_cast<std::size_t>(entry.name);
        // The list only grows, so entries already there are kept. It grows before the prefab is
        // loaded, so a screen that fails still has a slot that can be read as empty. For example,
        // a list of 4 that meets slot 5 grows to 6, and slot 4 stays empty unless a row fills it.
        if (ui->MenuScreens.size() <= slot) ui->MenuScreens.resize(slot + 1);
        engine::Object* screenTemplate = engine::Resources::load(world, entry.prefab);
        if (!screenTemplate) continue;
        engine::Object* screen = engine::instantiate(*screenTemplate, holder);
        // Asked for by the base class, so any ScreenType on the prefab's root will do and this
        // loop needs no change for a new screen.
        auto* controller = screen->getComponent<ScreenType>();
        if (!controller) {
            engine::log::error(std::string("the menu screen \"") + entry.prefab +
                               "\" has no screen controller");
            continue;
        }
        ui->MenuScreens[slot] = controller;
        // The options screen is recognised by its class, not its slot, so moving it in the table
        // does not break this link. The manager's field is left alone if no screen matches.
        if (auto* options = dynamic_cast<OptionsScreenController*>(controller))
            ui->optionsScreenController = options;
    }
    // For developers: the older version list's downloader and its panel.
    if (world.developer()) {
        // Created under the chrome's root, so it goes when the chrome goes.
        engine::Object* o = world.createObject("AssetsManager", root);
        auto* manager = o->addComponent<AssetsManager>();
        manager->online_XML_URL = WebServices::url(WebServices::versionListPath);
        // The panel and the downloader it points to sit on the same object and so share its
        // lifetime.
        o->addComponent<WrapperClass>()->assMan = manager;
    }
    return ui;
}

}  // namespace MenuScene
