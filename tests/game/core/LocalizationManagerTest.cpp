/*
 * Runs LocalizationManager and LocalizedText labels in a test world, with language files written
 * to a streaming folder below the fixture's own folder. A test writes JSON there, starts
 * LoadLocalizedText as a routine and lets frames pass; the manager fills its table and raises
 * LangChanged one frame later, which the fixture counts and the labels use to refresh their text.
 * A failed load has to log an error, raise no event and keep the earlier table. The streaming path
 * must be set before a load starts, because its form decides whether the file is read at once or
 * fetched over several frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SavedRecordFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/data/Paths.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/LocalizedText.h"

namespace {

// The base class is constructed before these members, so its folder and world are ready when
// streaming is initialised and the constructor runs. GoogleTest builds a new fixture object for
// each test, so changes starts at 0 each time.
struct LocalizationTest : SavedRecordTest {
    std::filesystem::path streaming = folder / "streaming";
    LocalizationManager* manager = nullptr;
    int changes = 0;

    LocalizationTest() {
        std::filesystem::create_directories(streaming);
        engine::Paths::setStreamingAssets(streaming);
        manager = world.createObject("LocalizationManager")->addComponent<LocalizationManager>();
        // LangChanged is static, so the counter sees an event whichever manager instance raises
        // it.
        LocalizationManager::LangChanged.subscribe([this] { ++changes; });
    }
    void writeLanguage(const std::string& name, const std::string& json) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load can start. An existing file of that name is replaced.
        std::ofstream(streaming / name) << json;
    }
    // Starts a load on the manager and runs frames until it ends (or 50 frames pass).
    void load(const std::string& name) {
        auto handle = manager->startRoutine(manager->LoadLocalizedText(name), "LoadLocalizedText");
        // Polling the handle, instead of running a fixed number of frames, lets the same helper
        // serve local files that finish quickly and fetched ones that need more frames.
        world.runUntil([&] { return !world.isRunning(handle); }, 50);
    }
    // A label made from a template, as prefab content makes it: the key is there when it wakes.
    engine::Text* label(const std::string& key) {
        engine::Object* tmpl = world.createTemplate("label " + key);
        tmpl->addComponent<engine::Text>();
        // The key goes on the template, not on the finished copy, so the component already has it
        // when instantiate makes the label.
        tmpl->addComponent<LocalizedText>()->key = key;
        engine::Object* o = world.instantiate(*tmpl);
        world.destroyTemplate(tmpl);
        return o->getComponent<engine::Text>();
    }
};

// VLM_Begin occurs twice with different values, so a lookup shows which row wins. The extra note
// member must not stop the file from loading.
const char* kEnglish = R"({"language": "English", "items": [
    {"key": "VLM_Begin", "value": "Begin", "note": "ignored"},
    {"key": "VLM_Quit", "value": "Quit"},
    {"key": "VLM_Begin", "value": "Start"}]})";
// There is no language member here, which shows that a file loads without one.
const char* kGerman =
    R"({"items": [{"key": "VLM_Begin", "value": "Beginnen"}, {"key": "VLM_Quit", "value": "Beenden"}]})";

}  // namespace

TEST_F(LocalizationTest, LookupsUseTheFirstOccurrenceAndFallBackToTheKey) {
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Begin"), "VLM_Begin");  // before any load
    EXPECT_FALSE(manager->GetIsReady());
    writeLanguage("English.json", kEnglish);
    load("English.json");
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Begin"), "Begin");
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Quit");
    EXPECT_EQ(manager->GetLocalizedValue("vlm_quit"), "vlm_quit");  // exact, case-sensitive
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Missing"), "VLM_Missing");
    // The table keeps the duplicate row: two distinct keys, three entries.
    EXPECT_EQ(manager->_data.size(), 3u);
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, TheEventComesOneFrameAfterTheTableIsFilled) {
    writeLanguage("English.json", kEnglish);
    // startRoutine runs the routine up to its first wait, so a local file is already in the table
    // when it returns, before any frame has run.
    manager->startRoutine(manager->LoadLocalizedText("English.json"));
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Quit");  // a local file is read at once
    EXPECT_EQ(changes, 0);
    world.runFrame();
    EXPECT_EQ(changes, 1);

    // The same file again: not read again, only the event one frame later.
    std::filesystem::remove(streaming / "English.json");
    // With the file gone, a second read would fail and raise no event. The count reaching 2
    // therefore shows that the table in memory was reused.
    manager->startRoutine(manager->LoadLocalizedText("English.json"));
    EXPECT_EQ(changes, 1);
    world.runFrame();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Quit");
}

TEST_F(LocalizationTest, LabelsFollowEveryChangeOfLanguage) {
    writeLanguage("English.json", kEnglish);
    writeLanguage("German.json", kGerman);
    engine::Text* early = label("VLM_Quit");
    EXPECT_EQ(early->text, "VLM_Quit");
    load("English.json");
    EXPECT_EQ(early->text, "Quit");
    engine::Text* late = label("VLM_Begin");  // made after the load: translated at once
    EXPECT_EQ(late->text, "Begin");
    engine::Text* unknown = label("VLM_Nothing");
    EXPECT_EQ(unknown->text, "VLM_Nothing");

    load("German.json");
    EXPECT_EQ(early->text, "Beenden");
    EXPECT_EQ(late->text, "Beginnen");

    // A destroyed label is no longer reached; one whose text element is gone ignores the event.
    late->object().destroy();
    // This destroys the Text component alone, so its LocalizedText still receives the event and
    // has to cope without a text element. The line before destroys the whole label object.
    early->destroy();
    world.runFrame();
    // The count is taken after a frame has dealt with the destroyed label. The next load must
    // reach the remaining labels without adding or dropping a subscription.
    const auto subscribers = LocalizationManager::LangChanged.subscriberCount();
    load("English.json");
    EXPECT_EQ(LocalizationManager::LangChanged.subscriberCount(), subscribers);
    EXPECT_EQ(unknown->text, "VLM_Nothing");
}

TEST_F(LocalizationTest, ABadFileIsLoggedKeepsTheTextsAndIsTriedAgainNextTime) {
    writeLanguage("English.json", kEnglish);
    load("English.json");
    ASSERT_EQ(changes, 1);

    struct Case {
        const char* what;
        const char* text;  // nullptr: no file at all
        const char* logged;
    };
    // Each row pairs one kind of damage with the part of the message that identifies it, so a
    // wrong reason fails the test as well as a missing error.
    const Case cases[] = {
        {"missing", nullptr, "no file at"},
        {"empty", "", "not valid JSON"},
        {"an array", R"([{"key": "a", "value": "b"}])", "expected an object with \"items\", found an array"},
        {"no items", R"({"entries": []})", "expected an object with an \"items\" array"},
        {"items not an array", R"({"items": {"key": "a"}})", "expected an object with an \"items\" array"},
        {"a value that is no text", R"({"items": [{"key": "VLM_Quit", "value": 5}]})", "items[0].value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove does not throw when the file is absent, as in the first round and after the
        // missing case, which writes nothing.
        std::filesystem::remove(streaming / "Broken.json");
        // A null text writes no file, while the empty string writes a file of zero bytes; the two
        // must give different messages.
        if (c.text) writeLanguage("Broken.json", c.text);
        // A new capture per round keeps an earlier round's message from satisfying this round's
        // checks.
        engine::LogCapture log;
        load("Broken.json");
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "language file Broken.json not loaded"))
            << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Quit");  // the previous texts stay
        EXPECT_EQ(changes, 1);                                      // no event
        // previousLanguage has to be empty after a failure, even though English was loaded before
        // and its texts stay in use.
        EXPECT_TRUE(LocalizationManager::previousLanguage.empty());
    }
    writeLanguage("Broken.json", kGerman);  // mended: the next request loads it
    load("Broken.json");
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Beenden");
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizationTest, AFirstLoadThatFailsLeavesAnEmptyTableAndNoReadyFlag) {
    // Here no earlier load has filled the table, so there is nothing to fall back on: it stays
    // empty and the manager is not ready.
    load("Nothing.json");
    EXPECT_FALSE(manager->GetIsReady());
    EXPECT_TRUE(manager->_data.empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationTest, PathsWithASchemeAreFetched) {
    writeLanguage("German.json", kGerman);
    engine::Paths::setStreamingAssets("file://" + streaming.string());
    load("German.json");
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Begin"), "Beginnen");
    EXPECT_EQ(changes, 1);

    engine::LogCapture log;
    load("Missing.json");
    EXPECT_TRUE(log.contains("cannot fetch"));
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Begin"), "Beginnen");
}

TEST_F(LocalizationTest, OverlappingLoadsEndWithTheLanguageRequestedLast) {
    writeLanguage("English.json", kEnglish);
    writeLanguage("German.json", kGerman);
    // English is fetched and takes frames; German, requested while English is on its way, is read
    // at once. The late English answer must not replace it.
    engine::Paths::setStreamingAssets("file://" + streaming.string());
    auto english = manager->startRoutine(manager->LoadLocalizedText("English.json"));
    // If English had already finished, the loads would not overlap and the rest would prove
    // nothing.
    ASSERT_TRUE(world.isRunning(english));
    engine::Paths::setStreamingAssets(streaming);
    manager->startRoutine(manager->LoadLocalizedText("German.json"));
    // Waiting for every routine, not just the German one, gives the late English answer time to
    // arrive before the table is checked.
    world.runUntil([&] { return world.runningRoutineCount() == 0; }, 60);
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Begin"), "Beginnen");
    EXPECT_EQ(manager->GetLocalizedValue("VLM_Quit"), "Beenden");
    // One event in all: the overtaken English request must not raise its own.
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, OneInstanceAndOutOfRangeIndexesLoadTheFirstLanguage) {
    EXPECT_EQ(LocalizationManager::instance.get(), manager);
    EXPECT_TRUE(manager->object().isPersistent());
    engine::Object* second = world.createObject("LocalizationManager 2");
    second->addComponent<LocalizationManager>();
    // The extra manager's object is marked destroyed as soon as the component is added, with no
    // frame run in between.
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(LocalizationManager::instance.get(), manager);

    manager->languageName = {"English.json", "German.json"};
    EXPECT_EQ(manager->languageFile(1), "German.json");
    // With two names, 2 is the first index past the end; it and -1 test both edges of the range.
    for (int index : {-1, 2, 99}) EXPECT_EQ(manager->languageFile(index), "English.json") << index;
}

TEST_F(LocalizationTest, PrefabLabelsAndManagersAreMadeByTypeName) {
    // Text is registered by this test, whereas LocalizedText and LocalizationManager are looked up
    // by name without being registered here.
    engine::ComponentRegistry::registerComponent<engine::Text>("Text");
    writeLanguage("English.json", kEnglish);
    load("English.json");
    engine::PrefabLoader loader(world);
    engine::Object* tmpl = loader.loadText(
        R"({"name": "Label", "components": [{"type": "Text"}, {"type": "LocalizedText", "key": "VLM_Quit"}]})",
        "Label");
    engine::Object* label = world.instantiate(*tmpl);
    EXPECT_EQ(label->getComponent<engine::Text>()->text, "Quit");

    engine::Object* managerTemplate = loader.loadText(
        R"({"name": "Other", "components": [{"type": "LocalizationManager",
            "languageName": ["English.json", "German.json"]}]})",
        "Other");
    EXPECT_EQ(managerTemplate->getComponent<LocalizationManager>()->languageName.size(), 2u);
}

TEST(LocalizationFileTest, TheShippedEnglishFileHasTheKeysTheCoreUses) {
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "streaming" / "English.json");
    ASSERT_TRUE(in);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto rows = LocalizationManager::parse(text);
    ASSERT_TRUE(rows.ok()) << rows.error();
    for (const char* key : {"VLM_Init", "VLM_Setup", "VLM_AssignVer", "VLM_HandlingAsset", "VLM_Loading",
                            "VLM_Begin", "VLM_Quit", "VLM_drive", "DRIVE"}) {
        bool found = false;
        // A row counts only if its text is not empty, so a key without a translation is reported
        // like an absent one.
        for (const auto& row : *rows) found = found || (row.data == key && !row.Value.empty());
        EXPECT_TRUE(found) << key;
    }
    // The default list has to start with the file checked above, since an index out of range falls
    // back to its first name.
    EXPECT_EQ(LocalizationManager().languageName.front(), "English.json");
}
