/*
 * Tests the stack of message dialogs that goes with a World: show() puts one on top, press()
 * closes the top one and then runs its callback, and hide() closes it without running anything. A
 * separate list, shown(), also keeps the dialogs that have been closed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Dialogs.h"

using namespace engine;

TEST(Dialogs, PressRunsTheCallbackAndClosesHideOnlyCloses) {
    World world;
    Dialogs& dialogs = Dialogs::of(world);
    EXPECT_EQ(&dialogs, &Dialogs::instance());
    EXPECT_FALSE(dialogs.press());
    EXPECT_FALSE(dialogs.hide());

    int pressed = 0;
    dialogs.show("No connection", "Check your network.", "OK", [&] { ++pressed; });
    ASSERT_TRUE(dialogs.isShowing());
    EXPECT_EQ(dialogs.currentDialog()->title, "No connection");
    EXPECT_EQ(dialogs.currentDialog()->message, "Check your network.");
    EXPECT_EQ(dialogs.currentDialog()->buttonText, "OK");
    EXPECT_TRUE(dialogs.press());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_EQ(dialogs.currentDialog(), nullptr);

    dialogs.show("Saved", "Your game was saved.", "Close", [&] { ++pressed; });
    EXPECT_TRUE(dialogs.hide());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(dialogs.isShowing());

    dialogs.show("No callback", "", "OK");
    EXPECT_TRUE(dialogs.press());

    // Closing took nothing out of this record. Ids count from 1, so the third dialog has id 3.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].title, "Saved");
    EXPECT_EQ(dialogs.shown()[2].id, 3u);
}

TEST(Dialogs, StackedDialogsCloseTopFirstAndCallbacksMayShowMore) {
    World world;
    Dialogs& dialogs = Dialogs::of(world);
    std::vector<std::string> order;
    // Callbacks run long after show() returns, so they refer to order and dialogs in the test
    // itself, which are still alive at each press. Pressing second uncovers first, third then goes
    // on top of it, and two more presses take third and first.
    dialogs.show("first", "", "OK", [&] { order.push_back("first"); });
    dialogs.show("second", "", "OK", [&] {
        order.push_back("second");
        EXPECT_EQ(dialogs.currentDialog()->title, "first");  // closed before its callback runs
        dialogs.show("third", "", "OK", [&] { order.push_back("third"); });
    });
    EXPECT_EQ(dialogs.currentDialog()->title, "second");
    dialogs.press();
    EXPECT_EQ(dialogs.currentDialog()->title, "third");
    dialogs.press();
    dialogs.press();
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third", "first"}));
}

TEST(Dialogs, AThrowingCallbackIsLoggedAndTheDialogStillCloses) {
    World world;
    // The capture has to exist before the press, since the exception is caught and logged inside
    // press(), which still returns true.
    LogCapture log;
    Dialogs& dialogs = Dialogs::of(world);
    dialogs.show("Oops", "", "OK", [] { throw std::runtime_error("bad state"); });
    EXPECT_TRUE(dialogs.press());
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad state"));
}
