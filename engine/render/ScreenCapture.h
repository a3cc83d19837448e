#pragma once
// Screen capture: a request waits for the next frame that is drawn, then that frame's pixels in a
// screen rectangle are copied into a texture and handed to the request's callback. The front end
// fills requests right after drawing; without one (headless) a request is answered at the end of its
// frame with a transparent texture of the asked size.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class World;

class ScreenCapture {
  public:
    using Done = std::function<void(std::shared_ptr<Texture>)>;
    // Reads the drawn frame's pixels of a rectangle (pixels from the bottom-left) into `rgba`,
    // bottom row first.
    using Reader = std::function<void(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba)>;

    // The world's capture; the first call hooks the headless answer into the world's frame.
    static ScreenCapture& of(World& world);
    static ScreenCapture& current();

    void request(int x, int y, int width, int height, Done done);
    std::size_t pending() const { return requests_.size(); }

    // The front end: a drawing front end attaches itself, then fulfils after every frame it draws.
    void setFrontEndAttached(bool attached) { attached_ = attached; }
    bool frontEndAttached() const { return attached_; }
    void fulfil(const Reader& read);

  private:
    struct Request {
        int x, y, width, height;
        Done done;
    };
    std::vector<Request> requests_;
    bool attached_ = false;
    bool hooked_ = false;
};

}  // namespace engine
