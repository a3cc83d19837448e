/*
 * Tests how game records are written to and read from files named after the record with .dat
 * added. A save encodes the record and replaces the file; a load decodes it, or answers null with
 * an outcome that tells a missing file from an unreadable one. An unreadable file is moved to a
 * .bad name so its bytes survive and the record can be saved again. The tests go from round trips
 * and defaults through replacing and removing to failed writes, damaged bytes and wrong classes.
 * They share the fixture's data folder and its helpers for raw bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SavedRecordFixture.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/Files.h"
#include "engine/data/RecordRegistry.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

namespace {

// A profile whose values mostly differ from what an empty one would hold. Give a newly added field
// a distinct value here too: one left at its default compares equal even when the file drops it.
PlayerData fullProfile() {
    PlayerData p;
    p.train = {{7, 3}, {12, 1}};
    // The negative id checks that the sign survives the file.
    p.city = {{101, 4}, {-1, 2}};
    // These fractions are exact in binary, so the values can be compared without a tolerance.
    p.creditsData = {10.5f, 220.0f, 0.25f};
    p.trainName = "Rhine Runner";
    p.cityName = "";
    p.availableCredits = 4321;
    p.availableGems = 17;
    p.driverLevel = 9;
    p.designationValue = 2;
    p.simulationCompleted = 40;
    p.stationStopped = 120;
    p.topSpeed = 88;
    p.totalPlayableTime = 36000;
    // 86400 * 10,000,000 is 864,000,000,000 ticks, far beyond 32 bits; the LL suffix makes the
    // multiplication 64-bit and keeps it from overflowing.
    p.currentStreak.storedTime = {SavedRecordTest::kNoon.ticks - 86400LL * 10'000'000};
    p.longestStreak.expiredTime = {SavedRecordTest::kNoon.ticks + 1};
    p.currentStreakDays = 3;
    p.longestStreakDays = 11;
    p.permitCompleted = 6;
    p.flawsLessTrips = 2;
    p.milesDriven = 123456;
    // The two escaped bytes are one accented letter in UTF-8, so the text has six bytes but five
    // characters. It checks that texts are kept byte for byte.
    p.playerName = "Ana \xC3\xA9";
    p.playerXp = 777;
    p.playerRankforLeaderBoard = 5;
    p.playerRankforAchievement = 6;
    // A negative time span, to check that ticks are read back as signed.
    p.menuTimer.currentTime = TimeSpan{-42};
    p.rewardAdsCount = 899.5f;
    p.isRewardAds = true;
    return p;
}

// Prints every field through the record's own description, so a field added later is compared too.
struct Printer {
    // Grows by one name=value; piece per field, in the order in which the record describes its
    // fields.
    std::string out;
    // The overloads for lists, times and texts are preferred to the template below when the type
    // matches exactly. The list {{7, 3}, {12, 1}} comes out as name=7:3,12:1,; and an empty one as
    // name=; so a lost element changes the text.
    void operator()(std::string_view name, const std::vector<Train>& v) {
        out += std::string(name) + "=";
        for (const auto& t : v) out += std::to_string(t.id) + ":" + std::to_string(t.count) + ",";
        out += ";";
    }
    void operator()(std::string_view name, const std::vector<City>& v) {
        out += std::string(name) + "=";
        for (const auto& c : v) out += std::to_string(c.id) + ":" + std::to_string(c.count) + ",";
        out += ";";
    }
    void operator()(std::string_view name, const std::vector<float>& v) {
        out += std::string(name) + "=";
        // std::to_string writes six decimals, so a difference smaller than that does not show in
        // the text.
        for (float f : v) out += std::to_string(f) + ",";
        out += ";";
    }
    void operator()(std::string_view name, const TimeCalculation& t) {
        out += std::string(name) + "=" + std::to_string(t.storedTime.ticks) + "/" +
               std::to_string(t.expiredTime.ticks) + "/" + std::to_string(t.currentTime.ticks) + ";";
    }
    void operator()(std::string_view name, const std::string& s) { out += std::string(name) + "=" + s + ";"; }
    // Takes the numbers and flags; a bool prints as 0 or 1. std::to_string does not accept a class
    // type, so a profile field of a new class stops the build until it gets its own overload
    // above.
    template <class T>
    void operator()(std::string_view name, const T& value) {
        out += std::string(name) + "=" + std::to_string(value) + ";";
    }
};

// Turns a profile into one comparable text. When two profiles differ, the failure message shows
// both texts with the field names in them.
std::string fieldsText(PlayerData& p) {
    Printer printer;
    p.fields(printer);
    return printer.out;
}

}  // namespace

namespace {
// A record class the game does not have, and a holder shaped like the career record.
struct Stranger {
    int x = 1;
    template <class V>
    void fields(V& v) {
        v("x", x);
    }
};
struct Holder {
    // Named like the list of scenarios in CareerSimulationData, but holding objects of a class
    // that does not belong there.
    std::vector<std::shared_ptr<Stranger>> simulations;
    template <class V>
    void fields(V& v) {
        v("simulations", simulations);
    }
};
}  // namespace

using SaveTextFileTest = SavedRecordTest;

TEST_F(SaveTextFileTest, FileNamesAreTheRecordNamesWithDat) {
    const std::vector<std::pair<SaveGameEnum, std::string>> names = {
        {SaveGameEnum::PlayerData, "PlayerData"},
        {SaveGameEnum::PermitData, "PermitData"},
        {SaveGameEnum::CareerData, "CareerData"},
        {SaveGameEnum::OptionData, "OptionData"},
        {SaveGameEnum::DriverData, "DriverData"}};
    for (const auto& [value, name] : names) {
        EXPECT_EQ(recordName(value), name);
        EXPECT_EQ(SaveTextFile::FilePath(recordName(value)), folder / (name + ".dat"));
    }
    // The numbers are pinned as well as the names, so adding an enumerator ahead of these or
    // reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(SaveGameEnum::OptionData), 4);
    EXPECT_EQ(static_cast<int>(SaveGameEnum::DriverData), 5);
}

TEST_F(SaveTextFileTest, ProfileRoundTripsEveryField) {
    PlayerData original = fullProfile();
    ASSERT_TRUE(SaveTextFile::SaveData(SaveGameEnum::PlayerData, original).ok());
    LoadOutcome outcome{};
    auto back = SaveTextFile::LoadData<PlayerData>(SaveGameEnum::PlayerData, &outcome);
    ASSERT_TRUE(back);
    EXPECT_EQ(outcome, LoadOutcome::loaded);
    EXPECT_EQ(fieldsText(*back), fieldsText(original));
    // Checked against literals as well, for the values that are easiest to lose: text beyond
    // ASCII, an empty text and a negative number.
    EXPECT_EQ(back->playerName, "Ana \xC3\xA9");
    EXPECT_EQ(back->cityName, "");
    EXPECT_EQ(back->menuTimer.currentTime.ticks, -42);
}

TEST_F(SaveTextFileTest, CareerRoundTripKeepsSharedListsSharedAndNullTexts) {
    CareerSimulationData career;
    career.simulationCountOverAll = 12;
    auto first = std::make_shared<SimulationData>();
    first->trainID = 4;
    first->routeID = 1;
    first->stationIDs->assign({3, 5, 9});
    first->time_Data = 14.5f;
    first->IsSucess = true;
    first->careerTimeCalculation.storedTime = kNoon;
    auto objective = std::make_shared<Agenda>(AgendaType::Accuracy, "Achieve <b>#</b>", 0, 0, JobType::Mixed,
                                              Repeatable::yes, "STOPPING ACCURACY", ScoreLevel::Perfect);
    objective->agendaStatus = AgendaStatus::complete;
    objective->agenda_Data.novality = 3;
    first->activeAgendas->push_back(objective);
    // An agenda made this way has no title and no phrase at all, which is not the same as empty
    // ones. The file has to keep that difference, and the end of the test checks it.
    first->activeAgendas->push_back(std::make_shared<Agenda>());  // made without values: null texts
    // The copy holds the same list objects as first, not lists of its own. The success flag and
    // the stored time of first do not come along, as the checks on b after the load show.
    auto second = SimulationData::copyOf(*first);
    second->isRewards = true;
    career.simulations = {first, second};

    ASSERT_TRUE(SaveTextFile::SaveData("CareerData", career).ok());
    auto back = SaveTextFile::LoadData<CareerSimulationData>("CareerData");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->simulations.size(), 2u);
    EXPECT_EQ(back->simulationCountOverAll, 12);
    const auto& a = *back->simulations[0];
    const auto& b = *back->simulations[1];
    EXPECT_EQ(*a.stationIDs, (std::vector<int>{3, 5, 9}));
    // The pointers are compared here, not the contents. Two equal but separate lists would fail,
    // so the reader must give both scenarios the one list object that both had when saved.
    EXPECT_EQ(a.stationIDs, b.stationIDs);  // one list, held by both scenarios
    EXPECT_EQ(a.activeAgendas, b.activeAgendas);
    EXPECT_EQ(a.permitsUsable, b.permitsUsable);
    // Shows the sharing by its effect: a station added through the second scenario appears at the
    // end of the first one's list.
    b.stationIDs->push_back(11);
    EXPECT_EQ(a.stationIDs->back(), 11);
    // Never set in this test, so the default of -1 must come through the file unchanged.
    EXPECT_EQ(a.permitId, -1);
    EXPECT_TRUE(a.IsSucess);
    EXPECT_FALSE(b.IsSucess);
    EXPECT_TRUE(b.isRewards);
    EXPECT_EQ(a.time_Data, 14.5f);
    EXPECT_EQ(a.careerTimeCalculation.storedTime, kNoon);
    EXPECT_EQ(b.careerTimeCalculation.storedTime, engine::Timestamp{});

    ASSERT_EQ(a.activeAgendas->size(), 2u);
    const Agenda& o = *(*a.activeAgendas)[0];
    EXPECT_EQ(o.agendaName, AgendaType::Accuracy);
    EXPECT_EQ(o.agendaStatus, AgendaStatus::complete);
    EXPECT_EQ(o._agendaCategoryScoreType, ScoreLevel::Perfect);
    EXPECT_EQ(o.title, "STOPPING ACCURACY");
    EXPECT_EQ(o.phrase, "Achieve <b>#</b>");
    EXPECT_EQ(o.agenda_Data.novality, 3);
    const Agenda& blank = *(*a.activeAgendas)[1];
    EXPECT_FALSE(blank.title.has_value());
    EXPECT_FALSE(blank.phrase.has_value());
}

TEST_F(SaveTextFileTest, OptionsAndFreeDriveChoicesRoundTrip) {
    OptionsData options;
    // The toggle and button values vary between rows, so a row read into the wrong place, or a
    // toggle mixed up with its neighbour's, shows in the checks below.
    options.gamePlayData = {{true, 2}, {false, 0}, {true, 0}, {false, 0}};
    options.graphicsData = {{true, 1}, {false, 0}};
    options.language = -1;
    options.OptionSubMenuSelection = 0;
    ASSERT_TRUE(SaveTextFile::SaveData("OptionData", options).ok());
    auto o = SaveTextFile::LoadData<OptionsData>("OptionData");
    ASSERT_TRUE(o);
    ASSERT_EQ(o->gamePlayData.size(), 4u);
    EXPECT_EQ(o->gamePlayData[0].gamePlayButton, 2);
    EXPECT_FALSE(o->gamePlayData[1].gamePlayToggle);
    ASSERT_EQ(o->graphicsData.size(), 2u);
    EXPECT_EQ(o->graphicsData[0].graphicsButton, 1);
    EXPECT_FALSE(o->graphicsData[1].graphicsToggle);
    EXPECT_EQ(o->language, -1);

    DriverData choices;
    choices.engineSelection.driveEngineId = 3;
    choices.coachSelection.driveCoachId = 2;
    choices.conditionSelection = {4, 6.5f};
    // Four different numbers, so that fields read in the wrong order cannot pass: driveToRoute
    // must be the second, 5, and countryToRoute the fourth, 3.
    choices.routeSelection = {1, 5, 2, 3};
    choices.driveSelection.driveSelection = 6;
    ASSERT_TRUE(SaveTextFile::SaveData("DriverData", choices).ok());
    auto d = SaveTextFile::LoadData<DriverData>("DriverData");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->engineSelection.driveEngineId, 3);
    EXPECT_EQ(d->coachSelection.driveCoachId, 2);
    EXPECT_EQ(d->conditionSelection.driveWeather, 4);
    EXPECT_EQ(d->conditionSelection.driveTime, 6.5f);
    EXPECT_EQ(d->routeSelection.driveToRoute, 5);
    EXPECT_EQ(d->routeSelection.countryToRoute, 3);
    EXPECT_EQ(d->driveSelection.driveSelection, 6);
}

// Pins what a record holds before anything is loaded into it. A changed default alters what a
// player without a saved file starts with.
TEST_F(SaveTextFileTest, NewRecordsHaveTheirDefaults) {
    DriverData d;
    EXPECT_EQ(d.conditionSelection.driveTime, 8.0f);
    EXPECT_EQ(d.driveSelection.driveSelection, 1);
    OptionsData o;
    EXPECT_TRUE(o.gamePlayData.empty());
    EXPECT_TRUE(o.graphicsData.empty());
    EXPECT_EQ(o.language, 0);
    SimulationData s;
    EXPECT_EQ(s.permitId, -1);
    EXPECT_EQ(s.type, SimulationType::Normal);
    // The list itself must exist in a fresh scenario, although it is empty: the line dereferences
    // the pointer, and other code here fills the list without creating it first.
    EXPECT_TRUE(s.stationIDs->empty());
    EXPECT_FALSE(s.IsSucess);
}

TEST_F(SaveTextFileTest, AShorterSaveFullyReplacesALongerOne) {
    PlayerData big = fullProfile();
    // Makes the first file much longer than the second, so that bytes left over from it could not
    // go unnoticed.
    big.creditsData.assign(5000, 1.0f);
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", big).ok());
    const auto longBytes = bytesOf("PlayerData.dat");

    PlayerData small;
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", small).ok());
    const auto shortBytes = bytesOf("PlayerData.dat");
    EXPECT_LT(shortBytes.size(), longBytes.size());
    // The file must equal the encoding of the small record exactly. A save that wrote over the
    // start of the old file without shortening it would leave a tail, and a reader that insists on
    // the end of the record would refuse it.
    EXPECT_EQ(shortBytes, SerializationCorvantis::Encode(small));
    auto back = SaveTextFile::LoadData<PlayerData>("PlayerData");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->creditsData.empty());
}

// A missing file is an ordinary case, with an outcome of its own, and is not treated as damage.
TEST_F(SaveTextFileTest, MissingFilesAnswerNothingAndRemovingDeletesOnlyWhatExists) {
    LoadOutcome outcome{};
    EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData", &outcome), nullptr);
    EXPECT_EQ(outcome, LoadOutcome::missing);
    SaveTextFile::RemovedData("PlayerData");  // nothing there: nothing happens
    EXPECT_FALSE(SaveTextFile::Exists("PlayerData"));

    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", PlayerData{}).ok());
    ASSERT_TRUE(SaveTextFile::Exists("PlayerData"));
    SaveTextFile::RemovedData(SaveGameEnum::PlayerData);
    EXPECT_FALSE(SaveTextFile::Exists("PlayerData"));
    // Removing deletes the record for good; it does not set it aside as the load of a damaged file
    // does.
    EXPECT_FALSE(std::filesystem::exists(file("PlayerData.dat.bad")));
}

TEST_F(SaveTextFileTest, AFailedSaveKeepsTheLastGoodRecord) {
    PlayerData good;
    good.availableCredits = 900;
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", good).ok());
    const auto before = bytesOf("PlayerData.dat");

    engine::LogCapture log;
    PlayerData next;
    next.availableCredits = 5;
    // Makes the next write fail, and only that one, so the failure falls on the save below and not
    // on the good one before it.
    engine::Files::failNextWrites(1);
    EXPECT_FALSE(SaveTextFile::SaveData("PlayerData", next).ok());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot save PlayerData"));
    // Comparing the bytes shows that the failed save did not even partly change the file; the load
    // after it shows that the old record still reads.
    EXPECT_EQ(bytesOf("PlayerData.dat"), before);
    EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData")->availableCredits, 900);
}

TEST_F(SaveTextFileTest, DamagedFilesAreMovedAsideAndTreatedAsAbsent) {
    PlayerData good;
    good.availableCredits = 5150;
    const std::vector<std::uint8_t> valid = SerializationCorvantis::Encode(good);
    // A complete and valid encoding, but of another class. It passes the format checks, so the
    // refusal has to come from comparing the class with the one asked for.
    std::vector<std::uint8_t> career = SerializationCorvantis::Encode(CareerSimulationData{});

    struct Case {
        const char* what;
        // Builds the bytes when the case runs. The lambdas hold valid and career by reference, so
        // both must outlive the table.
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }},
        {"truncated in the middle",
         [&] { return std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2); }},
        {"end marker cut off", [&] { return std::vector<std::uint8_t>(valid.begin(), valid.end() - 2); }},
        {"trailing bytes",
         [&] {
             // A whole record followed by a single zero byte. The reader must also require that
             // the input ends where the record ends.
             auto b = valid;
             b.push_back(0);
             return b;
         }},
        {"wrong magic",
         [&] {
             auto b = valid;
             b[0] = 'X';
             return b;
         }},
        {"another format version",
         [&] {
             // Only this one byte differs from a valid record, so nothing else in the bytes can
             // cause the refusal.
             auto b = valid;
             b[4] = 99;
             return b;
         }},
        {"a record of another class", [&] { return career; }},
        {"text, not a record",
         [] {
             std::string t = "{\"availableCredits\": 5}";
             return std::vector<std::uint8_t>(t.begin(), t.end());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy kept by the previous case. With it still there, this case's bytes would
        // go to another name and the checks on .bad would look at the wrong file.
        std::filesystem::remove(file("PlayerData.dat.bad"));
        const auto damaged = c.bytes();
        writeBytes("PlayerData.dat", damaged);

        engine::LogCapture log;
        // The full contract for damage: null with unreadable as the outcome, an error in the log
        // that names the kept copy, no .dat file left, and the same bytes under .bad.
        LoadOutcome outcome{};
        EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData", &outcome), nullptr);
        EXPECT_EQ(outcome, LoadOutcome::unreadable);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "PlayerData is unreadable"));
        EXPECT_TRUE(log.contains("PlayerData.dat.bad"));
        EXPECT_FALSE(SaveTextFile::Exists("PlayerData"));
        EXPECT_EQ(bytesOf("PlayerData.dat.bad"), damaged);  // the player's bytes are kept
    }
}

// A failed load must not replace or empty the profile the game already holds. The 44 gems are set
// only in memory, so finding them in the file at the end proves that the later save wrote this
// object.
TEST_F(SaveTextFileTest, AnUnreadableProfileLeavesTheProfileInMemoryAndCanBeSavedAgain) {
    auto current = std::make_shared<PlayerData>();
    current->availableGems = 44;
    MainController::playerdata = current;
    writeBytes("PlayerData.dat", {'V', 'R', 'E', 'C', 1, 0, 9, 9});

    engine::LogCapture log;
    EXPECT_FALSE(current->DeSerializedPlayerData());
    EXPECT_EQ(MainController::playerdata, current);
    EXPECT_TRUE(std::filesystem::exists(file("PlayerData.dat.bad")));

    ASSERT_TRUE(current->SerializedPlayerData().ok());  // a fresh save does not touch the kept copy
    EXPECT_TRUE(std::filesystem::exists(file("PlayerData.dat.bad")));
    EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData")->availableGems, 44);
}

TEST_F(SaveTextFileTest, TheReaderCreatesOnlyWhitelistedClassesOfTheRightKind) {
    // A career file whose scenario list holds objects of a class the game does not know, and one
    // whose list holds a known record class in the wrong place.
    engine::RecordRegistry::registerRecord<Stranger>("Stranger");
    // Both names have 20 letters. The class name is later overwritten inside the encoded bytes,
    // and an equal length keeps every other byte where it was.
    engine::RecordRegistry::registerRecord<Holder>("CareerSimulationDatX");  // as long as the real name
    Holder h;
    h.simulations.push_back(std::make_shared<Stranger>());
    const auto encoded = engine::encodeRecord(h);
    // Overwrites the first occurrence of a name in a copy of the bytes, so the encoded input stays
    // usable for the next call. The new name must not be longer than the old one, or it would run
    // over the data behind it. A name that is not found fails the test and leaves the bytes
    // unchanged.
    auto rename = [](std::vector<std::uint8_t> bytes, const std::string& from, const std::string& to) {
        std::string text(bytes.begin(), bytes.end());
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) std::copy(to.begin(), to.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    };
    // From here on the bytes claim to be a career record, while the list inside still holds a
    // Stranger. That class is registered, so this is the case of a known class in the wrong place.
    const auto career = rename(encoded, "CareerSimulationDatX", "CareerSimulationData");
    // Renaming Stranger to Strangex, again of equal length, gives a class name that was never
    // registered. One case fails because the name is unknown, the other because a registered class
    // is not the one the list takes.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"unknown class", rename(career, "Stranger", "Strangex")},
        {"known class in the wrong place", career},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove(file("CareerData.dat.bad"));
        writeBytes("CareerData.dat", bytes);
        engine::LogCapture log;
        EXPECT_EQ(SaveTextFile::LoadData<CareerSimulationData>("CareerData"), nullptr);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "CareerData is unreadable"));
        EXPECT_TRUE(std::filesystem::exists(file("CareerData.dat.bad")));
    }
}

// A damaged profile at the boot's load, then the saves of the running game: the damaged bytes are
// kept whatever already sits where they would go, and a record that cannot be kept aside is
// never written over.
TEST_F(SaveTextFileTest, ADamagedRecordIsNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void()> before;  // the state of the folder besides the damaged record
        const char* keptAs;            // null: the record could not be kept aside
    };
    const std::vector<std::uint8_t> older = {'o', 'l', 'd'};
    // The kept copy takes the first name that is free: PlayerData.dat.bad, or PlayerData.dat.bad.1
    // when a file or a folder already has that name. In the last case no copy can be made, and the
    // null name selects the other branch of the checks.
    const std::vector<Case> cases = {
        {"nothing kept before", [] {}, "PlayerData.dat.bad"},
        {"a copy of an earlier damage", [&] { writeBytes("PlayerData.dat.bad", older); },
         "PlayerData.dat.bad.1"},
        {"a folder where the copy would go",
         [&] { std::filesystem::create_directories(file("PlayerData.dat.bad") / "inside"); },
         "PlayerData.dat.bad.1"},
        {"a copy that cannot be made", [] { engine::Files::failNextMovesAside(1); }, nullptr},
    };
    const std::vector<std::uint8_t> damaged = {'V', 'R', 'E', 'C', 1, 0, 9, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description of the case doubles as its folder name, so descriptions must be
        // different from each other and valid as file names.
        engine::Paths::setPersistentData(folder / c.what);  // a fresh data folder for each case
        // The fixture's member moves along with the data folder, so its file helpers work in the
        // folder of this case. It is set back at the end of the loop body.
        folder = folder / c.what;
        std::filesystem::create_directories(folder);
        // Runs after the folder has been switched, since it may place files there, and before the
        // load, which has to meet that state.
        c.before();
        writeBytes("PlayerData.dat", damaged);
        auto current = std::make_shared<PlayerData>();
        current->availableGems = 44;
        MainController::playerdata = current;

        engine::LogCapture log;
        EXPECT_FALSE(current->DeSerializedPlayerData());
        const int errorsAtLoad = log.count(engine::LogLevel::Error);
        EXPECT_EQ(errorsAtLoad, 1) << log.text();
        // Saved twice on purpose. The failure was armed for a single move, yet where the record
        // could not be kept aside the second save must be refused as well, and without another
        // error in the log.
        const engine::Status saved = current->SerializedPlayerData();
        const engine::Status savedAgain = current->SerializedPlayerData();
        if (c.keptAs) {
            EXPECT_TRUE(saved.ok()) << saved.error();
            EXPECT_EQ(bytesOf(c.keptAs), damaged);
            // With the damaged bytes kept under another name, the .dat file is free again and
            // holds the profile from memory.
            EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData")->availableGems, 44);
        } else {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, "could not be kept aside")) << log.text();
            EXPECT_FALSE(saved.ok());
            EXPECT_FALSE(savedAgain.ok());
            EXPECT_EQ(bytesOf("PlayerData.dat"), damaged);                // still there for recovery
            EXPECT_EQ(log.count(engine::LogLevel::Error), errorsAtLoad);  // one clear error, not one per save
        }
        // The copy from the earlier damage must still hold its own bytes: the new one went beside
        // it, not over it.
        if (std::string(c.what) == "a copy of an earlier damage") {
            EXPECT_EQ(bytesOf("PlayerData.dat.bad"), older);
        }
        // Steps back to the common folder, so that the next case gets a folder beside this one and
        // not inside it.
        folder = folder.parent_path();
    }
}
