#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
// Visits the enabled groups that act on an object, nearest first; the visitor returns false to stop.
template <class F>
void forEachGroup(const Object& object, F&& f) {
    for (const Object* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const Object& object) {
    float alpha = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const Object& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
