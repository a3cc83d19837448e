#pragma once
// The small sound holders of the scenes: `SoundController` (no behaviour), `AmbientSound` (a list of
// ambient sources the scene carries) and the menu's `UISoundManager`, which remembers its object
// and sources and the engine volume of the "engineV" preference.
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class SoundController : public engine::Component {
    ENGINE_COMPONENT(SoundController)
  public:
    template <class V>
    void fields(V&) {}
};

class AmbientSound : public engine::Component {
    ENGINE_COMPONENT(AmbientSound)
  public:
    std::vector<engine::Ref<engine::AudioSource>> AmbientSounds;

    template <class V>
    void fields(V& v) {
        v("AmbientSounds", AmbientSounds);
    }
};

class UISoundManager : public engine::Component {
    ENGINE_COMPONENT(UISoundManager)
  public:
    static inline engine::Ref<engine::Object> SoundObject;
    static inline std::vector<engine::Ref<engine::AudioSource>> AS =
        std::vector<engine::Ref<engine::AudioSource>>(6);
    static inline float engineVol = 0.0f;
    static inline float volumeFactor = 0.0f;
    int ev = 5;

    // engineVol: 0.3 for a non-zero `a`, else 0.05.
    static void volumeControl(int a) { engineVol = a != 0 ? 0.3f : 0.05f; }
    static void reset();

    void start() override;

    template <class V>
    void fields(V& v) {
        v("ev", ev);
    }
};
