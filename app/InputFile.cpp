/*
 * Turns an input script file into events for the world's input; a failed read or parse comes back
 * as an error.
 */
#include "app/InputFile.h"

#include "engine/data/Files.h"
#include "engine/input/Input.h"

namespace app {

engine::Result<engine::InputScript> readInputScript(const std::string& file) {
    auto text = engine::Files::readText(file);
    if (!text) return engine::fail("cannot read the input script " + file + ": " + text.error());
    std::string error;
    auto script = engine::InputScript::parse(*text, &error);
    if (!script) return engine::fail("input script " + file + ": " + error);
    return std::move(*script);
}

engine::Status playInputFile(engine::World& world, const std::string& file) {
    auto script = readInputScript(file);
    if (!script) return script.status();
    // Reached only once the whole script has parsed, so a malformed one plays none of its events.
    engine::Input::of(world).play(*script);
    return {};
}

}  // namespace app
