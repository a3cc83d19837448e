#pragma once
// Names for the values of an enumeration, so that data files can give them by name:
//   template <> struct engine::EnumNames<SignalState> {
//       static constexpr std::pair<std::string_view, SignalState> values[] = {
//           {"Red", SignalState::Red}, {"Green", SignalState::Green}};
//   };
// Without a table, enumerations are read and written as their integer values only.
#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumNames {};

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
