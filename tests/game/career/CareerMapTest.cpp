// The career pages' own rules on small fixtures: the path drawing on a map of 13 dots, the distance
// texts and the pattern of passed stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/career/CareerConfirmationScreenController.h"
#include "game/career/CareerMapScreenController.h"
#include "game/core/GameData.h"

namespace {

// Builds a page of 13 dots, each with a name tag, a dot, a ring and a line, and lets tests draw a
// path and read back what was coloured or filled. Dot indices start at 0, so station three is dot
// 2.
struct MapDots : ::testing::Test {
    engine::World world;
    CareerMapScreenController* map = nullptr;

    MapDots() {
        engine::Object* page = world.createObject("Map");
        map = page->addComponent<CareerMapScreenController>();
        for (int k = 0; k < 13; ++k) {
            engine::Object* dot = world.createObject("Dot" + std::to_string(k), page);
            CareerMapDot d;
            d.NameTag = world.createObject("NameTag", dot);
            d.dot = world.createObject("Dot", dot)->addComponent<engine::Image>();
            d.ring = world.createObject("Ring", dot)->addComponent<engine::Image>();
            d.line.push_back(world.createObject("Line", dot)->addComponent<engine::Image>());
            // The path forks at dot 10: its first line is used on the way to dot 12 and this
            // second one on the way to dot 11.
            if (k == 10) d.line.push_back(world.createObject("Line1", dot)->addComponent<engine::Image>());
            map->mapPositions.push_back(d);
        }
        world.runFrames(1);
    }
    // The drawing is a routine spread over frames, so its end state is read after 200 of them. A
    // test may draw twice on the same map.
    void draw(int start, int end) {
        map->startRoutine(map->arrangeMapDots(start, end));
        world.runFrames(200);
    }
    // Lists the dots whose red channel is exactly 1, each followed by a space, which is why the
    // expected strings end in one.
    std::string red() const {
        std::string out;
        for (std::size_t k = 0; k < map->mapPositions.size(); ++k)
            if (map->mapPositions[k].dot->color.r == 1.0f) out += std::to_string(k) + " ";
        return out;
    }
    float fill(int dot, int line = 0) const { return map->mapPositions[dot].line[line]->fillAmount(); }
    bool ring(int dot) const { return map->mapPositions[dot].ring->object().activeSelf(); }
    bool tag(int dot) const { return map->mapPositions[dot].NameTag->activeSelf(); }
};

}  // namespace

// A line belongs to the lower of the two dots it joins, so a path from 2 to 0 fills the lines of
// dots 1 and 0 and leaves that of dot 2 empty. Name tags show at the two ends, not at the dot
// between. The fill origin is 0 here and 1 for a forward path.
TEST_F(MapDots, APathFromStationThreeToOneDrawsBackward) {
    draw(2, 0);
    EXPECT_EQ(red(), "0 1 2 ");
    EXPECT_EQ(fill(1), 1.0f);
    EXPECT_EQ(fill(0), 1.0f);
    EXPECT_EQ(fill(2), 0.0f);
    EXPECT_EQ(map->mapPositions[0].line[0]->fillOrigin, 0);
    EXPECT_TRUE(tag(2));
    EXPECT_TRUE(tag(0));
    EXPECT_FALSE(tag(1));
}

TEST_F(MapDots, APathFromStationNineToThirteenLeavesDotElevenBlack) {
    draw(8, 12);
    EXPECT_EQ(red(), "8 9 10 12 ");
    EXPECT_TRUE(ring(11));
    for (int k : {8, 9, 10}) EXPECT_EQ(fill(k), 1.0f) << "dot " << k;
    EXPECT_EQ(fill(11), 0.0f);
    EXPECT_EQ(fill(10, 1), 0.0f);
    EXPECT_EQ(map->mapPositions[8].line[0]->fillOrigin, 1);
    // To station 12 the path uses the second line of dot 10.
    draw(9, 11);
    // Dots 8 and 12 are no longer red and the first line of dot 10 is empty again, so a new path
    // also clears what the previous one drew.
    EXPECT_EQ(red(), "9 10 11 ");
    EXPECT_EQ(fill(10, 1), 1.0f);
    EXPECT_EQ(fill(10, 0), 0.0f);
}

TEST(CareerMap, DistanceTexts) {
    // Metres become kilometres with at most two decimals. Trailing zeros and a zero before the
    // point are dropped: 987.4 is 0.9874, rounded to 0.99 and written as .99.
    const std::pair<float, const char*> cases[] = {{987.4f, ".99 kms"},
                                                   {12000.0f, "12 kms"},
                                                   {3500.0f, "3.5 kms"},
                                                   {1234.0f, "1.23 kms"},
                                                   {970.0f, ".97 kms"}};
    for (auto [metres, text] : cases)
        EXPECT_EQ(CareerMapScreenController::distanceText(metres), text) << metres;
}

namespace {
// The passed stops of a trip of `count` stations (`changes`: stops where the route changes).
std::vector<int> skipped(int count, float b, bool goods, std::vector<int> changes = {}) {
    GameData data;
    data.StationList.resize(static_cast<std::size_t>(count));
    for (int k : changes) data.StationList[static_cast<std::size_t>(k)].stopState = StopState::change;
    CareerConfirmationScreenController::markSkips(data, b, goods);
    std::vector<int> out;
    for (int k = 0; k < count; ++k)
        if (data.StationList[static_cast<std::size_t>(k)].stopState == StopState::skip) out.push_back(k);
    return out;
}
}  // namespace

TEST(CareerStops, AGoodsTrainPassesEveryMiddleStopButARouteChange) {
    // The middle stops are 1 to 4 and stop 2 keeps its route change. Three stops are passed
    // although a budget of 3 would allow two on a train without goods, so the budget does not
    // limit goods trains. A trip of two stations has no middle stop.
    EXPECT_EQ(skipped(6, 3.0f, true, {2}), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(skipped(2, 3.0f, true).empty());
}

TEST(CareerStops, AtMostTheRoundedBudgetLessOneStopsArePassed) {
    engine::World world;
    struct Case {
        const char* name;
        int stations;
        float b;
        std::size_t most;
    };
    const Case cases[] = {
        {"b 0", 9, 0.0f, 0},
        {"b 1", 9, 1.0f, 0},
        {"b 2", 9, 2.0f, 1},
        {"percentage 50 of 5 stations: 2.5 rounds to 2", 5, 2.5f, 1},
        {"percentage 50 of 7 stations: 3.5 rounds to 4", 7, 3.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t most = 0;
        // The choice of stops is random, so the largest count over 200 fixed seeds is compared for
        // equality: the bound must be both kept and reached. A budget of 3.5 rounds to 4 and
        // allows 3. The first and last stations are checked on every run.
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            engine::Random::seed(seed);
            const auto passed = skipped(c.stations, c.b, false);
            most = std::max(most, passed.size());
            for (int k : passed) {
                EXPECT_GT(k, 0);
                EXPECT_LT(k, c.stations - 1);
            }
        }
        EXPECT_EQ(most, c.most);
    }
}
