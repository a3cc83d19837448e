/*
 * Turns the trip's results into profile changes first and animates them afterwards. onOpen
 * computes result_ from the profile as it stood, then applies and saves it. Stage2 reveals the
 * elements and hands over to CallXPMeter, which starts FixRange to replay the meter legs. The
 * shown level, gems and credits are separate copies that start from the old values and catch up as
 * the animation runs, so display code must not take them for the profile's own figures.
 */
#include "game/evaluation/DebriefingStage2.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/AdScript.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/SaveTextFile.h"
#include "game/evaluation/DebriefController.h"
#include "game/evaluation/DebriefingStage3.h"

ENGINE_REGISTER_COMPONENT(DebriefingStage2)

namespace {
DebriefingScreenController* frame() {
    return DebriefController::dbControl.get();
}

// Null when the frame is missing, has fewer than three pages, or holds another type in the third
// slot.
DebriefingStage3* stage3() {
    DebriefingScreenController* f = frame();
    if (!f || f->SubMenuScreens.size() < 3) return nullptr;
    return dynamic_cast<DebriefingStage3*>(f->SubMenuScreens[2].get());
}

void setText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.get()) text->text = value;
}
}  // namespace

// Experience needed at a level, cut to a whole number: with base 200, level 1 needs 150, level 2
// needs 300 and level 3 needs 450.
int DebriefingStage2::range(int level, int base) {
    return static_cast<int>(static_cast<float>(base) * static_cast<float>(level) * 0.75f);
}

int DebriefingStage2::getRange() const {
    return range(shownLevel_, baseValue);
}

// Integer division drops remainders. An endResult of 22 with 3 objectives and 11 stops gives 1 + 1
// + 2 = 4 gems, while fewer than 5 stops add nothing.
int DebriefingStage2::finishingGems(int endResult, int objectivesMet, int stops) {
    return (endResult == 22 ? 1 : 0) + objectivesMet / 2 + (stops > 4 ? stops / 5 : 0);
}

// Splits the trip's experience into one meter leg per level passed, plus a last partial one. Level
// 1 with 100 XP and 400 earned gives 100 to 150, then 0 to 300 at level 2, then 0 to 50 at level
// 3: two level-ups and 50 XP left.
DebriefingStage2::Result DebriefingStage2::compute(int level, int xp, float tripXp, float tripCredits,
                                                   int endResult, int objectivesMet, int stops) {
    Result r;
    r.credits = static_cast<int>(std::trunc(tripCredits));
    r.finishingGems = finishingGems(endResult, objectivesMet, stops);
    int current = xp;
    int earned = static_cast<int>(std::trunc(tripXp));
    // Level 0 would have a range of 0, so counting starts at 1 or higher.
    int l = std::max(level, 1);
    // The comparison is strict: a sum that exactly equals the range fills the meter without a
    // level-up. The range here uses the default base, while showMeter uses baseValue, so the two
    // must agree for a leg to end on a full bar.
    while (current + earned > range(l)) {
        r.meter.push_back({l, current, range(l), true});
        earned = current + earned - range(l);
        current = 0;
        ++l;
        ++r.levelUps;
    }
    // This leg is added even when nothing was earned, so the meter always has something to show.
    r.meter.push_back({l, current, current + earned, false});
    r.level = l;
    r.xp = current + earned;
    return r;
}

void DebriefingStage2::showMeter(int level, int xp) {
    const int r = range(level, baseValue);
    // A range of zero leaves the bar empty instead of dividing by zero.
    if (engine::Image* bar = progressBar.get()) bar->setFillAmount(r > 0 ? static_cast<float>(xp) / r : 0.0f);
    setText(progressValue, std::to_string(xp) + "XP/" + std::to_string(r) + "XP");
}

void DebriefingStage2::refreshHeader() {
    if (DebriefingScreenController* f = frame()) f->setHeader(shownLevel_, totalcredits, shownGems_);
}

