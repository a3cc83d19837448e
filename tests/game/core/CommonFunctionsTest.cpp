/*
 * Checks the remapping, shuffling and component-copying helpers against small fixed inputs. The
 * shuffles depend on the seed of an engine::World, so a world is built before each shuffle, and
 * equal seeds must give equal orders. Copying is tried on a small component whose fields method
 * hands its members to a visitor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/CommonFunctions.h"
#include "game/core/Randomize.h"

namespace {
// Holds a number, a string and an object reference, so the copy is tried on plain values and on
// something that must be shared, not duplicated.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
    int speed = 0;
    std::string name;
    engine::Ref<engine::Object> target;
    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("name", name);
        v("target", target);
    }
};
}  // namespace

TEST(CommonFunctionsTest, RemapIsLinearAndUnclamped) {
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    // 5 lies halfway in 0..10 and maps to 150. -5 lies half a range below and maps to 50. The last
    // case has a reversed source range, 2 down to 0, where 1 is again halfway and gives 5.
    for (const Case& c : {Case{5, 0, 10, 100, 200, 150}, Case{-5, 0, 10, 100, 200, 50},
                          Case{20, 0, 10, 0, 1, 2}, Case{1, 2, 0, 0, 10, 5}}) {
        EXPECT_FLOAT_EQ(CommonFunctions::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
    }
    EXPECT_FALSE(std::isfinite(CommonFunctions::Remap(3, 2, 2, 0, 1)));  // from1 == to1
}

TEST(CommonFunctionsTest, RandomizeDrainsTheInputIntoAPermutation) {
    engine::World world({.seed = 7});
    std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8};
    // Kept as a copy because Randomize empties its input.
    const std::vector<int> original = input;
    std::vector<int> result = CommonFunctions::Randomize(input);
    EXPECT_TRUE(input.empty());
    EXPECT_NE(result, original);  // this seed moves something
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, original);

    std::vector<std::string> none;
    EXPECT_TRUE(CommonFunctions::Randomize(none).empty());

    // A new world with the same seed starts the sequence over; a random draw made before the
    // shuffle could change the order.
    engine::World again({.seed = 7});
    std::vector<int> same = original;
    std::vector<int> repeat = CommonFunctions::Randomize(same);
    engine::World third({.seed = 7});
    std::vector<int> same2 = original;
    EXPECT_EQ(CommonFunctions::Randomize(same2), repeat);  // seeded: reproducible
}

TEST(CommonFunctionsTest, FisherYatesShufflesInPlace) {
    engine::World world({.seed = 3});
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
    std::vector<int>& same = Randomize::Fisher_Yates_CardDeck_Shuffle(deck);
    EXPECT_EQ(&same, &deck);
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    // Finding 0 to 51 once each after sorting proves that no card was lost or doubled.
    for (int i = 0; i < 52; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(std::is_sorted(deck.begin(), deck.end()));
    std::vector<int> empty;
    EXPECT_TRUE(Randomize::Fisher_Yates_CardDeck_Shuffle(empty).empty());
}

TEST(CommonFunctionsTest, CopyComponentCopiesEveryFieldAndSharesReferences) {
    engine::World world;
    engine::Object* shared = world.createObject("shared");
    engine::Object* from = world.createObject("from");
    auto* source = from->addComponent<Probe>();
    source->speed = 42;
    source->name = "loco";
    source->target = shared;
    engine::Object* to = world.createObject("to");

    Probe* copy = CommonFunctions::CopyComponent(*source, *to);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(&copy->object(), to);
    EXPECT_EQ(to->getComponent<Probe>(), copy);
    EXPECT_EQ(copy->speed, 42);
    EXPECT_EQ(copy->name, "loco");
    EXPECT_EQ(copy->target.get(), shared);
    // Changing the copy must leave the source at 42, so the two share only the referenced object.
    copy->speed = 1;
    EXPECT_EQ(source->speed, 42);
}
