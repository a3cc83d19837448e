#pragma once
// Class numbers of components, and the answer to "is a component of class D a T?" kept per pair so
// that lookups by type cost a table read instead of a dynamic_cast.
#include <type_traits>

namespace engine {

class Component;

// A small number per component class, handed out on first use.
int nextComponentTypeIndex();
template <class T>
int componentTypeIndex() {
    static const int index = nextComponentTypeIndex();
    return index;
}

namespace detail {
// 0 while undecided, 1 when a component of class `dynamicIndex` is a `queriedIndex`, -1 when not.
signed char& isAEntry(int dynamicIndex, int queriedIndex);
}  // namespace detail

// `c` as a T, or null: what dynamic_cast answers, decided once per pair of classes.
template <class T, class C>
T* componentAs(C* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const int d = c->typeIndex();
        if (d >= 0) {
            signed char& known = detail::isAEntry(d, componentTypeIndex<T>());
            if (known == 0) known = dynamic_cast<T*>(c) ? 1 : -1;
            return known > 0 ? static_cast<T*>(c) : nullptr;
        }
    }
    return dynamic_cast<T*>(c);
}

}  // namespace engine
