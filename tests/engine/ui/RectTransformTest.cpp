/*
 * Tests where UI rectangles end up on a given screen, with y growing upwards and a position naming
 * the bottom-left corner. An element's rectangle comes from its anchors within its parent's
 * rectangle, so results pass down from the canvas through the parents, scale included. An enabled
 * layout group on the parent takes over the placing of its active children. The horizontal and
 * grid groups are tested alone through arrange(), the vertical one as part of a hierarchy through
 * screenRect().
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace engine {
// gtest finds PrintTo by argument-dependent lookup, so it has to stand in Rect's own namespace; in
// the anonymous one below, a failed comparison could not use it.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace engine

namespace {

// The tables below fill this by position, and the five fields share a type, so a changed order
// would still compile and give wrong layouts. Anchors are fractions of the parent's rectangle, the
// pivot a fraction of the element's own.
struct Layout {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

RectTransform* place(RectTransform* rt, const Layout& l) {
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.anchoredPosition;
    rt->sizeDelta = l.sizeDelta;
    return rt;
}

struct RectTest : ::testing::Test {
    World world;
    // This initializer uses world, so world has to be declared before it.
    Object* canvas = world.createObject("Canvas");
    void SetUp() override {
        canvas->addComponent<Canvas>();
        // The root canvas covers the screen whatever its own rectangle says.
        canvas->addComponent<RectTransform>()->sizeDelta = {1, 1};
    }
    RectTransform* element(const char* name, Object* parent, const Layout& l) {
        return place(world.createObject(name, parent)->addComponent<RectTransform>(), l);
    }
};
}  // namespace

TEST_F(RectTest, AnchorsFollowTheScreenOnResize) {
    struct Case {
        const char* name;
        Layout layout;
        Rect at800x600, at1600x900;
    };
    // The size is the anchors' span of the parent plus sizeDelta, and the pivot lands
    // anchoredPosition away from its matching point between the anchors. Stretched with margins on
    // 800x600: 780 by 560 around the centre (400, 300), so the corner is (10, 20). In the
    // top-right case the pivot lies at (790, 590), and 50 by 30 to the left and down gives (740,
    // 560).
    std::vector<Case> cases = {
        {"fixed size at the centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {300, 250, 200, 100},
         {700, 400, 200, 100}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
         {10, 20, 780, 560},
         {10, 20, 1580, 860}},
        {"top-right corner, pivot at its own corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}},
         {740, 560, 50, 30},
         {1540, 860, 50, 30}},
        {"bottom bar stretched across",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}},
         {0, 5, 800, 80},
         {0, 5, 1600, 80}},
        {"left half, moved",
         {{0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {0, 0}},
         {10, 0, 400, 600},
         {10, 0, 800, 900}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = element(c.name, canvas, c.layout);
        EXPECT_EQ(rt->screenRect({0, 0, 800, 600}), c.at800x600) << c.name;
        EXPECT_EQ(rt->screenRect({0, 0, 1600, 900}), c.at1600x900) << c.name;
    }
}

TEST_F(RectTest, NestedElementsUseTheirParentsRectangleAndScale) {
    RectTransform* panel =
        element("panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    Object* plain = world.createObject("plain", &panel->object());  // no RectTransform: covers its parent
    // The icon hangs on the lower-right corner that plain passes on from the panel, (600, 200),
    // and so starts 40 to the left of it.
    RectTransform* icon = element("icon", plain, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 20}});
    EXPECT_EQ(panel->screenRect({0, 0, 800, 600}), (Rect{200, 200, 400, 200}));
    EXPECT_EQ(RectTransform::screenRectOf(*plain, {0, 0, 800, 600}), (Rect{200, 200, 400, 200}));
    EXPECT_EQ(icon->screenRect({0, 0, 800, 600}), (Rect{560, 200, 40, 20}));

    // Scaling the panel about its centre scales everything inside it.
    panel->transform().localScale = {0.5f, 2.0f, 1.0f};
    EXPECT_EQ(panel->screenRect({0, 0, 800, 600}), (Rect{300, 100, 200, 400}));
    EXPECT_EQ(icon->screenRect({0, 0, 800, 600}), (Rect{480, 100, 20, 40}));
}

TEST_F(RectTest, OffsetsMoveOneCornerAndStretchCoversTheParent) {
    RectTransform* rt = element("r", canvas, {{0, 0}, {1, 1}, {0.25f, 0.75f}, {3, 4}, {10, 20}});
    // Setting one corner must not move the other, though both depend on the same position, size
    // and off-centre pivot. In a 100 by 100 parent the final offsets leave 5 to 93 across and 6 to
    // 92 up, which is 88 by 86.
    rt->setOffsetMin({5, 6});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(5, 6));
    rt->setOffsetMax({-7, -8});
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-7, -8));
    EXPECT_EQ(rt->offsetMin(), glm::vec2(5, 6));
    EXPECT_EQ(rt->screenRect({0, 0, 100, 100}), (Rect{5, 6, 88, 86}));
    rt->stretch();
    EXPECT_EQ(rt->screenRect({0, 0, 640, 480}), (Rect{0, 0, 640, 480}));
}

TEST_F(RectTest, HorizontalLayoutPlacesChildrenInARow) {
    struct Case {
        const char* name;
        bool expandWidth, controlWidth, expandHeight, controlHeight;
        TextAnchor alignment;
        std::vector<Rect> expected;
    };
    // Group 300 x 100 with padding 10 left, 20 right, 5 top, 15 bottom: inner {10, 15, 270, 80}; spacing 10.
    std::vector<Case> cases = {
        {"own sizes, upper left",
         false,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 65, 50, 30}, {70, 55, 80, 40}}},
        {"own sizes, middle centre",
         false,
         false,
         false,
         false,
         TextAnchor::MiddleCenter,
         {{75, 40, 50, 30}, {135, 35, 80, 40}}},
        {"own sizes, lower right",
         false,
         false,
         false,
         false,
         TextAnchor::LowerRight,
         {{140, 15, 50, 30}, {200, 15, 80, 40}}},
        {"expanded slots, own sizes",
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 65, 50, 30}, {150, 55, 80, 40}}},
        {"expanded and controlled",
         true,
         true,
         true,
         true,
         TextAnchor::UpperLeft,
         {{10, 15, 130, 80}, {150, 15, 130, 80}}},
    };
    // The row takes 50 + 10 + 80 = 140 of the inner width 270. Centred it starts at 10 + (270 -
    // 140) / 2 = 75, at the right at 280 - 140 = 140. Expanded slots share the width less the gap,
    // (270 - 10) / 2 = 130, so the second starts at 150. Expanding alone moves the children;
    // control also makes them fill their slots.
    for (const Case& c : cases) {
        HorizontalLayoutGroup g;
        g.padding = {10, 20, 5, 15};
        g.spacing = 10;
        g.childForceExpandWidth = c.expandWidth;
        g.childControlWidth = c.controlWidth;
        g.childForceExpandHeight = c.expandHeight;
        g.childControlHeight = c.controlHeight;
        g.childAlignment = c.alignment;
        EXPECT_EQ(g.arrange({0, 0, 300, 100}, {{50, 30}, {80, 40}}), c.expected) << c.name;
    }
}

TEST_F(RectTest, VerticalLayoutStacksFromTheTopAndScreenRectFollowsIt) {
    auto* list = element("list", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 300}});
    auto* group = list->object().addComponent<VerticalLayoutGroup>();
    group->spacing = 5;
    // Expanding would share the spare height out among the rows, and they would no longer lie 5
    // apart.
    group->childForceExpandHeight = false;
    group->childControlWidth = true;  // width filled: expand and control both on
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(element("row", &list->object(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {999, 999}, {50, 40}}));
    rows[1]->object().setActive(false);  // inactive children take no place
    Rect screen{0, 0, 800, 600};
    // The list spans y 100 to 400, so the first row starts at 400 - 40 = 360 and the next at 360 -
    // 5 - 40 = 315. A place kept for the inactive row would push it down to 270.
    EXPECT_EQ(rows[0]->screenRect(screen), (Rect{100, 360, 200, 40}));
    EXPECT_EQ(rows[2]->screenRect(screen), (Rect{100, 315, 200, 40}));
    group->setEnabled(false);  // without the group the rows' own anchors count again
    // With the centre pivot this is 100 + 999 - 25 = 1074 and 100 + 999 - 20 = 1079: the group has
    // not written over the values stored in the row.
    EXPECT_EQ(rows[0]->screenRect(screen), (Rect{1074, 1079, 50, 40}));
}

TEST_F(RectTest, GridLayoutFillsCellsFromTheStartCorner) {
    using G = GridLayoutGroup;
    struct Case {
        const char* name;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        int count;
        glm::ivec2 grid;
        std::vector<glm::vec2> corners;  // bottom-left of each of the 3 cells
    };
    // Own 100 x 100, cells 30 x 20, spacing 5 x 10: three columns fit across, three rows down.
    std::vector<Case> cases = {
        {"rows from the upper left",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         {3, 1},
         {{0, 80}, {35, 80}, {70, 80}}},
        {"columns from the upper left",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         0,
         {1, 3},
         {{0, 80}, {0, 50}, {0, 20}}},
        {"rows from the lower right",
         G::Corner::LowerRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         {3, 1},
         {{70, 80}, {35, 80}, {0, 80}}},
        {"two fixed columns",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         2,
         {2, 2},
         {{0, 80}, {35, 80}, {0, 50}}},
        {"two fixed rows",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::FixedRowCount,
         2,
         {2, 2},
         {{0, 80}, {0, 50}, {35, 80}}},
    };
    // Three columns take 3 * 30 + 2 * 5 = 100, an exact fit. The top row lies at 100 - 20 = 80 and
    // further rows 30 lower each, at 50 and 20. Starting from the right reverses the order within
    // the row. With two fixed columns the third cell wraps to (0, 50); with two fixed rows it goes
    // to the next column, (35, 80).
    for (const Case& c : cases) {
        G g;
        g.cellSize = {30, 20};
        g.spacing = {5, 10};
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.constraint = c.constraint;
        // Count 0 belongs to the flexible cases and leaves the group's own default in place.
        if (c.count) g.constraintCount = c.count;
        // The children ask for 1 by 1, which shows that the cells take cellSize instead.
        std::vector<glm::vec2> sizes(3, glm::vec2(1));
        EXPECT_EQ(g.gridSize({0, 0, 100, 100}, 3), c.grid) << c.name;
        std::vector<Rect> cells = g.arrange({0, 0, 100, 100}, sizes);
        ASSERT_EQ(cells.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cells[i].position(), c.corners[i]) << c.name << " cell " << i;
            EXPECT_EQ(cells[i].size(), glm::vec2(30, 20));
        }
    }
    G g;
    g.cellSize = {30, 20};
    EXPECT_EQ(g.gridSize({0, 0, 100, 100}, 7), glm::ivec2(3, 3));  // wraps onto further rows
    EXPECT_TRUE(g.arrange({0, 0, 100, 100}, {}).empty());
}
