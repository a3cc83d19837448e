// A route description (authored JSON, or a typed asset of a downloaded content package) through the
// reader, the builder and the validator: the text is either refused with an error naming the place,
// or gives a description whose JSON reads back to the same JSON, and that the validator builds in a
// scratch world and judges without failing itself.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    RouteDescription route;
    try {
        route = RouteDescription::parse(text);
    } catch (const RouteFormatError& e) {
        FUZZ_CHECK(*e.what() != '\0');
        return 0;
    }
    const std::string json = route.toJson();
    RouteDescription again;
    try {
        again = RouteDescription::parse(json);
    } catch (const RouteFormatError& e) {
        std::fprintf(stderr, "written description does not read back: %s\n%s\n", e.what(), json.c_str());
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(again.toJson() == json);

    for (const RouteError& error : RouteValidator::validate(route)) {
        FUZZ_CHECK(!error.object.empty() || !error.rule.empty());
    }
    return 0;
}
