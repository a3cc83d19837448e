#pragma once
// What "collect garbage" frees in a world: the shared materials of its library that nothing holds
// any more (no renderer, no template, no caller). A later load of such a material reads or makes
// it again. Callers run it after they have destroyed much content (the end of a scenery pass).
namespace engine {

class World;

class GarbageCollector {
  public:
    // Returns how many materials were freed.
    static int collect(World& world);
};

}  // namespace engine
