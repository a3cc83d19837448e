#pragma once
// JSON adapters for records and components that describe their fields with fields(V&).
//
//   JsonReader reader(json);          // fills the fields present in a JSON object
//   record.fields(reader);            // missing keys keep their values; Ref<> fields are left alone
//   if (!reader.ok()) log::error(reader.error());
//
// Types: bool, integers (range-checked), float, double, std::string, std::optional<std::string>
// (null), enumerations (as integers), Timestamp (ticks), glm::vec2/vec3/vec4 as [x, y, ...],
// glm::quat as [x, y, z, w], std::vector, std::shared_ptr<record> (null or an object) and nested
// records (objects). Wrong types are errors that name the field, e.g. "cars[2].speed: expected a
// number, found a string"; the first error stops the reading.
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Result.h"
#include "engine/data/Timestamp.h"

namespace engine {

namespace jsonio {
using fieldtraits::IsShared;
using fieldtraits::IsVector;

// Fields holding references to objects or components; the prefab loader resolves those.
template <class T>
constexpr bool isReference() {
    if constexpr (IsRef<T>::value)
        return true;
    else if constexpr (IsVector<T>::value)
        return isReference<typename T::value_type>();
    else
        return false;
}
template <class T>
constexpr int glmLength() {
    if constexpr (std::is_same_v<T, glm::vec2>)
        return 2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return 3;
    else if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>)
        return 4;
    else
        return 0;
}
template <class>
inline constexpr bool kUnsupported = false;

// "a string", "an integer", ... for error texts; null for kinds that records do not hold (binary).
const char* kindName(const nlohmann::json& value);
// As kindName, with the value of a number ("the integer 3"), for error texts.
std::string describe(const nlohmann::json& value);
// The shortest decimal that reads back as the same float.
double shortestDouble(float value);
}  // namespace jsonio

class JsonReader {
  public:
    // `path` prefixes field names in error texts ("train.cars[0]").
    explicit JsonReader(const nlohmann::json& object, std::string path = {});

    template <class T>
    void operator()(std::string_view name, T& value);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Status status() const { return ok() ? Status() : Status(engine::fail(error_)); }
    // Keys of the object that no visited field had (misspelt field names, for example).
    std::vector<std::string> unknownKeys() const;

  private:
    template <class T>
    void read(const nlohmann::json& j, T& out, const std::string& where);
    void fail(const std::string& where, std::string_view expected, const nlohmann::json& found);
    std::string join(std::string_view name) const;

    const nlohmann::json& object_;
    std::string path_;
    std::string error_;
    std::set<std::string, std::less<>> seen_;
};

class JsonWriter {
  public:
    template <class T>
    void operator()(std::string_view name, const T& value) {
        if constexpr (!jsonio::isReference<T>()) object_[std::string(name)] = write(value);
    }
    nlohmann::json& json() { return object_; }

    template <class T>
    static nlohmann::json write(const T& value);

  private:
    nlohmann::json object_ = nlohmann::json::object();
};

// Fills a record from a JSON object.
template <class T>
Status readJson(const nlohmann::json& object, T& record) {
    JsonReader reader(object);
    if (!object.is_object()) return fail("expected an object, found " + jsonio::describe(object));
    record.fields(reader);
    return reader.status();
}

template <class T>
nlohmann::json toJson(const T& record) {
    return JsonWriter::write(record);
}

// --- reader

template <class T>
void JsonReader::operator()(std::string_view name, T& value) {
    if (!ok()) return;
    seen_.emplace(name);
    if constexpr (jsonio::isReference<T>()) {
        return;
    } else {
        auto it = object_.find(name);
        if (it == object_.end()) return;
        read(*it, value, join(name));
    }
}

template <class T>
void JsonReader::read(const nlohmann::json& j, T& out, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return fail(where, "a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw{};
        read(j, raw, where);
        if (ok()) out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return fail(where, "an integer", j);
        bool fits;
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else {
            const std::int64_t v = j.get<std::int64_t>();
            fits = std::in_range<T>(v);
        }
        if (!fits) return fail(where, "an integer in range", j);
        out = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return fail(where, "a number", j);
        out = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return fail(where, "a string", j);
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (j.is_null())
            out.reset();
        else if (j.is_string())
            out = j.get<std::string>();
        else
            fail(where, "a string or null", j);
    } else if constexpr (std::is_same_v<T, Timestamp>) {
        read(j, out.ticks, where);
    } else if constexpr (jsonio::glmLength<T>() > 0) {
        constexpr int n = jsonio::glmLength<T>();
        if (!j.is_array() || j.size() != n)
            return fail(where, "an array of " + std::to_string(n) + " numbers", j);
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) return fail(where + "[" + std::to_string(i) + "]", "a number", j[i]);
        }
        if constexpr (std::is_same_v<T, glm::quat>) {
            out = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        } else {
            for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
        }
    } else if constexpr (jsonio::IsVector<T>::value) {
        if (!j.is_array()) return fail(where, "an array", j);
        T values;
        values.reserve(j.size());
        for (std::size_t i = 0; i < j.size() && ok(); ++i) {
            typename T::value_type element{};
            read(j[i], element, where + "[" + std::to_string(i) + "]");
            values.push_back(std::move(element));
        }
        if (ok()) out = std::move(values);
    } else if constexpr (jsonio::IsShared<T>::value) {
        if (j.is_null()) return out.reset();
        auto value = std::make_shared<typename T::element_type>();
        read(j, *value, where);
        if (ok()) out = std::move(value);
    } else if constexpr (HasFields<T, JsonReader>) {
        if (!j.is_object()) return fail(where, "an object", j);
        JsonReader nested(j, where);
        out.fields(nested);
        if (!nested.ok()) error_ = nested.error();
    } else {
        static_assert(jsonio::kUnsupported<T>, "field type not supported by the JSON reader");
    }
}

// --- writer

template <class T>
nlohmann::json JsonWriter::write(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, double> ||
                  (std::is_integral_v<T> && !std::is_same_v<T, bool>)) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return jsonio::shortestDouble(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    } else if constexpr (std::is_same_v<T, Timestamp>) {
        return value.ticks;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return nlohmann::json::array({jsonio::shortestDouble(value.x), jsonio::shortestDouble(value.y),
                                      jsonio::shortestDouble(value.z), jsonio::shortestDouble(value.w)});
    } else if constexpr (jsonio::glmLength<T>() > 0) {
        auto array = nlohmann::json::array();
        for (int i = 0; i < jsonio::glmLength<T>(); ++i) array.push_back(jsonio::shortestDouble(value[i]));
        return array;
    } else if constexpr (jsonio::IsVector<T>::value) {
        auto array = nlohmann::json::array();
        for (const auto& element : value)
            array.push_back(write(static_cast<typename T::value_type>(element)));
        return array;
    } else if constexpr (jsonio::IsShared<T>::value) {
        return value ? write(*value) : nlohmann::json(nullptr);
    } else if constexpr (HasFields<T, JsonWriter>) {
        JsonWriter writer;
        const_cast<T&>(value).fields(writer);
        return std::move(writer.object_);
    } else {
        static_assert(jsonio::kUnsupported<T>, "field type not supported by the JSON writer");
    }
}

}  // namespace engine
