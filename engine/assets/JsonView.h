#pragma once
// A read-only view of one value inside a parsed JSON document. It keeps the JSON library out of the
// headers that component classes include (the prefab field reader works through this view).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonView {
  public:
    JsonView() = default;  // an absent value
    explicit JsonView(const nlohmann::json& node) : node_(&node) {}

    // False for an absent value (a missing member, an index past the end).
    bool present() const { return node_ != nullptr; }
    explicit operator bool() const { return present(); }

    bool isNull() const;
    bool isBool() const;
    bool isInteger() const;  // a number written without fraction or exponent
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool asBool() const;
    // The integer value when it is an integer that fits.
    bool toInt64(std::int64_t& out) const;
    bool toUint64(std::uint64_t& out) const;
    double asDouble() const;
    const std::string& asString() const;

    // Elements of an array, members of an object.
    std::size_t size() const;
    JsonView at(std::size_t index) const;
    JsonView member(std::string_view key) const;
    std::vector<std::string> keys() const;  // in key order

    // "a string", "an array", ... for error texts.
    const char* kindName() const;

    const nlohmann::json* node() const { return node_; }

  private:
    const nlohmann::json* node_ = nullptr;
};

}  // namespace engine
