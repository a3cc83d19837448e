/*
 * Queues capture requests per world and answers them in fulfil(), either with a front end's reader
 * or, when none is attached, with zeroed pixels from a frame hook.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ScreenCapture& ScreenCapture::of(World& world) {
    ScreenCapture& c = world.service<ScreenCapture>();
    // Guards against adding another hook on each call, which would pile up in the world.
    if (!c.hooked_) {
        c.hooked_ = true;
        world.addFrameHook([&c] {
            if (c.attached_ || c.requests_.empty()) return;
            c.fulfil([](int, int, int w, int h, std::vector<std::uint8_t>& rgba) {
                rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
            });
        });
    }
    return c;
}

ScreenCapture& ScreenCapture::current() {
    return of(World::current());
}

void ScreenCapture::request(int x, int y, int width, int height, Done done) {
    // A negative size becomes 0; such a request reads no pixels but still gets its callback.
    requests_.push_back({x, y, std::max(0, width), std::max(0, height), std::move(done)});
}

void ScreenCapture::fulfil(const Reader& read) {
    std::vector<Request> now;
    now.swap(requests_);  // a callback that asks again waits for the next frame
    for (Request& r : now) {
        auto texture = std::make_shared<Texture>("Screenshot", r.width, r.height);
        if (r.width > 0 && r.height > 0) {
            read(r.x, r.y, r.width, r.height, texture->pixels());
            texture->touch();
        }
        if (!r.done) continue;
        // One failing callback must not keep the remaining requests from being answered.
        try {
            r.done(texture);
        } catch (const std::exception& e) {
            log::error(std::string("screen capture: the callback failed: ") + e.what());
        }
    }
}

}  // namespace engine
