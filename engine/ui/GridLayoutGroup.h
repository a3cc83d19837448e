#pragma once
// Places its children in cells of one size, row by row or column by column from a chosen corner.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
  public:
    ENGINE_NESTED_ENUM(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
    ENGINE_NESTED_ENUM(Axis, Horizontal, Vertical);
    ENGINE_NESTED_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount);

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  // Horizontal fills a row before the next one
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Every child gets a cell (the child sizes only give the count). Flexible: as many cells per row (or
    // column, along the start axis) as fit, at least one.
    std::vector<Rect> arrange(const Rect& own, const std::vector<glm::vec2>& childSizes) const override;
    // Columns and rows the grid uses for `count` children inside `own`.
    glm::ivec2 gridSize(const Rect& own, int count) const;

    template <class V>
    void fields(V& v) {
        layoutFields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }
};

}  // namespace engine
