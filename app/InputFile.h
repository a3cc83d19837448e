#pragma once
// `velmora --input FILE`: an input script (the text form of engine::InputScript) played into the
// world's input, in a window as headless. Its frame numbers are the world's frame numbers, so a
// headless run at the fixed frame time replays it exactly.
#include <string>

#include "engine/core/World.h"
#include "engine/data/Result.h"
#include "engine/input/InputScript.h"

namespace app {

// Reads and parses the script; the error names the file and, for a malformed line, the line.
engine::Result<engine::InputScript> readInputScript(const std::string& file);

// Reads the script and plays it into the world's input; the error as readInputScript's.
engine::Status playInputFile(engine::World& world, const std::string& file);

}  // namespace app
