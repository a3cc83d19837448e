#pragma once
// The process-wide state of the game and the engine's file services, back to its start values
// between tests and bench runs.

namespace testsupport {

// Every game class with a static reset(), from the boot's registries to the driving scene's, and
// the engine's Files faults, Paths folders and Prefs store. Registrations (component types,
// built-in resources, record types) stay: the program makes them once at start-up.
void resetAllRegistries();

}  // namespace testsupport
