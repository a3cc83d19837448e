/*
 * Decides which canvases are drawn and in what order by walking parent chains: drawOrder gathers
 * canvases below the world's root objects and keeps those that are topmost and shown.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    if (!hasObject()) return false;
    for (const Object* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

bool Canvas::isShown(const Object& object) {
    if (!object.activeInHierarchy()) return false;
    for (const Object* o = &object; o; o = o->parent())
        for (Canvas* c : o->getComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::drawOrder(World& world) {
    std::vector<Canvas*> out;
    for (Object* root : world.rootObjects())
        for (Canvas* c : root->getComponentsInChildren<Canvas>())
            if (!c->isDestroyed() && c->isRootCanvas() && isShown(c->object())) out.push_back(c);
    // The sort must be stable: sort orders 1, 0, 1 in tree order put the second canvas first and
    // keep the other two in sequence.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine
