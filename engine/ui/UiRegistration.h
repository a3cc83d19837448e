#pragma once
// Registers every UI toolkit component by type name, so prefab data can create them.
namespace engine {
void registerUiComponents();
}
