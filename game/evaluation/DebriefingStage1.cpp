/*
 * Plays the trip report as a chain of routines over finished data. onOpen blanks the score circles
 * and panels, then starts Stage1, which fills in the summary, runs the objective cards to their
 * end in career mode, and only then starts ScoreGathering. That routine starts one Spin per circle
 * and adds whole scores into the frame's totalScore, which the fifth circle reads, so the total
 * must come after the other four. Scene references are checked before use, and a missing text or
 * panel leaves out only its own part of the display.
 */
#include "game/evaluation/DebriefingStage1.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/evaluation/DebriefController.h"

ENGINE_REGISTER_COMPONENT(DebriefingStage1)

namespace {
// Null when no debriefing frame is registered, so callers check it before use.
DebriefingScreenController* frame() {
    return DebriefController::dbControl.get();
}

// Cuts toward zero, so 80.9 shows as 80 and -3.7 as -3. The total is summed from values cut the
// same way, which keeps it equal to the sum of the figures on the circles.
long truncated(float v) {
    return static_cast<long>(std::trunc(v));
}

// A missing catalogue or an unknown id gives an empty name, and the summary sentence is still
// built.
std::string cityName(int id) {
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const CityClass* city = catalogue ? catalogue->GetCityClassFromID(id) : nullptr;
    return city ? city->object().name : std::string();
}

// A target as the objective describes it: 3, 2.5.
std::string plainNumber(float v) {
    // Default stream formatting drops trailing zeros, which std::to_string would keep as 3.000000.
    std::ostringstream out;
    out << v;
    return out.str();
}

engine::Text* childText(engine::Object& card, const char* name) {
    engine::Object* o = card.child(name);
    return o ? o->getComponent<engine::Text>() : nullptr;
}
}  // namespace

// An end hour below the start means the clock passed midnight: 22.5 to 1.25 gives -21.25, then
// 2.75 hours, or 165 minutes. Equal hours give 0. The small addition keeps a product that float
// rounding left just under a whole minute from losing that minute to floor.
int DebriefingStage1::travelMinutes(float startHour, float endHour) {
    float hours = endHour - startHour;
    if (hours < 0.0f) hours += 24.0f;
    return static_cast<int>(std::floor(hours * 60.0f + 1e-3f));
}

std::string DebriefingStage1::summarySentence(const Summary& s) {
    char hour[8];
    // The remainder turns hour 24 into 00. Only the whole hour is printed, while the duration
    // below works from the full start and end values.
    std::snprintf(hour, sizeof hour, "%02d:00", static_cast<int>(s.startHour) % 24);
    return s.locomotive + " started from " + s.from + " at " + hour +
           (s.failed ? " and failed to reach " : " and arrived at ") + s.to +
           ". The duration of travel was " + std::to_string(travelMinutes(s.startHour, s.endHour)) +
           " minutes. The train made " + std::to_string(s.stopsMade) + " out of the total " +
           std::to_string(s.stops) + " stops.";
}

// The detailed record wins, and ScoreData is read only when scoreRecords has no entry at that
// index. No trip data, or a type outside the range, gives 0.
float DebriefingStage1::tripScore(int type) {
    const GameData* data = Game::gameData.get();
    if (!data || type < 0 || type >= kScoreTypeCount) return 0.0f;
    const auto i = static_cast<std::size_t>(type);
    if (i < data->scoreRecords.size()) return data->scoreRecords[i].collectiveScore;
    return i < data->ScoreData.size() ? data->ScoreData[i] : 0.0f;
}

// Sets the circles to zero and hides them, so that ScoreGathering can bring them in one at a time.
void DebriefingStage1::InitializePerformanceCirles() {
    if (DebriefingScreenController* f = frame()) f->totalScore = 0.0f;
    for (auto& circle : scores)
        if (ScoreClass* c = circle.get()) {
            if (engine::Text* t = c->scoreText.get()) t->text = "0";
            if (engine::Object* o = c->scoreParent.get()) o->setActive(false);
        }
}

