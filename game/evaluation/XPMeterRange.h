#pragma once
// A stand-alone experience meter for trying the meter out (developer builds: key M fills it with a
// random trip's XP from the stored "prevxp"). It changes nothing but its own texts and "prevxp".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class XPMeterRange : public engine::Component {
    ENGINE_COMPONENT(XPMeterRange)
  public:
    int currentXP = 0;
    int targetXP = 0;
    int futureTargetXP = 0;
    int driverLevel = 1;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> driverLevelText;

    int getRange() const { return getRange(driverLevel); }
    static int getRange(int level) { return static_cast<int>(static_cast<float>(level) * 200.0f * 0.75f); }
    void start() override;
    void update() override;
    engine::Routine FixRange(int earnedXP, int previousXP);

    template <class V>
    void fields(V& v) {
        v("currentXP", currentXP);
        v("targetXP", targetXP);
        v("futureTargetXP", futureTargetXP);
        v("driverLevel", driverLevel);
        v("text", text);
        v("driverLevelText", driverLevelText);
    }

  private:
    void caption(int xp);
};
