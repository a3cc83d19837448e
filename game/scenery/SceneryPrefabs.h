#pragma once
// The station scenery that route descriptions name by path ("Scenery/StationBuilding", ...), made
// from primitives as built-in templates. Each is laid out round a station's point on its track:
// +z along the track, the platform on the +x side (from 1.65 to 6.65 across, its top 0.76 above
// the rails), the station's buildings behind it.
namespace engine {
class World;
}

class SceneryPrefabs {
  public:
    // The shared material of the platform lamps' heads.
    static constexpr const char* kLampMaterial = "Scenery Lamp";

    static constexpr const char* kPaths[] = {
        "Scenery/StationBuilding", "Scenery/PlatformCanopy", "Scenery/PlatformLamps",
        "Scenery/PlatformBenches", "Scenery/StationTrees",   "Scenery/DistantHouses",
    };
    // Registers the makers of every path above (again is harmless).
    static void registerAll();
    // Lights the station lamps of the world (at night) or puts them out.
    static void lightLamps(engine::World& world, bool on);
};
