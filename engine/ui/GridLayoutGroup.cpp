/*
 * Places children in equal cells: gridSize picks columns and rows from the constraint or the
 * available space, then arrange aligns that block in the inner rectangle and gives each child its
 * cell in order. Only the number of child sizes matters, not their values.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int fitting(float available, float cell, float gap) {
    if (cell + gap <= 0.0f) return 1;
    // n cells need n - 1 gaps, so one gap is added to the space: 320 with cells of 100 and gaps of
    // 10 gives 330.001 / 110, so 3. The 0.001 keeps rounding from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}
}  // namespace

glm::ivec2 GridLayoutGroup::gridSize(const Rect& own, int count) const {
    if (count <= 0) return {0, 0};
    Rect in = inner(own);
    int fixed = std::max(1, constraintCount);
    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        // Fewer children than the fixed count shrink the grid, so alignment works on the columns
        // in use: 2 children at a fixed 5 give 2 columns and 1 row.
        columns = std::min(fixed, count);
        rows = ceilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(fixed, count);
        columns = ceilDiv(count, fixed);
    } else if (startAxis == Axis::Horizontal) {
        columns = std::min(fitting(in.width, cellSize.x, spacing.x), count);
        rows = ceilDiv(count, columns);
    } else {
        rows = std::min(fitting(in.height, cellSize.y, spacing.y), count);
        columns = ceilDiv(count, rows);
    }
    return {columns, rows};
}

std::vector<Rect> GridLayoutGroup::arrange(const Rect& own, const std::vector<glm::vec2>& childSizes) const {
    std::vector<Rect> out;
    int count = static_cast<int>(childSizes.size());
    if (count == 0) return out;
    glm::ivec2 grid = gridSize(own, count);
    Rect in = inner(own);
    glm::vec2 used{static_cast<float>(grid.x) * cellSize.x + static_cast<float>(grid.x - 1) * spacing.x,
                   static_cast<float>(grid.y) * cellSize.y + static_cast<float>(grid.y - 1) * spacing.y};
    glm::vec2 align = anchorFraction(childAlignment);
    float left = in.x + (in.width - used.x) * align.x;
    // y grows upward: an align.y of 1 puts the block at the top edge, 0 at the bottom.
    float top = in.yMax() - (in.height - used.y) * (1.0f - align.y);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    bool byRows = startAxis == Axis::Horizontal;
    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % grid.x : i / grid.y;
        int row = byRows ? i / grid.x : i % grid.y;
        // Mirroring within the whole grid leaves the gap of a partly filled line on the side away
        // from the start corner.
        if (fromRight) column = grid.x - 1 - column;
        if (fromBottom) row = grid.y - 1 - row;
        float x = left + static_cast<float>(column) * (cellSize.x + spacing.x);
        float y = top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y;
        out.push_back({x, y, cellSize.x, cellSize.y});
    }
    return out;
}

}  // namespace engine
