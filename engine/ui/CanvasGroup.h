#pragma once
// Fades and locks a whole subtree of UI elements.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one have no effect on its subtree

    // The product of the alphas of the enabled groups on the object and its ancestors, up to and including
    // the first that ignores its parent groups.
    static float effectiveAlpha(const Object& object);
    // False when an enabled group on the object or its ancestors (same bound) is not interactable.
    static bool allowsInteraction(const Object& object);

    template <class V>
    void fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace engine
