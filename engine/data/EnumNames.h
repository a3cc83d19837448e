#pragma once
// Names for the values of an enumeration, so that data files can give them by name. An enumeration
// declared with ENGINE_ENUM takes its value names from its own declaration, written once:
//   ENGINE_ENUM(SignalState, Red = 0, Yellow = 1, Green = 2);
// and one declared in a class with ENGINE_NESTED_ENUM. The enumerators are the names the data use.
// Other enumerations are read and written as their integer values only.
#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {

namespace enum_table {

constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The enumerators of a declaration's text ("A = 0, B, C = 4"): how many there are.
constexpr std::size_t count(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (!trimmed(text.substr(0, comma)).empty()) ++n;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return n;
}

constexpr long long integer(std::string_view s) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s = trimmed(s.substr(1));
    }
    if (s.empty()) throw std::logic_error("an enumerator's value is not an integer");
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') throw std::logic_error("an enumerator's value is not an integer");
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// The names and values of a declaration's text, in its order; a value not given is the one
// before plus one.
template <class E, std::size_t N>
constexpr std::array<std::pair<std::string_view, E>, N> parse(std::string_view text) {
    std::array<std::pair<std::string_view, E>, N> out{};
    long long next = 0;
    std::size_t i = 0;
    while (!text.empty() && i < N) {
        const std::size_t comma = text.find(',');
        std::string_view item = trimmed(text.substr(0, comma));
        if (!item.empty()) {
            const std::size_t equals = item.find('=');
            if (equals != std::string_view::npos) next = integer(item.substr(equals + 1));
            out[i++] = {trimmed(item.substr(0, equals)), static_cast<E>(next)};
            ++next;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace enum_table

template <class E>
struct EnumNames {};

// An enumeration declared with ENGINE_ENUM: its table, found next to it.
template <class E>
requires requires(E e) {
    engineEnumTable(e);
}
struct EnumNames<E> {
    static constexpr auto values = engineEnumTable(E{});
};

template <class E>
concept HasEnumNames = requires {
    std::begin(EnumNames<E>::values);
};

// The name of a value, or an empty view when it has none.
template <class E>
std::string_view enumName(E value) {
    if constexpr (HasEnumNames<E>) {
        for (const auto& [name, v] : EnumNames<E>::values)
            if (v == value) return name;
    }
    return {};
}

// The value with this name; false when there is none.
template <class E>
bool enumFromName(std::string_view name, E& out) {
    if constexpr (HasEnumNames<E>) {
        for (const auto& [n, v] : EnumNames<E>::values) {
            if (n == name) {
                out = v;
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine

// The table of an enumeration's names, from the text of its enumerators.
#define ENGINE_ENUM_TABLE_(Name, ...)                                                      \
    constexpr auto engineEnumTable(Name) {                                                 \
        constexpr std::string_view text = #__VA_ARGS__;                                    \
        return ::engine::enum_table::parse<Name, ::engine::enum_table::count(text)>(text); \
    }

// An enumeration (enum class) and its value names, at namespace scope.
#define ENGINE_ENUM(Name, ...)       \
    enum class Name { __VA_ARGS__ }; \
    ENGINE_ENUM_TABLE_(Name, __VA_ARGS__) static_assert(true)

// The same inside a class.
#define ENGINE_NESTED_ENUM(Name, ...) \
    enum class Name { __VA_ARGS__ };  \
    friend ENGINE_ENUM_TABLE_(Name, __VA_ARGS__) static_assert(true)
