/*
 * Polls one audio source from a single routine, so each pause counts from the moment silence is
 * noticed, up to one look interval after the sound really ended.
 */
#include "game/presentation/AmbientStationSound.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

void AmbientStationSound::start() {
    c = startRoutine(announce(), "AmbientStationSound.announce");
}

engine::Routine AmbientStationSound::announce() {
    co_await engine::seconds(pause);
    while (true) {
        engine::AudioSource* source = anouncement.empty() ? nullptr : anouncement.front().get();
        if (!source) {
            engine::log::error(object().name + ": AmbientStationSound has no announcement to play");
            co_return;
        }
        source->play();
        while (source->isPlaying()) {
            co_await engine::seconds(lookInterval);
            // Read again after the wait, as the source may have gone meanwhile; a null leaves this
            // loop, and the check above ends the routine after one more pause.
            source = anouncement.front().get();
            if (!source) break;
        }
        co_await engine::seconds(pause);
    }
}
