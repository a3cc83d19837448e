/*
 * Computes the rectangles of a run of children along one axis, with the same arithmetic for rows
 * and columns until the final rectangle is built. The padding comes off first, then either an
 * equal slot or one starting offset is worked out, and a cursor walks the sizes in the order
 * given. The result has one rectangle per size, in that order.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

std::vector<Rect> HorizontalOrVerticalLayoutGroup::arrangeAlong(const Rect& own,
                                                                const std::vector<glm::vec2>& childSizes,
                                                                int axis) const {
    std::vector<Rect> out;
    if (childSizes.empty()) return out;
    const int cross = 1 - axis;
    const Rect in = inner(own);
    const glm::vec2 avail = in.size();
    const glm::vec2 align = anchorFraction(childAlignment);
    // Main-axis alignment measured from where the run starts (the left, or the top); cross from the
    // bottom (rows) or the left (columns).
    const float mainAlign = axis == 0 ? align.x : 1.0f - align.y;
    const float crossAlign = align[cross];
    const bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    const bool fillCross = axis == 0 ? (childControlHeight && childForceExpandHeight)
                                     : (childControlWidth && childForceExpandWidth);
    const float n = static_cast<float>(childSizes.size());

    float slot = 0.0f;
    float cursor = 0.0f;
    if (expandMain) {
        // Three children in 320 units with spacing 10 get (320 - 20) / 3 = 100 each. When the
        // spacing alone exceeds the room, the slot is 0 rather than negative.
        slot = std::max(0.0f, (avail[axis] - spacing * (n - 1.0f)) / n);
    } else {
        float total = spacing * (n - 1.0f);
        for (const glm::vec2& s : childSizes) total += s[axis];
        // Negative when the run does not fit: 400 units centred in 300 start at -50 and stick out
        // equally at both ends.
        cursor = (avail[axis] - total) * mainAlign;
    }
    for (const glm::vec2& s : childSizes) {
        float length = s[axis];
        float start = cursor;
        if (expandMain) {
            if (controlMain) length = slot;
            start = cursor + (slot - length) * mainAlign;
            cursor += slot + spacing;
        } else {
            cursor += length + spacing;
        }
        float breadth = fillCross ? avail[cross] : s[cross];
        float across = (avail[cross] - breadth) * crossAlign;
        // A column turns the distance from the top into a bottom edge: top 200, start 0 and length
        // 50 give y = 150.
        if (axis == 0)
            out.push_back({in.x + start, in.y + across, length, breadth});
        else
            out.push_back({in.x + across, in.yMax() - start - length, breadth, length});
    }
    return out;
}

}  // namespace engine
