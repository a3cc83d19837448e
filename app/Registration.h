#pragma once
// Registers the engine's and the game's component types by name, so prefab data and content
// packages can make them.
namespace app {
void registerComponentTypes();
}
