#pragma once
// The career's component types, registered by name for the career screen's prefab.
namespace CareerTypes {
void registerTypes();
}
