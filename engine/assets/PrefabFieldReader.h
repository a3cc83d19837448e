#pragma once
// Reads the fields a class describes with `fields(V&)` from one JSON record of a prefab.
//
// Field values: booleans; integers (range checked, no fractions); floating-point numbers; strings;
// enumerations as integers, or by name when they have an EnumNames table; glm vectors and
// quaternions as arrays of numbers ([x, y, z], quaternions [x, y, z, w]); colours (glm::vec3 and
// glm::vec4) also as "#RRGGBB" or "#RRGGBBAA"; std::vector and std::array of any of these;
// std::map with string keys as JSON objects; nested records (types with fields()) as JSON objects
// or as arrays that fill their fields in order; references (Ref<Object>, Ref<SomeComponent>) as
// the path strings described in PrefabLoader.h. A field missing from the record keeps its default.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/JsonView.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/data/EnumNames.h"
#include "engine/data/FieldTraits.h"

namespace engine {

struct ComponentType;

// A prefab that cannot be loaded; the text names the prefab, the object path and the field.
class PrefabError : public std::runtime_error {
  public:
    explicit PrefabError(const std::string& what) : std::runtime_error(what) {}
};

// A reference field waiting for the whole tree to exist.
struct PendingReference {
    std::string where;  // the error prefix naming the prefab, object, component and field
    std::string text;   // the reference as written
    bool wantsComponent = false;
    // Points the field at `target` (or its component of `type`, when one is named); returns an
    // error text, empty on success.
    std::function<std::string(Object& target, const ComponentType* type)> assign;
};

namespace fieldtraits {
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr std::size_t size = N;
};
template <class T>
struct IsStringMap : std::false_type {};
template <class E, class C, class A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class E, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, E, Q>> : std::true_type {
    using Element = E;
    static constexpr int size = L;
};
template <class T>
struct IsGlmQuat : std::false_type {};
template <class E, glm::qualifier Q>
struct IsGlmQuat<glm::qua<E, Q>> : std::true_type {};
}  // namespace fieldtraits

class PrefabFieldReader {
  public:
    // `where` names the record for errors ("prefab \"X\": object \"Root/Body\": component \"Y\"").
    PrefabFieldReader(JsonView record, std::string where, std::vector<PendingReference>& pending,
                      std::string fieldPrefix = {})
        : record_(record), where_(std::move(where)), prefix_(std::move(fieldPrefix)), pending_(pending) {}

    template <class T>
    void operator()(std::string_view name, T& value) {
        visited_.emplace_back(name);
        JsonView v = record_.member(name);
        if (!v) return;
        read(v, value, prefix_ + std::string(name));
    }

    // Fails on a key of the record that no field visited and that is not one of `reserved`.
    void checkUnknown(std::initializer_list<std::string_view> reserved = {}) const;

    const std::string& where() const { return where_; }

  private:
    // Fills a record's fields from the elements of an array, in the order fields() visits them.
    struct Positional {
        PrefabFieldReader& reader;
        JsonView array;
        const std::string& field;
        std::size_t index = 0;
        template <class T>
        void operator()(std::string_view, T& value) {
            if (index < array.size())
                reader.read(array.at(index), value, field + "[" + std::to_string(index) + "]");
            ++index;
        }
    };

    [[noreturn]] void fail(const std::string& field, const std::string& what) const;
    [[noreturn]] void expected(const std::string& field, const char* what, JsonView got) const;
    bool readHexColour(JsonView v, float* out, int count, const std::string& field) const;

