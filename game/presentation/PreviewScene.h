#pragma once
// The permit preview scene: one permit's model on a short piece of track in the open, the preview
// camera with its behaviours, the caption canvas and the showcase (`PreviewController`). A developer
// run reaches it from the permit shop with the key L (the shown permit); in the scene, L plays the
// showcase and Esc goes back to the menus. A permit whose content has no built-in model shows the
// starter locomotive's.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

class PreviewController;

class PreviewScene : public engine::Component {
    ENGINE_COMPONENT(PreviewScene)
  public:
    static constexpr int kSceneIndex = 4;
    static constexpr int kMenuScene = 1;
    // The permit of the starter locomotive, whose model is always built in.
    static constexpr int kDefaultPermit = 401;
    static constexpr const char* kDefaultModel = "Trains/StarterElectric";

    // The permit the next preview scene shows.
    static inline int requestedPermit = kDefaultPermit;

    // Lays the scene out in the world's active scene; returns its showcase.
    static PreviewController* build(engine::World& world, int permitId);
    // Remembers the permit and loads the preview scene.
    static void open(engine::World& world, int permitId);
    static void reset() { requestedPermit = kDefaultPermit; }

    // The look of a model: a copy of every renderer of `source`'s tree under a new object (no
    // behaviour comes along), inactive, so that it serves as the showcase's template.
    static engine::Object* copyLook(const engine::Object& source, const char* name);

    // Esc: back to the menus.
    void update() override;

    template <class V>
    void fields(V&) {}
};
