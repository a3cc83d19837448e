/*
 * Supplies the non-template half of the JSON adapters: wording for type errors, the float
 * conversion used when writing, and the reader's record of its first error and visited keys. A
 * mismatch found by the header's templates reaches fail(), which gets the description of the
 * offending value from describe().
 */
#include "engine/data/Json.h"

namespace engine {

namespace jsonio {

const char* kindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return nullptr;
    }
}

std::string describe(const nlohmann::json& value) {
    if (value.is_number_integer()) return "the integer " + value.dump();
    if (value.is_number_float()) return "the number " + value.dump();
    const char* kind = kindName(value);
    return kind ? std::string(kind) : "a " + std::string(value.type_name());
}

// Goes through decimal text because plain widening keeps the float's binary error: 0.1f would
// become 0.10000000149011612, while the text "0.1" parses to the double 0.1.
double shortestDouble(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    return result;
}

}  // namespace jsonio

JsonReader::JsonReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {}

std::string JsonReader::join(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

void JsonReader::fail(const std::string& where, std::string_view expected, const nlohmann::json& found) {
    // Keeps the first error only; once it is set, ok() turns false and operator() skips the
    // remaining fields.
    if (error_.empty())
        error_ = where + ": expected " + std::string(expected) + ", found " + jsonio::describe(found);
}

std::vector<std::string> JsonReader::unknownKeys() const {
    std::vector<std::string> keys;
    // Iterator keys exist only for objects, so other kinds answer with an empty list.
    if (!object_.is_object()) return keys;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        // Call this after a successful read: fields skipped after an error never enter seen_ and
        // would be listed here.
        if (!seen_.contains(it.key())) keys.push_back(it.key());
    }
    return keys;
}

}  // namespace engine
