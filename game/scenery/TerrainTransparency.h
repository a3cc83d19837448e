#pragma once
// Lets a terrain be drawn transparent where its texture layer "Transparent" is painted: the
// layer's weights become an opacity texture (1 − weight per alpha-map cell) handed, with an alpha
// cut-off, to the terrain's material as "_OpacityMap" and "_AlphaCutoff". A terrain without such
// a layer gets an opacity of 1 everywhere, so it is drawn whole. The texture is built once, when
// the terrain, its data and its material first exist and none was given; afterwards only the
// cut-off and the texture are handed over again each frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {
class TerrainData;
}

class TerrainTransparency : public engine::Component {
    ENGINE_COMPONENT(TerrainTransparency)
  public:
    static constexpr const char* kLayerName = "Transparent";
    static constexpr const char* kOpacityProperty = "_OpacityMap";
    static constexpr const char* kCutoffProperty = "_AlphaCutoff";

    float alphaCutoff = 0.5f;
    bool autoUpdateTransparencyMap = true;
    std::shared_ptr<engine::Texture> opacityMap;
    bool disableBasemap = true;  // no effect while the game runs

    // How many times the opacity texture was (re)built.
    int builds = 0;

    void update() override;
    // Builds the opacity texture, or rebuilds it when it no longer matches the layer's weights.
    void UpdateTransparencyMap();
    void ApplyTransparencyMap();

    // The opacity of every alpha-map cell (row y, column x at y × R + x) of `data`.
    static std::vector<engine::Color> opacityGrid(const engine::TerrainData& data);

    template <class V>
    void fields(V& v) {
        v("alphaCutoff", alphaCutoff);
        v("autoUpdateTransparencyMap", autoUpdateTransparencyMap);
        v("disableBasemap", disableBasemap);
    }
};
