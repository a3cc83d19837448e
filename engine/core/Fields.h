#pragma once
// Field visiting: records and components describe their fields once with
//   template <class V> void fields(V& v) { v("name", member); ... }
// and the same description drives loading, saving, copying and printing.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class T, class V>
concept HasFields = requires(T& t, V& v) {
    t.fields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Maps the objects and components of an original tree to their copies.
class RefRemap {
  public:
    void add(const Lifetime* from, Lifetime* to) { map_[from] = to; }
    Lifetime* find(const Lifetime* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

    // From now on, every mapped target that a visited field points at is kept in hits() (with a map
    // of targets to themselves this finds what the visited fields refer to, changing nothing).
    void recordHits() { recording_ = true; }
    const std::unordered_set<const Lifetime*>& hits() const { return hits_; }
    void clearHits() { hits_.clear(); }

    template <class T>
    void operator()(const char*, T& value) {
        visit(value);
    }

  private:
    template <class T>
    void visit(T& value) {
        if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (Target* old = value.get()) {
                if (Lifetime* to = find(static_cast<const Lifetime*>(old))) {
                    if (recording_) hits_.insert(static_cast<const Lifetime*>(old));
                    value.reset(dynamic_cast<Target*>(to));
                }
            }
        } else if constexpr (requires {
                                 typename T::value_type;
                                 value.begin();
                             } &&
                             !std::is_same_v<T, std::string>) {
            for (auto&& element : value) visitElement(element);
        } else if constexpr (HasFields<T, RefRemap>) {
            value.fields(*this);
        }
    }
    template <class E>
    void visitElement(E& element) {
        if constexpr (requires {
                          element.first;
                          element.second;
                      }) {
            visit(element.second);
        } else {
            visit(element);
        }
    }
    std::unordered_map<const Lifetime*, Lifetime*> map_;
    std::unordered_set<const Lifetime*> hits_;
    bool recording_ = false;
};

template <class T>
void remapFields(T& target, RefRemap& remap) {
    if constexpr (HasFields<T, RefRemap>) target.fields(remap);
}

}  // namespace engine
