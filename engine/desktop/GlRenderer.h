#pragma once
// Draws a gathered RenderFrame with OpenGL 3.3 core: lit, fogged meshes over a gradient sky; the
// transparent ones last, back to front, blended over the rest without hiding what lies behind them.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {
class Texture;
}

namespace engine::desktop {

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; needs a current GL context. False (with the reason in the log) on failure.
    bool init();
    // Draws every view of the frame into the current framebuffer of this size in pixels.
    void draw(const RenderFrame& frame, int width, int height);
    // Frees GPU objects (the GL context must still be current).
    void shutdown();

    std::size_t cachedMeshCount() const { return meshes_.size(); }
    // Draw calls of the last frame (an instanced mesh is one).
    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        long long lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t revision = 0;
        std::weak_ptr<Texture> owner;  // a new texture at a freed one's address is not taken for it
        long long lastUsed = 0;
    };
    struct GpuInstances {
        unsigned vbo = 0;
        int count = 0;
        long long lastUsed = 0;
    };
    GpuMesh& meshFor(const RenderItem& item);
    GpuInstances& instancesFor(const RenderItem& item);
    void bindInstances(const GpuInstances* instances);
    unsigned textureFor(const std::shared_ptr<Texture>& texture);
    void drawSky(const RenderFrame& frame, const RenderView& view);
    void drawItem(const RenderItem& item);
    void evict();

    unsigned litProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuInstances> instances_;
    std::vector<std::size_t> order_;  // the current view's draw order
    int drawCalls_ = 0;
    long long frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine::desktop
