// Track components made from prefab data: fields and enumerations by name, references inside the tree.
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "engine/assets/PrefabLoader.h"
#include "game/track/SpeedLimitController.h"

TEST(TrackPrefabs, ASwitchAndItsItemsFromPrefabData) {
    engine::World world;
    const char* text = R"({
      "name": "Switch",
      "components": [
        {"type": "Spline", "pointsFromChildren": true},
        {"type": "ConnectingTrack", "spline": "#Spline", "directionCompatible": ["forward", "backward"],
         "force_change": [true, false], "switchTracks": true}
      ],
      "children": [
        {"name": "CP0000", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "TrackItem", "trackItemType": "trackchange"}, {"type": "SplineController", "position": 4}]},
        {"name": "CP0001", "transform": {"position": [0, 0, 20]}},
        {"name": "CP0002", "transform": {"position": [5, 0, 40]},
         "components": [{"type": "TrackItem", "trackItemType": "trackchange"},
                        {"type": "SpeedLimitController", "speedlimit": [-10, 80]},
                        {"type": "PlatformController", "direction": "backward", "platformType": "goods",
                         "station_id": 3, "platform_id": 2, "platformPosition": "left"}]}
      ]
    })";
    engine::PrefabLoader loader(world);
    engine::Object* tmpl = loader.loadText(text, "Switch");
    // The checks run on a copy of the loaded template, so they cover both the reading of the data
    // and what instantiation does with it.
    engine::Object* o = engine::instantiate(*tmpl);
    auto* sw = o->getComponent<ConnectingTrack>();
    ASSERT_NE(sw, nullptr);
    // "#Spline" has to lead to the spline of this copy. A reference still pointing into the
    // template would be a different address.
    EXPECT_EQ(sw->spline.get(), o->getComponent<engine::Spline>());
    EXPECT_EQ(sw->directionCompatible[1], Direction::backward);
    EXPECT_TRUE(sw->force_change[0]);
    EXPECT_TRUE(sw->switchTracks);
    // Must run before the connected items are looked at. CP0001 has no TrackItem, so the second
    // connected item is CP0002, the far end, and not the second child.
    EXPECT_TRUE(sw->initialize());
    EXPECT_FALSE(sw->isSwappedDirection);
    EXPECT_EQ(sw->connectedTrackItems[1]->name(), "CP0002");
    // The straight pieces measure 20 and the root of 5² + 20², about 20.6, together 40.6. The
    // tolerance leaves room for the curve through the three points.
    EXPECT_NEAR(sw->spline->length(), 40.0f, 1.5f);
    EXPECT_FLOAT_EQ(o->child("CP0000")->getComponent<engine::SplineController>()->position(), 4.0f);

    engine::Object* end = o->child("CP0002");
    // Both numbers keep their order and sign, since the two places stand for different running
    // directions.
    EXPECT_EQ(end->getComponent<SpeedLimitController>()->speedlimit, (std::array<int, 2>{-10, 80}));
    auto* pc = end->getComponent<PlatformController>();
    EXPECT_EQ(pc->direction, Direction::backward);
    EXPECT_EQ(pc->platformType, PlatformType::goods);
    EXPECT_EQ(pc->platformPosition, PlatFormPosition::left);
    EXPECT_EQ(pc->station_id, 3);
}
