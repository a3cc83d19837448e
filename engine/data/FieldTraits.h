#pragma once
// Traits of field container types, shared by the readers and writers of records, JSON and prefabs.
#include <memory>
#include <type_traits>
#include <vector>

namespace engine::fieldtraits {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsShared : std::false_type {};
template <class R>
struct IsShared<std::shared_ptr<R>> : std::true_type {};

}  // namespace engine::fieldtraits
