// Every screen and page of the menus, in English and in German, headless as the window lays them out:
// no text leaves its box or its panel, nothing a player reads or presses overlaps or is covered, no
// word is broken, no markup or language key is shown, every picture shown is provided. And the check
// finds a planted overlap, a planted broken word and a planted missing picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameService.h"
#include "game/core/Game.h"
#include "game/evaluation/DebriefController.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/TripEndHook.h"
#include "game/menus/UIManager.h"
#include "game/presentation/PauseMenuManager.h"
#include "tests/app/LayoutCheck.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/TempFolder.h"

namespace {

struct LanguageFiles {
    std::set<std::string> keys;     // those that differ from their English text: none may be shown
    std::set<std::string> english;  // English phrases whose German differs: none may show in German
};

LanguageFiles languageFiles() {
    std::map<std::string, std::string> texts[2];
    int n = 0;
    for (const char* file : {"English.json", "German.json"}) {
        std::ifstream in(std::string(VELMORA_SOURCE_ASSETS) + "/streaming/" + file);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded())
            for (const auto& item : j["items"]) texts[n].emplace(item["key"], item["value"]);
        ++n;
    }
    LanguageFiles out;
    for (const auto& [key, english] : texts[0]) {
        if (key != english) out.keys.insert(key);
        auto german = texts[1].find(key);
        // Phrases and sentences in mixed case (a word in capitals may be a name or a unit as well).
        const bool phrase =
            english.find(' ') != std::string::npos &&
            std::any_of(english.begin(), english.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (german != texts[1].end() && german->second != english && phrase) out.english.insert(english);
    }
    for (const auto& [key, german] : texts[1])
        if (!texts[0].count(key)) out.keys.insert(key);
    return out;
}

struct Tour {
    Tour(MenuProgram& p, std::string l)
        : program(p),
          language(std::move(l)),
          check(languageFiles().keys,
                language == "German" ? languageFiles().english : std::set<std::string>{}) {}
    MenuProgram& program;
    std::string language;
    apptest::LayoutCheck check;
    std::vector<std::string> problems;
    std::set<std::string> seen;

