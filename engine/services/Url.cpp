/*
 * Records opened links in a list trimmed from the front, beside a count that trimming does not
 * lower; clear() resets both.
 */
#include "engine/services/Url.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Url& Url::current() {
    return World::current().service<Url>();
}

void Url::openURL(std::string url) {
    log::debug("Url: open " + url);
    if (opened_.size() >= keptLinks) opened_.erase(opened_.begin());
    opened_.push_back(std::move(url));
    ++openCount_;
}

void Url::clear() {
    opened_.clear();
    openCount_ = 0;
}

}  // namespace engine
