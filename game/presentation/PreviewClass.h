#pragma once
// What a permit's showcase shows: the model to copy, its points of interest, the placement the copy
// takes and the permit the caption names. The scene's showcase sets `previewObject`, `positionIndex`
// and `perm`; the model template carries a second one whose `cameraTargets` lie on the model itself
// (element 0 the first zoom target, element 1 the second and the centre of the closing orbit), so
// that every copy brings its own targets.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/Permit.h"

class PreviewClass : public engine::Component {
    ENGINE_COMPONENT(PreviewClass)
  public:
    engine::Ref<engine::Object> previewObject;
    std::vector<engine::Ref<engine::Object>> cameraTargets;
    int positionIndex = 0;
    engine::Ref<Permit> perm;

    template <class V>
    void fields(V& v) {
        v("previewObject", previewObject);
        v("cameraTargets", cameraTargets);
        v("positionIndex", positionIndex);
        v("perm", perm);
    }
};
