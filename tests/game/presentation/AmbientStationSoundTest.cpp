// Station announcements: when each announcement starts, that only the first source plays, that the
// announcements end with the scenery, and the sample content.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/presentation/AmbientStationSound.h"
#include "game/trains/PeopleManager.h"

namespace {

using engine::AudioSource;
using engine::Object;

// The source does not play on awake, so a start seen later comes from the component under test.
AudioSource* announcementSource(Object* station, float seconds) {
    auto* s = station->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = engine::AudioClip::tone("announcement", 440.0f, seconds, 0.2f, engine::Waveform::sine, 8000);
    return s;
}

// Runs `seconds` of frames and returns the times at which `source` started playing.
std::vector<double> startsDuring(engine::World& world, AudioSource* source, double seconds) {
    std::vector<double> starts;
    // Starting from the source's present state keeps a clip that is already playing from being
    // counted as a new start.
    bool was = source->isPlaying();
    // Adding 0.5 rounds to the nearest frame: 6 seconds give 360.5, which is cut to 360.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        world.runFrame();
        const bool now = source->isPlaying();
        // Only a change from silent to playing counts, and it is noticed after the frame, so a
        // time is exact to about one frame. A clip that ended and began again within one frame
        // would be missed, but the pause of at least five seconds rules that out.
        if (now && !was) starts.push_back(world.time().time);
        was = now;
    }
    return starts;
}

TEST(AmbientStationSound, AnnouncesFiveSecondsAfterStartAndFiveToSixAfterEachEnd) {
    for (float length : {12.0f, 0.5f, 3.2f}) {
        SCOPED_TRACE(testing::Message() << "a " << length << " s announcement");
        engine::World world;
        Object* station = engine::createObject("Station");
        AudioSource* first = announcementSource(station, length);
        AudioSource* other = announcementSource(station, 1.0f);
        auto* sound = station->addComponent<AmbientStationSound>();
        sound->anouncement = {engine::Ref<AudioSource>(first), engine::Ref<AudioSource>(other)};

        // Leaves room for more than the three starts required below, even with the longest pauses.
        // For the 0.5 s clip it runs 5 + 3 × 6.5 + 0.5 = 25 s, while the third start is due by 5 +
        // 2 × 6.5 = 18 s.
        const std::vector<double> starts = startsDuring(world, first, 5.0 + 3.0 * (length + 6.0) + 0.5);
        ASSERT_GE(starts.size(), 3u);
        EXPECT_NEAR(starts[0], 5.0, 2.0 / 60.0);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            // The gap is measured from start to start and so contains the clip itself. A 12 s clip
            // must give 17 to 18 s, with two frames of slack at the upper end.
            const double gap = starts[i] - starts[i - 1];
            EXPECT_GE(gap, length + 5.0 - 1e-6) << "start " << i;
            EXPECT_LE(gap, length + 6.0 + 2.0 / 60.0) << "start " << i;
        }
        EXPECT_FALSE(other->isPlaying());
        EXPECT_EQ(other->time(), 0.0f) << "only the first source is played";
    }
}

TEST(AmbientStationSound, AnnouncementsEndWithTheScenery) {
    engine::World world;
    Object* station = engine::createObject("Station");
    AudioSource* source = announcementSource(station, 2.0f);
    auto* sound = station->addComponent<AmbientStationSound>();
    sound->anouncement[0].reset(source);
    // Six seconds cover the first start at about 5 s, and the 2 s clip is still playing when the
    // component is destroyed. The last check therefore asks for no new start and does not ask for
    // the clip to be cut off.
    ASSERT_EQ(startsDuring(world, source, 6.0).size(), 1u);
    // The handle is copied now because sound is destroyed below, and its member c must not be read
    // after that.
    const engine::RoutineHandle routine = sound->c;
    EXPECT_TRUE(world.isRunning(routine));
    // Only the component goes. The station and its source remain, so the source could still be
    // started, and 20 s is longer than any allowed gap for this clip.
    sound->destroy();
    world.runFrame();
    EXPECT_FALSE(world.isRunning(routine));
    EXPECT_TRUE(startsDuring(world, source, 20.0).empty());
}

TEST(AmbientStationSound, WithoutASourceItSaysSoAndStops) {
    engine::World world;
    engine::LogCapture log;
    auto* sound = engine::createObject("Quiet station")->addComponent<AmbientStationSound>();
    // A new component already has one empty slot, which is why the test above can fill
    // anouncement[0] without adding an entry. Here the slot stays empty.
    ASSERT_EQ(sound->anouncement.size(), 1u);
    // Six seconds go past the first announcement at five, so by then the error must be logged and
    // the routine ended.
    world.runFrames(6 * 60);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "Quiet station: AmbientStationSound has no announcement"));
    EXPECT_FALSE(world.isRunning(sound->c));
}

TEST(AmbientStationSound, TheSampleAnnouncementPlaysItsChime) {
    engine::registerAudioComponents();
    PeopleManager::registerTypes();
    engine::World world;
    Object* prefab = engine::Resources::load("Sounds/Announcements/StationAnnouncement");
    ASSERT_NE(prefab, nullptr);
    Object* station = engine::instantiate(*prefab);
    station->setActive(true);
    auto* sound = station->getComponent<AmbientStationSound>();
    ASSERT_NE(sound, nullptr);
    AudioSource* source = sound->anouncement.at(0).get();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_GT(source->clip->length(), 1.0f);
    EXPECT_LT(source->clip->length(), 6.0f);
    const double length = source->clip->length();
    // Long enough for two starts and too short for a third. With a 2 s clip it runs 13.5 s: the
    // second start is due by 13 s and a third cannot come before 19 s.
    const std::vector<double> starts = startsDuring(world, source, 5.0 + length + 6.5);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 5.0, 2.0 / 60.0);
    EXPECT_GE(starts[1] - starts[0], length + 5.0);
    EXPECT_LE(starts[1] - starts[0], length + 6.0 + 2.0 / 60.0);
}

}  // namespace
