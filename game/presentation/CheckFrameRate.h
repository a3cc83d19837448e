#pragma once
// The frame-rate probe of the first drive after installation, on the object "Checkframerate": it
// measures the frame rate over half-second intervals, folds a random share of the intervals into
// a running mean, and 20 s after it starts turns the mean into the graphics level (the preference
// "graphics": 2 high, 1 medium, unchanged for low), tells the player and removes itself 4 s later.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CheckFrameRate : public engine::Component {
    ENGINE_COMPONENT(CheckFrameRate)
  public:
    static constexpr float kSettleSeconds = 20.0f;
    static constexpr float kRemoveSeconds = 4.0f;
    static constexpr int kSampleFrom = 41;  // an interval is sampled when a draw in [0, 100) reaches it

    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;
    float m_refreshTime = 0.5f;
    float m_lastFramerate = 0.0f;
    float m_Average = 30.0f;
    int average_count = 1;

    // Starts the graphics-level routine.
    void start() override;
    void update() override;
    // Folds one sample into the running mean.
    void calculateAverage(float val);
    // Waits 20 s, sets the graphics level from the mean, waits 4 s and destroys the probe's object.
    engine::Routine changeSetting();

    template <class V>
    void fields(V& v) {
        v("m_frameCounter", m_frameCounter);
        v("m_timeCounter", m_timeCounter);
        v("m_refreshTime", m_refreshTime);
        v("m_lastFramerate", m_lastFramerate);
        v("m_Average", m_Average);
        v("average_count", average_count);
    }
};
