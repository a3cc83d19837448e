#pragma once
// The debriefing's second page: the trip's experience, credits and gems reach the profile. When the
// page opens (after the third page's suggestions are judged against the profile as it stood) the
// whole result is worked out, applied and saved at once: the credits, the finishing gems, and the
// experience with its chain of level-ups (one gem each). The count-ups and the experience meter
// only show that result, so leaving early loses nothing; the "DriverLevel    " event goes out as
// the meter passes each level.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ScreenType.h"

class DebriefingStage2 : public ScreenType {
    ENGINE_COMPONENT(DebriefingStage2)
  public:
    static constexpr int kElements = 13;
    static constexpr int kMeterStep = 30;  // XP per frame

    std::vector<engine::Ref<engine::Object>> stage2Objects;  // revealed one by one, 0.1 s apart
    engine::Ref<engine::Text> finishgems;
    engine::Ref<engine::Text> levelUp;
    engine::Ref<engine::Text> totalgem;
    engine::Ref<engine::Text> totalXPGained;
    engine::Ref<engine::Text> progressValue;
    engine::Ref<engine::Text> currentDriverLevel;
    engine::Ref<engine::Text> nextDriverLevel;
    engine::Ref<engine::Image> progressBar;
    int currentXP = 0;
    int targetXP = 0;
    int futureTargetXP = 0;
    int baseValue = 200;
    int totalcredits = 0;  // the credits the header shows
    float total = 0.0f;
    float levelupBonus = 0.0f;
    float k = 0.0f;

    // One fill of the meter: at a driver level, from an XP to a target; a level-up at its end.
    struct MeterLeg {
        int level = 1;
        int from = 0;
        int to = 0;
        bool levelUp = false;
    };
    // What the trip brings the profile.
    struct Result {
        int credits = 0;
        int finishingGems = 0;
        int levelUps = 0;
        int level = 1;
        int xp = 0;
        std::vector<MeterLeg> meter;
        int gems() const { return finishingGems + levelUps; }
    };
    // The meter's range at a driver level: trunc(200 × L × 0.75).
    static int range(int level, int base = 200);
    static int finishingGems(int endResult, int objectivesMet, int stops);
    static Result compute(int level, int xp, float tripXp, float tripCredits, int endResult,
                          int objectivesMet, int stops);

    int getRange() const;
    void onOpen() override;
    void onNextButtonPressed() override;
    void CallXPMeter();
    engine::Routine Stage2();
    engine::Routine creditsIncrements(int n);
    engine::Routine FixRange();

    template <class V>
    void fields(V& v) {
        v("stage2Objects", stage2Objects);
        v("finishgems", finishgems);
        v("levelUp", levelUp);
        v("totalgem", totalgem);
        v("totalXPGained", totalXPGained);
        v("progressValue", progressValue);
        v("currentDriverLevel", currentDriverLevel);
        v("nextDriverLevel", nextDriverLevel);
        v("progressBar", progressBar);
        v("currentXP", currentXP);
        v("targetXP", targetXP);
        v("futureTargetXP", futureTargetXP);
        v("baseValue", baseValue);
        v("totalcredits", totalcredits);
        v("total", total);
        v("levelupBonus", levelupBonus);
        v("k", k);
    }

  private:
    void showMeter(int level, int xp);
    void refreshHeader();
    void setButtons();

    Result result_;
    int shownLevel_ = 1;
    int shownGems_ = 0;
    bool meterDone_ = false;
};