    template <class T>
    void read(JsonView v, T& value, const std::string& field) {
        using namespace fieldtraits;
        if constexpr (IsRef<T>::value) {
            readRef(v, value, field);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.isBool()) expected(field, "true or false", v);
            value = v.asBool();
        } else if constexpr (std::is_integral_v<T>) {
            readInteger(v, value, field);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!v.isNumber()) expected(field, "a number", v);
            double d = v.asDouble();
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                fail(field, "the number " + std::to_string(d) + " is out of range");
            value = static_cast<T>(d);
        } else if constexpr (std::is_enum_v<T>) {
            readEnum(v, value, field);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.isString()) expected(field, "a string", v);
            value = v.asString();
        } else if constexpr (IsGlmVec<T>::value) {
            constexpr int n = IsGlmVec<T>::size;
            using E = typename IsGlmVec<T>::Element;
            if constexpr (std::is_same_v<E, float> && (n == 3 || n == 4)) {
                float rgba[4] = {0, 0, 0, 1};
                if (readHexColour(v, rgba, n, field)) {
                    for (int i = 0; i < n; ++i) value[i] = rgba[i];
                    return;
                }
            }
            if (!v.isArray() || v.size() != static_cast<std::size_t>(n))
                expected(field,
                         n == 2   ? "an array of 2 numbers"
                         : n == 3 ? "an array of 3 numbers"
                                  : "an array of 4 numbers",
                         v);
            for (int i = 0; i < n; ++i)
                read(v.at(static_cast<std::size_t>(i)), value[i], field + "[" + std::to_string(i) + "]");
        } else if constexpr (IsGlmQuat<T>::value) {
            if (!v.isArray() || v.size() != 4) expected(field, "an array of 4 numbers [x, y, z, w]", v);
            float q[4];
            for (int i = 0; i < 4; ++i)
                read(v.at(static_cast<std::size_t>(i)), q[i], field + "[" + std::to_string(i) + "]");
            // The length in double: in float, components beyond about 1e19 overflow it to infinity
            // and normalising gives a zero quaternion.
            double length = 0.0;
            for (float c : q) length += static_cast<double>(c) * c;
            length = std::sqrt(length);
            if (length < 1e-6) fail(field, "a rotation quaternion cannot be zero");
            using E = typename T::value_type;
            value = T(static_cast<E>(q[3] / length), static_cast<E>(q[0] / length),
                      static_cast<E>(q[1] / length), static_cast<E>(q[2] / length));
        } else if constexpr (IsVector<T>::value) {
            if (!v.isArray()) expected(field, "an array", v);
            value.clear();
            value.resize(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                if constexpr (std::is_same_v<typename IsVector<T>::Element, bool>) {
                    bool b = false;
                    read(v.at(i), b, field + "[" + std::to_string(i) + "]");
                    value[i] = b;
                } else {
                    read(v.at(i), value[i], field + "[" + std::to_string(i) + "]");
                }
            }
        } else if constexpr (IsArray<T>::value) {
            constexpr std::size_t n = IsArray<T>::size;
            if (!v.isArray() || v.size() != n)
                fail(field, "expected an array of " + std::to_string(n) + " values, got " + describe(v));
            for (std::size_t i = 0; i < n; ++i)
                read(v.at(i), value[i], field + "[" + std::to_string(i) + "]");
        } else if constexpr (IsStringMap<T>::value) {
            if (!v.isObject()) expected(field, "an object", v);
            value.clear();
            for (const std::string& key : v.keys()) read(v.member(key), value[key], field + "." + key);
        } else if constexpr (HasFields<T, PrefabFieldReader>) {
            if (v.isObject()) {
                PrefabFieldReader nested(v, where_, pending_, field + ".");
                value.fields(nested);
                nested.checkUnknown();
            } else if (v.isArray()) {
                Positional positional{*this, v, field};
                value.fields(positional);
                if (positional.index < v.size())
                    fail(field, "expected at most " + std::to_string(positional.index) + " values, got " +
                                    std::to_string(v.size()));
            } else {
                expected(field, "an object or an array", v);
            }
        } else {
            (void)v;
            (void)value;
            fail(field, "this field's type cannot be set from a prefab");
        }
    }

    template <class T>
    void readInteger(JsonView v, T& value, const std::string& field) {
        if (!v.isInteger()) expected(field, "an integer", v);
        if constexpr (std::is_signed_v<T>) {
            std::int64_t i = 0;
            if (!v.toInt64(i) || i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                fail(field, "the integer is out of range");
            value = static_cast<T>(i);
        } else {
            std::uint64_t u = 0;
            if (!v.toUint64(u) || u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                fail(field, "the integer is out of range");
            value = static_cast<T>(u);
        }
    }

    template <class E>
    void readEnum(JsonView v, E& value, const std::string& field) {
        using U = std::underlying_type_t<E>;
        if (v.isString()) {
            if constexpr (HasEnumNames<E>) {
                if (!enumFromName(v.asString(), value))
                    fail(field, "unknown value name \"" + v.asString() + "\"");
                return;
            } else {
                fail(field, "expected an integer (this enumeration has no value names), got " + describe(v));
            }
        }
        U raw{};
        if (!v.isInteger()) expected(field, HasEnumNames<E> ? "a value name or an integer" : "an integer", v);
        readInteger(v, raw, field);
        if constexpr (HasEnumNames<E>) {
            if (enumName(static_cast<E>(raw)).empty())
                fail(field, "the integer " + std::to_string(raw) + " is not a value of this enumeration");
        }
        value = static_cast<E>(raw);
    }

    template <class T>
    void readRef(JsonView v, Ref<T>& ref, const std::string& field) {
        ref.reset();
        if (v.isNull()) return;
        if (!v.isString()) expected(field, "a reference path string or null", v);
        if (v.asString().empty()) return;
        PendingReference p;
        p.where = where_ + ": field \"" + field + "\"";
        p.text = v.asString();
        if constexpr (std::is_base_of_v<Object, T>) {
            p.wantsComponent = false;
            p.assign = [&ref](Object& target, const ComponentType*) -> std::string {
                T* t = dynamic_cast<T*>(&target);
                if (!t) return "the object is not of the field's type";
                ref.reset(t);
                return {};
            };
        } else if constexpr (std::is_base_of_v<Component, T>) {
            p.wantsComponent = true;
            p.assign = [&ref](Object& target, const ComponentType* type) -> std::string {
                return assignComponent<T>(ref, target, type);
            };
        } else {
            fail(field, "references of this type cannot be set from a prefab");
        }
        pending_.push_back(std::move(p));
    }

    // Defined in the source: whether a component is of a registered type, and that type's name.
    static bool isOfType(const Component& c, const ComponentType* type);
    static std::string typeLabel(const ComponentType* type);

    template <class T>
    static std::string assignComponent(Ref<T>& ref, Object& target, const ComponentType* type) {
        for (const auto& c : target.components()) {
            if (type && !isOfType(*c, type)) continue;
            if (T* t = dynamic_cast<T*>(c.get())) {
                ref.reset(t);
                return {};
            }
            if (type)
                return "its component " + typeLabel(type) + " is not of the field's type" +
                       fieldTypeLabel<T>();
        }
        if (type) return "the object has no component " + typeLabel(type);
        return "the object has no component of the field's type" + fieldTypeLabel<T>();
    }

    template <class T>
    static std::string fieldTypeLabel() {
        if constexpr (requires { T::staticTypeName(); })
            return std::string(" \"") + T::staticTypeName() + "\"";
        else
            return {};
    }

    static std::string describe(JsonView v);

    JsonView record_;
    std::string where_;
    std::string prefix_;
    std::vector<PendingReference>& pending_;
    std::vector<std::string> visited_;
};

}  // namespace engine
