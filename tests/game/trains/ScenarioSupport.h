#pragma once
// The scenario record (Game::gameData) for the train tests. Kept apart from the route headers.
namespace engine {
class Object;
}

// Makes the scenario record with the two values the train builder reads.
void setScenario(bool isDoubleEngine, float hour);
