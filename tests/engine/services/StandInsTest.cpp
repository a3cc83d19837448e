/*
 * Tests the link, device, analytics, toast and notification services, which keep what they are
 * asked to do so that a test can read it back. The tests build a World first and usually reach the
 * service through current(), which answers for the world made last. State lives and dies with its
 * world, so nothing carries over between tests. Toasts and notifications change as frames run, so
 * those tests step the world at 60 frames a second and look just before and just after a moment is
 * due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/services/Notifications.h"
#include "engine/services/Toast.h"
#include "engine/services/Url.h"

namespace {

using engine::World;

TEST(UrlTest, RecordsOpenedLinksAndKeepsTheLatest) {
    World world;
    auto& url = engine::Url::current();
    EXPECT_EQ(url.lastOpened(), "");
    url.openURL("mailto:help@example.org?subject=a%20b");
    url.openURL("market://details?id=velmora");
    EXPECT_EQ(url.lastOpened(), "market://details?id=velmora");
    EXPECT_EQ(url.opened(), (std::vector<std::string>{"mailto:help@example.org?subject=a%20b",
                                                      "market://details?id=velmora"}));
    // With the two links above this makes 152 calls. The list holds the newest keptLinks entries:
    // link50 in front and link149 at the back leave 100, while openCount() still includes the
    // dropped ones.
    for (int i = 0; i < 150; ++i) url.openURL("link" + std::to_string(i));
    EXPECT_EQ(url.opened().size(), engine::Url::keptLinks);
    EXPECT_EQ(url.opened().front(), "link50");
    EXPECT_EQ(url.openCount(), 152u);
}

TEST(DeviceTest, DefaultsAreSensibleAndSettable) {
    World world;
    auto& device = engine::Device::current();
    const auto& f = device.facts();
    EXPECT_FALSE(f.appVersion.empty());
    EXPECT_FALSE(f.model.empty());
    EXPECT_FALSE(f.operatingSystem.empty());
    EXPECT_FALSE(f.graphicsDeviceName.empty());
    EXPECT_FALSE(f.processorType.empty());
    EXPECT_GT(f.graphicsMemoryMB, 0);
    EXPECT_GT(f.systemMemoryMB, 0);
    EXPECT_GT(f.screenWidth, 0);
    EXPECT_GT(f.screenHeight, 0);
    EXPECT_GT(f.refreshRate, 0);
    EXPECT_TRUE(device.hasInternet());

    // facts() hands out a reference to the stored record, so these writes are seen by the later
    // lookups through current().
    device.facts().model = "Test Phone";
    device.facts().graphicsMemoryMB = 512;
    device.setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(engine::Device::current().facts().model, "Test Phone");
    EXPECT_EQ(engine::Device::current().facts().graphicsMemoryMB, 512);
    EXPECT_FALSE(engine::Device::current().hasInternet());
}

TEST(AnalyticsTest, RecordsNamedEventsWithParametersInOrder) {
    World world;
    auto& analytics = engine::Analytics::current();
    analytics.customEvent("menu", {{"Main", ""}});
    // Moves the frame number from 0 to 1, to show that an event keeps the frame it was recorded
    // in.
    world.runFrame();
    analytics.customEvent("Gems    ", {{"Express permit", ""}});
    analytics.customEvent("CAREER_MODE", {{"Trip Completed", ""}, {"level", "4"}});
    // ASSERT ends the test on a wrong count, since the indexing and the last() dereference below
    // need the events to exist.
    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[0].name, "menu");
    EXPECT_EQ(analytics.events()[0].frame, 0);
    EXPECT_EQ(analytics.events()[1].frame, 1);
    EXPECT_EQ(analytics.last()->parameters,
              (engine::AnalyticsParameters{{"Trip Completed", ""}, {"level", "4"}}));
    EXPECT_EQ(analytics.count("Gems    "), 1u);
    EXPECT_EQ(analytics.count("Gems"), 0u);  // names match exactly, blanks included
    analytics.clear();
    EXPECT_EQ(analytics.last(), nullptr);
}

TEST(StandInsTest, ANewWorldStartsAfresh) {
    {
        // The inner scope ends this world before the next begins. Were both alive, the test would
        // show that two worlds differ, not that a finished one leaves nothing behind.
        World world;
        engine::Url::current().openURL("x");
        engine::Analytics::current().customEvent("e");
        engine::Device::current().facts().model = "changed";
        engine::Toast::current().show("hello");
    }
    World world;
    EXPECT_EQ(engine::Url::current().openCount(), 0u);
    EXPECT_EQ(engine::Analytics::current().totalCount(), 0u);
    EXPECT_EQ(engine::Device::current().facts().model, engine::DeviceFacts{}.model);
    EXPECT_FALSE(engine::Toast::current().isShowing());
}

TEST(StandInsTest, ServiceOfAnotherWorldIsRefused) {
    World first;
    // The reference stays valid, since first is still alive at the call; show() throws because
    // first is no longer the current world.
    auto& toast = first.service<engine::Toast>();
    World second;  // now the current world
    EXPECT_THROW(toast.show("where?"), std::logic_error);
}

TEST(ToastTest, ShowsForItsDurationAndTheLatestReplacesEarlierOnes) {
    World world;  // 60 frames a second
    auto& toast = engine::Toast::current();
    EXPECT_FALSE(toast.isShowing());
    toast.show("No Internet Connection");
    EXPECT_EQ(toast.text(), "No Internet Connection");
    // These 60 frames use up 1 s of the first toast, which would end 60 frames later. The new one
    // still stands 100 frames after its start (1.67 s) and has ended after 121 (2.02 s). The one
    // frame over keeps rounding in the summed frame times from deciding the result.
    world.runFrames(60);
    toast.show("Saved");  // replaces the first, with a fresh 2 s
    world.runFrames(100);
    EXPECT_EQ(toast.text(), "Saved");
    world.runFrames(21);
    EXPECT_FALSE(toast.isShowing());
    EXPECT_EQ(toast.text(), "");
    EXPECT_EQ(toast.history(), (std::deque<std::string>{"No Internet Connection", "Saved"}));

    toast.show("gone at once", engine::Toast::longSeconds);
    toast.hide();
    EXPECT_FALSE(toast.isShowing());
}

TEST(ToastTest, RealTimeCountsNotGameTime) {
    World world;
    world.time().timeScale = 0.0f;
    engine::Toast::current().show("paused");
    // 121 frames are just over 2 s of real time, but no game time passes at scale 0, so a timer
    // fed by game time would leave the toast up.
    world.runFrames(121);
    EXPECT_FALSE(engine::Toast::current().isShowing());
}

TEST(NotificationsTest, ShowWhenDueUnlessCancelled) {
    World world;
    auto& notifications = engine::Notifications::current();
    std::vector<std::string> shown;
    notifications.shown.subscribe([&](const engine::LocalNotification& n) { shown.push_back(n.text); });
    int day = notifications.schedule("Velmora", "Unlock Your Permit ", 1.0);
    int half = notifications.schedule("Velmora", "half a second", 0.5);
    int never = notifications.schedule("Velmora", "cancelled", 0.2);
    EXPECT_NE(day, half);
    // The first cancel removes the entry and says so; the second finds nothing under that id.
    EXPECT_TRUE(notifications.cancel(never));
    EXPECT_FALSE(notifications.cancel(never));
    EXPECT_EQ(notifications.scheduled().size(), 2u);

    // The checks fall after 29, 31 and 61 frames: 0.48 s, 0.52 s and 1.02 s, close around the due
    // times of 0.5 s and 1 s. Delivery follows the due time, not the order of scheduling.
    world.runFrames(29);
    EXPECT_TRUE(shown.empty());
    world.runFrames(2);
    EXPECT_EQ(shown, std::vector<std::string>{"half a second"});
    world.runFrames(30);
    EXPECT_EQ(shown, (std::vector<std::string>{"half a second", "Unlock Your Permit "}));
    EXPECT_TRUE(notifications.scheduled().empty());
    EXPECT_EQ(notifications.delivered().size(), 2u);

    notifications.schedule("Velmora", "in three days", 259200.0);
    notifications.schedule("Velmora", "gone", 10.0);
    notifications.cancelAll();
    notifications.schedule("Velmora", "in a day", 86400.0);
    // The two cancelled notifications must stay away although this makes the remaining one due at
    // once: the count goes from 2 to 3, not 5.
    notifications.deliverAllNow();
    EXPECT_EQ(shown.size(), 2u);  // not before the frame ends
    world.runFrame();
    EXPECT_EQ(shown.back(), "in a day");
    EXPECT_EQ(shown.size(), 3u);
}

}  // namespace
