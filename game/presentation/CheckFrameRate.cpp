/*
 * Turns counted frames into a graphics preference: update closes timing intervals and passes some
 * of them to calculateAverage, while the routine begun in start reads the resulting mean once.
 */
#include "game/presentation/CheckFrameRate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"

ENGINE_REGISTER_COMPONENT(CheckFrameRate)

void CheckFrameRate::start() {
    startRoutine(changeSetting(), "CheckFrameRate.changeSetting");
}

void CheckFrameRate::update() {
    // The call that finds the interval full only closes it: its own frame and time enter neither
    // count, so the quotient stays consistent.
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += engine::Time::deltaTime();
        ++m_frameCounter;
        return;
    }
    m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
    m_frameCounter = 0;
    m_timeCounter = 0.0f;
    if (engine::Random::range(0, 100) >= kSampleFrom) calculateAverage(m_lastFramerate);
}

void CheckFrameRate::calculateAverage(float val) {
    // The starting values weigh as one sample of 30, so a first sample of 60 gives (60 + 30 * 1) /
    // 2 = 45.
    m_Average = (val + m_Average * static_cast<float>(average_count)) / static_cast<float>(average_count + 1);
    ++average_count;
}

engine::Routine CheckFrameRate::changeSetting() {
    co_await engine::seconds(kSettleSeconds);
    const char* toast = nullptr;
    if (m_Average > 40.0f) {
        engine::Prefs::setInt("graphics", 2);
        toast = "Graphics set to High";
    } else if (m_Average < 20.0f) {
        toast = "Graphics set to Low";
    } else {
        engine::Prefs::setInt("graphics", 1);
        toast = "Graphics set to Medium";
    }
    if (GooglePlayService* services = MainController::googlePlayService.get()) services->MessageToast(toast);
    co_await engine::seconds(kRemoveSeconds);
    object().destroy();
}