// While the meter runs, Next shows whenever the third page has new unlocks. Once it is done, the
// number of debriefingButton entries must also differ from that page's k. Otherwise the main-menu
// button shows.
void DebriefingStage2::setButtons() {
    DebriefingScreenController* f = frame();
    const DebriefingStage3* s3 = stage3();
    if (!f) return;
    const bool affordable = s3 && s3->newUnlocks && static_cast<int>(s3->debriefingButton.size()) != s3->k;
    f->showNext(meterDone_ ? affordable : (s3 && s3->newUnlocks));
}

void DebriefingStage2::onOpen() {
    try {
        for (auto& o : stage2Objects)
            if (engine::Object* e = o.get()) e->setActive(false);
        DebriefingStage3* s3 = stage3();
        if (s3) {
            // Cleared before the check, so a result left from an earlier opening does not carry
            // over.
            s3->newUnlocks = false;
            s3->CheckForPermitUnlocks();
        }
        PlayerData* profile = MainController::playerdata.get();
        const PlayerDetails* rules = MainController::playerDetails.get();
        const GameData* data = Game::gameData.get();
        // The old credits, level and gems are copied before the rewards go in, because the
        // count-ups start from them.
        const int before = profile ? profile->availableCredits : 0;
        shownLevel_ = profile ? profile->driverLevel : 1;
        shownGems_ = profile ? profile->availableGems : 0;
        result_ = compute(shownLevel_, profile ? profile->playerXp : 0, rules ? rules->finalXp : 0.0f,
                          rules ? rules->finalCredits : 0.0f, MainController::endResult,
                          data ? data->agendaCompletedCount : 0, data ? data->tripStops : 0);
        startRoutine(Stage2(), "DebriefingStage2.Stage2");
        totalcredits = before;
        if (profile) {
            // Every record saved earlier in this frame is on disk before the rewards change the
            // profile, and the rewards' own save is written at once.
            SaveTextFile::FlushPendingSaves();
            // The balance cannot fall below zero: 50 credits with a result of -80 becomes 0.
            profile->availableCredits = std::max(0, profile->availableCredits + result_.credits);
            profile->availableGems += result_.gems();
            profile->driverLevel = result_.level;
            profile->playerXp = result_.xp;
            if (engine::Status saved = profile->SerializedPlayerData(); !saved)
                engine::log::warning("debriefing: the profile was not saved: " + saved.error());
            engine::log::debug("debriefing: XP +" +
                               std::to_string(static_cast<int>(std::trunc(rules ? rules->finalXp : 0.0f))) +
                               ", level " + std::to_string(shownLevel_) + " -> " +
                               std::to_string(result_.level) + " (XP " + std::to_string(result_.xp) + ", " +
                               std::to_string(result_.levelUps) + " level-ups), credits " +
                               std::to_string(before) + " -> " + std::to_string(profile->availableCredits) +
                               ", gems " + std::to_string(shownGems_) + " -> " +
                               std::to_string(profile->availableGems) + " (finishing " +
                               std::to_string(result_.finishingGems) + ")");
        }
        setButtons();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

engine::Routine DebriefingStage2::Stage2() {
    total = 0.0f;
    levelupBonus = 0.0f;
    setText(finishgems, "0");
    setText(levelUp, "0");
    setText(totalgem, "0");
    total = static_cast<float>(result_.credits);
    const PlayerDetails* rules = MainController::playerDetails.get();
    setText(totalXPGained, std::to_string(static_cast<int>(std::trunc(rules ? rules->finalXp : 0.0f))));
    refreshHeader();
    // Thirteen steps of 0.1 s put the meter about 1.3 s after the first element. An empty slot
    // still takes its step. The credit count starts at index 8 and runs alongside the remaining
    // reveals.
    for (int i = 0; i < kElements; ++i) {
        if (static_cast<std::size_t>(i) < stage2Objects.size())
            if (engine::Object* e = stage2Objects[static_cast<std::size_t>(i)].get()) e->setActive(true);
        if (i == 8)
            startRoutine(creditsIncrements(static_cast<int>(total)), "DebriefingStage2.creditsIncrements");
        co_await engine::seconds(0.1f);
    }
    CallXPMeter();
    co_await engine::nextFrame();
}

// Adds one credit per frame, so 300 credits take 300 frames. It advances totalcredits itself,
// which refreshHeader also reads, so a header refresh in the middle of the count shows the same
// figure.
engine::Routine DebriefingStage2::creditsIncrements(int n) {
    while (n > 0) {
        totalcredits += 1;
        n -= 1;
        if (DebriefingScreenController* f = frame())
            if (engine::Text* t = f->totalCredits.get()) t->text = std::to_string(totalcredits);
        co_await engine::nextFrame();
    }
}

void DebriefingStage2::CallXPMeter() {
    setText(currentDriverLevel, std::to_string(shownLevel_));
    setText(nextDriverLevel, std::to_string(shownLevel_ + 1));
    // The first leg starts at the experience held before the trip.
    showMeter(shownLevel_, result_.meter.empty() ? 0 : result_.meter.front().from);
    // The gem sum starts with the finishing gems and FixRange adds one per level-up, so it ends at
    // result_.gems().
    levelupBonus = static_cast<float>(result_.finishingGems);
    setText(finishgems, std::to_string(result_.finishingGems));
    k = 0.0f;
    shownGems_ += result_.finishingGems;
    refreshHeader();
    startRoutine(FixRange(), "DebriefingStage2.FixRange");
}

engine::Routine DebriefingStage2::FixRange() {
    // The loop keeps a reference into result_.meter across its waits, so result_ must not be
    // replaced while this routine runs.
    for (const MeterLeg& leg : result_.meter) {
        currentXP = leg.from;
        targetXP = leg.to;
        futureTargetXP = leg.levelUp ? 1 : 0;
        while (currentXP < targetXP) {
            showMeter(leg.level, currentXP);
            // Targets of 30 or more are approached in steps of 30, smaller ones in a single jump.
            // From 100 to 150 the meter shows 100 and 130, and the overshoot to 160 is set back to
            // 150 after the loop.
            currentXP = targetXP >= kMeterStep ? currentXP + kMeterStep : targetXP;
            co_await engine::nextFrame();
        }
        currentXP = targetXP;
        showMeter(leg.level, currentXP);
        if (leg.levelUp) {
            // The level shown rises only when its leg is full, together with one gem in the header
            // and in the page's sum.
            shownLevel_ = leg.level + 1;
            MainController::AnalyticsScreen("DriverLevel    ", std::to_string(shownLevel_));
            setText(currentDriverLevel, std::to_string(shownLevel_));
            setText(nextDriverLevel, std::to_string(shownLevel_ + 1));
            levelupBonus += 1.0f;
            k += 1.0f;
            shownGems_ += 1;
            setText(levelUp, std::to_string(static_cast<int>(k)));
        }
        setText(totalgem, std::to_string(static_cast<int>(levelupBonus)));
        refreshHeader();
    }
    co_await engine::nextFrame();
    // Set before setButtons, which from here on applies its stricter rule for Next.
    meterDone_ = true;
    setButtons();
}

void DebriefingStage2::onNextButtonPressed() {
    // The profile and permits are saved before the frame is checked, so a missing frame stops only
    // the page change.
    if (PlayerData* p = MainController::playerdata.get())
        if (engine::Status saved = p->SerializedPlayerData(); !saved)
            engine::log::warning("debriefing: the profile was not saved: " + saved.error());
    if (PermitController* permits = MainController::permitController.get()) permits->PermitSerialize();
    DebriefingScreenController* f = frame();
    if (!f) return;
    f->startRoutine(f->NextPageButton(2), "DebriefingScreenController.NextPageButton");
    f->ShowSubScreen(DebriefingSubScreenNames::Stage3);
    // An ad is requested only when the games-played count is even: at 4 but not at 5.
    if (MainController::gameplayed % 2 == 0)
        if (AdScript* ads = MainController::adObject.get()) ads->ShowInterstitial();
}
