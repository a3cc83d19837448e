#pragma once
// Shared pieces of the fuzz targets: a check that stops the run, quiet logs, and views of the
// fuzzer's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// A broken property of a decoder: print it and abort, so that libFuzzer keeps the input.
[[noreturn]] inline void failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::abort();
}

// The decoders log every rejected input; that would drown the fuzzer's output and slow it down.
// VELMORA_FUZZ_LOG=1 shows the lines again (when reproducing one input).
inline void quietLogs() {
    const char* show = std::getenv("VELMORA_FUZZ_LOG");
    engine::log::setEcho(show && *show == '1');
}

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                             \
    do {                                                                  \
        if (!(condition)) ::fuzz::failed(#condition, __FILE__, __LINE__); \
    } while (false)