    void look(const std::string& where, int settle = 20) {
        program.frames(settle);
        for (const std::string& p : check.problems(*program.world)) {
            const std::string line = where + ": " + p;
            if (seen.insert(line).second) problems.push_back(language + ", " + line);
        }
    }
    bool has(std::initializer_list<const char*> path) {
        try {
            MenuProgram::at(path);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void home() {
        for (int i = 0; i < 8 && program.ui()._currentScreenNames != ScreenNames::mainmenu; ++i)
            program.escape();
        program.frames(10);
    }
    void next() { program.click({"BottomBar", "NextGroup", "Next"}); }

    // The leaderboards' panel (drawn by the window over the screens) names each board as the
    // language file does, not by its id.
    void leaderboardRows() {
        int rows = 0;
        for (const engine::ImmediateGui::Control& c : engine::ImmediateGui::of(*program.world).controls()) {
            if (c.kind != engine::ImmediateGui::Control::Kind::label) continue;
            ++rows;
            for (const GameService::Board& b : GameService::kBoards)
                if (c.text.rfind(std::string(b.name) + " ", 0) == 0)
                    problems.push_back(language + ", leaderboards: \"" + c.text +
                                       "\" names the board by its id");
        }
        if (rows != static_cast<int>(GameService::kBoards.size()))
            problems.push_back(language + ", leaderboards: " + std::to_string(rows) + " rows");
    }

    void run() {
        // The main menu's cards turn their texts over: look at them through a whole turn.
        for (int i = 0; i < 6; ++i) look("main menu", 60);

        program.click({"SettingsButton"});
        look("settings");
        program.click({"Cloud", "Downloads"});
        look("downloads", 60);
        // Every download is named.
        for (engine::Object* row : MenuProgram::at({"DownloadList", "Panel", "Rows"}).children())
            if (engine::Object* name = row->child("Model_Name"); name && row->activeSelf())
                if (name->getComponent<engine::Text>()->text.empty())
                    problems.push_back(language + ", downloads: " + row->name + " has no name");
        program.click({"DownloadList", "Panel", "Close"});
        home();

        program.click({"CommunityButton"});
        look("community");
        program.click({"Community", "LeaderBoard"});
        look("leaderboards");
        leaderboardRows();
        home();

        program.click({"DriveButton"});
        const char* pages[] = {"locomotive", "coaches", "start",       "destination",
                               "weather",    "time",    "confirmation"};
        for (const char* page : pages) {
            look(std::string("free drive, ") + page);
            if (std::string(page) != "confirmation") next();
        }
        home();

        program.click({"PermitButton"});
        for (const char* tab : {"Feature", "Driving", "Loco", "Payload", "Location", "Camera"}) {
            program.click({"Permit", "Tabs", tab, "Button"});
            look(std::string("permit shop, ") + tab);
        }
        home();

        program.click({"CareerButton"});
        look("career map", 40);
        next();
        look("career confirmation", 60);
        program.escape();
        program.click({"Container", "SidePanel", "ProfileTabHolder", "ProfileTab"});
        look("career profile");
        home();
    }
};

void switchToGerman(MenuProgram& program) {
    program.click({"SettingsButton"});
    program.click({"German", "Button"});
    program.click({"Confirm"});
    program.frames(5);
    program.escape();
    program.frames(10);
}

// Takes `walk` through a program of its own in English, then in German, and expects no problem
// found on the way.
void inBothLanguages(const std::function<void(MenuProgram&, Tour&)>& walk) {
    std::vector<std::string> problems;
    for (const char* language : {"English", "German"}) {
        testsupport::TempFolder data;
        MenuProgram program(data);
        ASSERT_TRUE(program.bootToMainMenu());
        if (std::string(language) == "German") switchToGerman(program);
        Tour tour{program, language};
        walk(program, tour);
        if (::testing::Test::HasFatalFailure()) return;
        problems.insert(problems.end(), tour.problems.begin(), tour.problems.end());
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " layout problems:" << all;
}

}  // namespace

TEST(LayoutCheck, EveryMenuScreenReadsCleanlyInEnglishAndGerman) {
    inBothLanguages([](MenuProgram&, Tour& tour) { tour.run(); });
}

// A career trip's screens: the drive's display with the objectives panel, the pause menu, and the
// debriefing's stages.
TEST(LayoutCheck, TheDriveAndTheDebriefingReadCleanlyInEnglishAndGerman) {
    inBothLanguages([](MenuProgram& program, Tour& tour) {
        program.click({"CareerButton"});
        program.frames(30);
        program.click({"Career", "MapContainer", "Slide", "Map", "Scenarios", "Scenario1"});
        program.frames(30);
        tour.next();
        program.frames(80);
        program.click({"Career", "MapContainer", "Slide", "Confirmation", "Begin"});
        tour.look("the loading screen", 1);  // its tip in the language shown
        ASSERT_TRUE(program.world->runUntil(
            [] { return Game::player.get() != nullptr && Game::isInitialised; }, 3000));
        auto press = [&](engine::Key key) {
            engine::Input::of(*program.world).pressKey(key);
            program.frames(1);
            engine::Input::of(*program.world).releaseKey(key);
        };
        tour.look("the drive at the start platform", 600);
        press(engine::Key::O);  // the doors open, and close again: the driving controls come up
        program.frames(700);
        press(engine::Key::O);
        tour.look("the drive", 300);
        press(engine::Key::Tab);
        tour.look("the drive, objectives open", 60);
        press(engine::Key::Tab);
        PauseMenuManager* pause = PauseMenuManager::current();
        ASSERT_TRUE(pause);
        program.escape();
        tour.look("the pause menu");
        program.escape();
        // The trip ends as at its last stop (the pause menu's exit goes back to the menus instead).
        ASSERT_TRUE(TripEndHook::startEndGame(*pause, EndController::kCompleted));
        ASSERT_TRUE(program.world->runUntil(
            [&] { return program.world->activeScene() == 3 && DebriefController::dbControl; }, 60 * 30));
        for (int stage = 1; stage <= 3; ++stage) {
            tour.look("debriefing stage " + std::to_string(stage), 300);
            press(engine::Key::Return);
        }
    });
}

TEST(LayoutCheck, FindsAPlantedOverlapAndAPlantedBrokenWord) {
    testsupport::TempFolder data;
    MenuProgram program(data);
    ASSERT_TRUE(program.bootToMainMenu());
    program.frames(10);
    apptest::LayoutCheck check(languageFiles().keys);
    auto reports = [&](const std::string& what) {
        for (const std::string& p : check.problems(*program.world))
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    // A second label laid over the subtitle.
    engine::Object& subtitle = MenuProgram::at({"MainMenu", "Subtitle"});
    engine::Object* copy = program.world->createObject("Planted", subtitle.parent());
    const engine::RectTransform* from = subtitle.getComponent<engine::RectTransform>();
    auto* to = copy->addComponent<engine::RectTransform>();
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition;
    to->sizeDelta = from->sizeDelta;
    copy->addComponent<engine::Text>()->text = "Planted over the subtitle";
    copy->getComponent<engine::Text>()->fontSize = 40;
    program.frames(1);
    EXPECT_TRUE(reports("overlaps \"Planted over the subtitle\"")) << "no overlap found";
    copy->setActive(false);
    // A word far too long for its box: a label in a box half its width at the smallest size.
    engine::Object* narrow = program.world->createObject("Narrow", &MenuProgram::at({"SettingsButton"}));
    auto* box = narrow->addComponent<engine::RectTransform>();
    box->sizeDelta = {120, 100};
    auto* word = narrow->addComponent<engine::Text>();
    word->text = "Thunderstorm";
    word->fontSize = 44;
    program.frames(1);
    EXPECT_TRUE(reports("is cut: a word broken")) << "no broken word found";
    // A picture nobody draws.
    EXPECT_FALSE(reports("is provided by no file"));
    narrow->addComponent<engine::Image>()->sprite = "Menus/NoSuchPicture";
    program.frames(1);
    EXPECT_TRUE(reports("the picture \"Menus/NoSuchPicture\"")) << "no missing picture found";
}
