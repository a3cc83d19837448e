#pragma once
// The benchmarks time only networks the game accepts: a route the validator refuses marks the
// benchmark as failed with the count and the first of its faults. Call it before the benchmark
// makes its own world (the validator builds the route in a scratch world of its own).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"

inline bool acceptedRoute(benchmark::State& state, const RouteDescription& route) {
    const std::vector<RouteError> faults = RouteValidator::validate(route);
    if (faults.empty()) return true;
    const std::string why = route.name + " is refused: " + std::to_string(faults.size()) +
                            " faults, the first " + faults.front().text();
    state.SkipWithError(why.c_str());
    return false;
}
