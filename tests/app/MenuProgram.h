#pragma once
// The program's menu scene in a world of a test's own, worked the way a player does: clicks on
// widgets found by their object names and keys, through engine::Input.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

// The program's menus in a world of the test's own; `data` outlives a restart.
struct MenuProgram {
    std::unique_ptr<engine::World> world;

    explicit MenuProgram(const testsupport::TempFolder& data, app::DriveOptions drive = {},
                         std::uint32_t seed = 0)
        : MenuProgram(data.path(), std::move(drive), seed) {}
    explicit MenuProgram(const std::filesystem::path& data, app::DriveOptions drive = {},
                         std::uint32_t seed = 0) {
        testsupport::resetAllRegistries();
        engine::Paths::setPersistentData(data);
        engine::WorldOptions worldOptions;
        worldOptions.seed = seed;
        world = std::make_unique<engine::World>(worldOptions);
        app::Options options;
        options.headless = true;
        app::registerComponentTypes();
        app::registerScenes(*world, options);
        app::startDrive(*world, drive, options);
        world->loadScene(0);
        engine::UiPointer::of(*world);
    }
    ~MenuProgram() {
        world.reset();
        testsupport::resetAllRegistries();
        engine::Paths::reset();
        engine::log::setVerbose(false);
    }

    UIManager& ui() { return *MenuController::ui_manager; }
    bool bootToMainMenu() {
        return world->runUntil(
            [] {
                UIManager* ui = MenuController::ui_manager.get();
                return ui && ui->screenShown() && ui->_currentScreenNames == ScreenNames::mainmenu;
            },
            60);
    }
    void frames(int n) { world->runFrames(n); }

    // An object by its path of names, the first found anywhere.
    static engine::Object& at(std::initializer_list<const char*> path) {
        engine::Object* o = nullptr;
        for (const char* name : path) {
            o = o ? o->child(name) : engine::Object::find(name);
            if (!o) throw std::runtime_error(std::string("no object ") + name);
        }
        return *o;
    }
    // A press and a release at the middle of the object, on the 1280x720 screen.
    void click(std::initializer_list<const char*> path) { click(at(path)); }
    void click(engine::Object& o) {
        const engine::Rect r = engine::RectTransform::screenRectOf(o, engine::Rect{0, 0, 1280, 720});
        engine::Input& input = engine::Input::of(*world);
        input.setPointer(r.center());
        input.pointerDown();
        frames(1);
        input.pointerUp();
        frames(2);
    }
    void escape() {
        engine::Input& input = engine::Input::of(*world);
        input.pressKey(engine::Key::Escape);
        frames(1);
        input.releaseKey(engine::Key::Escape);
        frames(2);
    }
    static std::string label(std::initializer_list<const char*> path) {
        return at(path).getComponent<engine::Text>()->text;
    }
};
