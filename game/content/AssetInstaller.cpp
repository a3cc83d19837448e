#include "game/content/AssetInstaller.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AssetInstaller)

int AssetInstaller::serverCount = 0;

void AssetInstaller::reset() {
    serverCount = 0;
}