void DebriefingStage1::onOpen() {
    try {
        if (PlayerStopHook::clearStopKind) PlayerStopHook::clearStopKind();
        DebriefingScreenController* f = frame();
        // Names the page that comes after this one, the same page onNextButtonPressed opens.
        if (f) f->debriefSubScreenNames = DebriefingSubScreenNames::Stage2;
        if (f)
            if (engine::Object* stages = f->stageParentGO.get()) stages->setActive(true);
        InitializePerformanceCirles();
        // The panels are hidden before the routine starts, because Stage1 reveals them in turn.
        for (auto& panel : stage1Objects)
            if (engine::Object* o = panel.get()) o->setActive(false);
        if (f) f->showNext(true);
        startRoutine(Stage1(), "DebriefingStage1.Stage1");
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

engine::Routine DebriefingStage1::Stage1() {
    const bool career = Game::gamemode == GameMode::career_mode;
    MainController::lastPlayedCareer = career;
    // Outside career mode the objectives panel stays hidden, so the summary and score panels move
    // to x = 0.
    if (!career)
        for (std::size_t i : {std::size_t{0}, std::size_t{2}})
            if (engine::Object* o = stage1Objects[i].get())
                if (auto* r = o->getComponent<engine::RectTransform>()) r->anchoredPosition.x = 0.0f;
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    Summary s;
    if (data) {
        const EngineClass* loco =
            catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr;
        s.locomotive = loco ? loco->nameValue : std::string();
        s.from = cityName(data->starting_station);
        s.to = cityName(data->ending_station);
        s.startHour = data->tripStartHour;
        s.endHour = data->tripEndHour;
        s.stopsMade = data->stationStopped;
        s.stops = data->number_of_stations;
    }
    // The frame's isover flag picks the wording between "failed to reach" and "arrived at".
    // Without a frame the trip reads as arrived.
    if (const DebriefingScreenController* f = frame()) s.failed = f->isover;
    const std::string sentence = summarySentence(s);
    if (engine::Text* t = journeyInfo.get()) t->text = sentence;
    engine::log::debug("debriefing: " + sentence);
    if (engine::Object* o = stage1Objects[0].get()) o->setActive(true);
    co_await engine::seconds(0.2f);
    if (career) {
        // The objective cards.
        if (engine::Object* o = stage1Objects[1].get()) o->setActive(true);
        // The cards run as their own routine, and this one polls agendaCardInstantiated each
        // frame. The scores therefore wait until the last card is placed.
        startRoutine(initiateAgendaCards(), "DebriefingStage1.initiateAgendaCards");
        while (!agendaCardInstantiated) co_await engine::nextFrame();
        co_await engine::seconds(0.2f);
    }
    // The scores.
    if (engine::Object* o = stage1Objects[2].get()) o->setActive(true);
    startRoutine(ScoreGathering(), "DebriefingStage1.ScoreGathering");
}

engine::Routine DebriefingStage1::initiateAgendaCards() {
    const GameData* data = Game::gameData.get();
    // No trip data or no objective list counts as zero objectives. The loop is then skipped, but
    // the flag at the end is still set, so Stage1 does not wait forever.
    const std::size_t n = data && data->activeAgendas ? data->activeAgendas->size() : 0;
    int reached = 0;
    auto showCount = [&](int count) {
        if (engine::Text* t = totalTargets.get()) t->text = std::to_string(count) + "/" + std::to_string(n);
    };
    showCount(0);
    if (engine::Object* area = objectiveContentArea.get()) area->setActive(true);
    for (std::size_t i = 0; i < n; ++i) {
        const Agenda* agenda = (*data->activeAgendas)[i].get();
        engine::Object* sample = objectiveSample.get();
        engine::Object* area = objectiveContentArea.get();
        if (agenda && sample && area) {
            engine::Object* card = world().instantiate(*sample, area);
            card->setActive(true);
            card->transform.localScale = glm::vec3(1.0f);
            // Cards are stacked 60 units apart by list index, so the third one sits at -120. A
            // null objective leaves its slot empty.
            if (auto* r = card->getComponent<engine::RectTransform>())
                r->anchoredPosition = {0.0f, -60.0f * static_cast<float>(i)};
            // An icon outside the list shows no picture.
            if (engine::Object* icon = card->child("icon")) {
                const bool known =
                    agenda->icon >= 0 && static_cast<std::size_t>(agenda->icon) < agendaIcon.size();
                icon->setActive(known);
                if (auto* image = icon->getComponent<engine::Image>(); image && known)
                    image->sprite = agendaIcon[static_cast<std::size_t>(agenda->icon)];
            }
            std::string description = agenda->phrase.value_or("");
            const AgendaType type = agenda->agendaName;
            // For these four types each '#' in the phrase becomes the target number. The search
            // restarts from the beginning each time and still ends, since a formatted number
            // contains no '#'.
            if (type == AgendaType::StationStop || type == AgendaType::Comfort ||
                type == AgendaType::Accuracy || type == AgendaType::Timeliness)
                for (std::size_t at = description.find('#'); at != std::string::npos;
                     at = description.find('#'))
                    description.replace(at, 1, plainNumber(agenda->numbericalTarget));
            if (engine::Text* t = childText(*card, "name")) t->text = agenda->title.value_or("");
            if (engine::Text* t = childText(*card, "description")) t->text = description;
            // Any status other than incomplete counts as reached, and the counter rises along with
            // the cards.
            const bool met = agenda->agendaStatus != AgendaStatus::incomplete;
            if (met) showCount(++reached);
            if (engine::Object* mark = card->child("status")) mark->setActive(met);
        }
        co_await engine::seconds(0.1f);
    }
    // The count kept in the trip data replaces the running tally as the final figure.
    showCount(data ? data->agendaCompletedCount : 0);
    agendaCardInstantiated = true;
}

engine::Routine DebriefingStage1::ScoreGathering() {
    DebriefingScreenController* f = frame();
    if (f) f->totalScore = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        ScoreClass* c = scores[i].get();
        if (c) {
            if (engine::Object* o = c->scoreParent.get()) o->setActive(true);
            c->scoreValue = tripScore(static_cast<int>(c->type));
            c->maxValue = 100;
            const float whole = static_cast<float>(truncated(c->scoreValue));
            if (f) f->totalScore += c->type == ScoreType::penalty ? -whole : whole;
            startRoutine(Spin(scores[i], 0), "DebriefingStage1.Spin");
        }
        // The pause also runs for a missing circle, so the later ones keep their timing.
        co_await engine::seconds(0.3f);
    }
    // This circle takes the accumulated sum, since tripScore has no part in working it out.
    // Earlier circles may still be counting at this point.
    if (ScoreClass* total = scores[4].get()) {
        if (engine::Object* o = total->scoreParent.get()) o->setActive(true);
        total->scoreValue = f ? f->totalScore : 0.0f;
        startRoutine(Spin(scores[4], 4), "DebriefingStage1.Spin");
    }
    engine::log::debug("debriefing: scores accuracy " + std::to_string(truncated(tripScore(0))) +
                       ", timeliness " + std::to_string(truncated(tripScore(1))) + ", penalty " +
                       std::to_string(truncated(tripScore(2))) + ", comfort " +
                       std::to_string(truncated(tripScore(3))) + ", total " +
                       std::to_string(truncated(f ? f->totalScore : 0.0f)));
}

// Counts up by at most 5 per frame: a score of 12 shows 5, 10, 12. Zero or a negative value skips
// the loop and goes straight to the final text. The reference is looked up again after each wait,
// because the circle may be gone by then.
engine::Routine DebriefingStage1::Spin(engine::Ref<ScoreClass> score, int type) {
    float shown = 0.0f;
    for (;;) {
        ScoreClass* c = score.get();
        if (!c) co_return;
        if (shown >= c->scoreValue) break;
        shown += std::min(5.0f, c->scoreValue - shown);
        if (engine::Text* t = c->scoreText.get()) t->text = std::to_string(truncated(shown));
        co_await engine::nextFrame();
    }
    ScoreClass* c = score.get();
    engine::Text* t = c ? c->scoreText.get() : nullptr;
    if (!t) co_return;
    t->text = std::to_string(truncated(c->scoreValue));
    // The closing text is read from the trip record again. For index 4 the frame's total then
    // replaces it, so a negative total also shows correctly.
    t->text = std::to_string(truncated(tripScore(static_cast<int>(c->type))));
    if (type == 4)
        if (const DebriefingScreenController* f = frame()) t->text = std::to_string(truncated(f->totalScore));
}

void DebriefingStage1::onNextButtonPressed() {
    DebriefingScreenController* f = frame();
    if (!f) return;
    // The slide runs as a routine of the frame, not of this page. Its argument equals the numeric
    // value of the page opened on the next line.
    f->startRoutine(f->NextPageButton(1), "DebriefingScreenController.NextPageButton");
    f->ShowSubScreen(DebriefingSubScreenNames::Stage2);
}
