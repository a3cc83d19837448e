// The drive's bottom-left panels on the 1280x720 screen: the door panel shown at the start platform,
// the camera panel's category button, caption, arrows and angle buttons, the cab buttons' column
// and the driving controls at the right each keep a place of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/DoorScript.h"
#include "game/presentation/CameraController.h"
#include "game/trains/CabController.h"
#include "tests/app/ScreenRects.h"
#include "tests/support/ProgramDrive.h"

using apptest::describe;
using apptest::overlap;

TEST(DrivePanelsLayout, TheDoorPanelCoversNeitherTheCameraPanelNorTheCabButtons) {
    testsupport::ProgramDrive drive(false);
    DoorControl* doors = nullptr;
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            DoorScript* d = DoorScript::current();
            doors = d ? d->doorControl.get() : nullptr;
            return doors && doors->container && doors->container->activeInHierarchy();
        },
        60 * 60))
        << "the doors are offered at the start platform";
    CameraController* cameras = CameraController::current();
    CabController* cab = CabController::current();
    ASSERT_TRUE(cameras && cab);
    const engine::Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
    auto rect = [&](const engine::Object& o) { return engine::RectTransform::screenRectOf(o, screen); };

    // Every part of the camera panel the player may see, the exterior arrows and the buttons of the
    // longest category included, whether or not the stop shows them now.
    std::vector<std::pair<std::string, engine::Rect>> parts{
        {"category button", rect(cameras->category_btn->object())},
        {"angle caption", rect(cameras->angleText->object())},
        {"left arrow", rect(cameras->camPrev_btn->object())},
        {"right arrow", rect(cameras->camNext_btn->object())}};
    std::size_t longest = 0;
    for (CameraCategory c : {CameraCategory::Driver, CameraCategory::Passenger, CameraCategory::Exterior,
                             CameraCategory::Environment})
        longest = std::max(longest, cameras->anglesOf(c).size());
    ASSERT_GE(longest, 3u);
    for (std::size_t i = 0; i < longest; ++i)
        parts.emplace_back("angle button " + std::to_string(i + 1),
                           rect(cameras->angleobjectPooling[i]->object()));
    for (const auto& item : cab->cabObjects)
        if (item && item->cabButton) parts.emplace_back("cab button", rect(item->cabButton->object()));

    const engine::Rect panel = rect(*doors->container);
    for (const auto& [name, r] : parts)
        EXPECT_FALSE(overlap(panel, r))
            << "door panel " << describe(panel) << " covers " << name << " " << describe(r);
    // The view's caption reads clear of the exterior arrows beside it.
    for (std::size_t arrow : {2u, 3u})
        EXPECT_FALSE(overlap(parts[1].second, parts[arrow].second))
            << "angle caption " << describe(parts[1].second) << " / " << parts[arrow].first << " "
            << describe(parts[arrow].second);
    // The angle buttons stay clear of the cab buttons too.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].first.rfind("angle button", 0) != 0) continue;
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            if (parts[j].first == "cab button") {
                EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                    << parts[i].first << " " << describe(parts[i].second) << " / cab button "
                    << describe(parts[j].second);
            }
    }
}
