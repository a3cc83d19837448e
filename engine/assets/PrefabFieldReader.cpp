/*
 * Holds the parts of the field reader that need no template: error texts, colour parsing and the
 * calls that need the full ComponentType, which the header only declares. Errors leave as
 * PrefabError exceptions prefixed with where_, so a failed read can leave earlier fields already
 * set.
 */
#include "engine/assets/PrefabFieldReader.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

// Call this after fields() has run, since visited_ fills up as fields are visited; before that,
// unreserved keys would be refused. Names are compared without prefix_, which only completes the
// message.
void PrefabFieldReader::checkUnknown(std::initializer_list<std::string_view> reserved) const {
    for (const std::string& key : record_.keys()) {
        if (std::find(visited_.begin(), visited_.end(), key) != visited_.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        throw PrefabError(where_ + ": unknown field \"" + prefix_ + key + "\"");
    }
}

void PrefabFieldReader::fail(const std::string& field, const std::string& what) const {
    throw PrefabError(where_ + ": field \"" + field + "\": " + what);
}

void PrefabFieldReader::expected(const std::string& field, const char* what, JsonView got) const {
    fail(field, std::string("expected ") + what + ", got " + describe(got));
}

std::string PrefabFieldReader::describe(JsonView v) {
    std::string out = v.kindName();
    if (v.isString()) {
        const std::string& s = v.asString();
        out += " \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
    }
    return out;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool PrefabFieldReader::readHexColour(JsonView v, float* out, int count, const std::string& field) const {
    // False means "not a colour string" and lets the caller try an array; once a '#' is seen, a
    // malformed colour throws instead.
    if (!v.isString() || v.asString().rfind('#', 0) != 0) return false;
    const std::string& s = v.asString();
    bool ok = s.size() == 7 || (s.size() == 9 && count == 4);
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hexDigit(s[i]) >= 0;
    if (!ok)
        fail(field, std::string("expected a colour \"#RRGGBB") + (count == 4 ? "\" or \"#RRGGBBAA\"" : "\"") +
                        ", got " + describe(v));
    // "#RRGGBB" gives (7 - 1) / 2 = 3 channels, so out[3] keeps the caller's alpha of 1. In
    // "#FF8000" the middle pair is 8 * 16 + 0 = 128, stored as about 0.502.
    int channels = static_cast<int>(s.size() - 1) / 2;
    for (int i = 0; i < channels; ++i) {
        int byte = hexDigit(s[1 + 2 * i]) * 16 + hexDigit(s[2 + 2 * i]);
        out[i] = static_cast<float>(byte) / 255.0f;
    }
    return true;
}

bool PrefabFieldReader::isOfType(const Component& c, const ComponentType* type) {
    return type->isTypeOf(c);
}

std::string PrefabFieldReader::typeLabel(const ComponentType* type) {
    return "\"" + type->name + "\"";
}

}  // namespace engine
