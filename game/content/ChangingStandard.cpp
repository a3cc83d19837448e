/*
 * Rebuilds the renderer list once on creation and replaces each known shader name by the one the
 * lookup returns.
 */
#include "game/content/ChangingStandard.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Shader.h"

ENGINE_REGISTER_COMPONENT(ChangingStandard)

void ChangingStandard::awake() {
    standard.clear();
    for (engine::Renderer* r : object().getComponentsInChildren<engine::Renderer>(true)) {
        standard.emplace_back(r);
        // The materials are edited in place through shared pointers, so other holders of the same
        // material see the change too; empty slots are skipped.
        for (const std::shared_ptr<engine::Material>& m : r->sharedMaterials()) {
            if (!m) continue;
            if (const std::string* shader = engine::Shader::Find(m->shader)) {
                m->shader = *shader;
            } else {
                engine::log::warning("no shader named '" + m->shader + "' for the material " + m->name +
                                     " of " + r->object().name);
            }
        }
    }
}
