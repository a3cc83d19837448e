#pragma once
// Places its children in cells of one size, row by row or column by column from a chosen corner.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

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

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::pair<std::string_view, GridLayoutGroup::Corner> values[] = {
        {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
        {"UpperRight", GridLayoutGroup::Corner::UpperRight},
        {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
        {"LowerRight", GridLayoutGroup::Corner::LowerRight},
    };
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::pair<std::string_view, GridLayoutGroup::Axis> values[] = {
        {"Horizontal", GridLayoutGroup::Axis::Horizontal},
        {"Vertical", GridLayoutGroup::Axis::Vertical},
    };
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::pair<std::string_view, GridLayoutGroup::Constraint> values[] = {
        {"Flexible", GridLayoutGroup::Constraint::Flexible},
        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount},
    };
};

}  // namespace engine
