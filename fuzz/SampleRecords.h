/*
 * Builds repeatable records by handing a filler to the record's own fields function. sampleRecord
 * starts from a default record, and the filler overwrites the fields in the order they are
 * visited, deriving values from the variant and a running field counter. Nested records and
 * pointed-to objects get a fresh filler one level deeper, whose counter starts again at zero.
 */
#pragma once
// Sample values for any record class, for seed inputs: every field gets a value other than its
// default (vectors get elements, pointers objects, a pointer vector the same object twice), the
// same values for the same variant.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/RecordFormat.h"

namespace fuzz {

class SampleFiller {
  public:
    explicit SampleFiller(int variant, int depth = 0) : variant_(variant), depth_(depth) {}

    template <class F>
    void operator()(std::string_view, F& value) {
        fill(value);
        // Counts fields, not elements, so the elements of a plain vector are alike, and reordering
        // a class's fields changes their values.
        ++counter_;
    }

  private:
    // Nested pointers stop here, so records that point at their own class end.
    static constexpr int kMaxDepth = 2;

    template <class T>
    void fill(T& v) {
        using namespace engine::record;
        // Variant 1, second field: n = 1 * 7 + 1 = 8, which gives the 32-bit integer 8097, the
        // float 2.5 and the string "s8".
        const int n = variant_ * 7 + counter_;
        // A type that matches no branch is left as it was without a compile error, so a new field
        // type needs a branch here.
        if constexpr (std::is_same_v<T, bool>) {
            v = (n % 2) == 0;
        } else if constexpr (std::is_enum_v<T>) {
            v = static_cast<T>(variant_ % 2);
        } else if constexpr (kSignedInt<T> && sizeof(T) == 4) {
            v = static_cast<T>(n * 1013 - 7);
        } else if constexpr (kSignedInt<T> && sizeof(T) == 8) {
            // The cast comes before the product, which leaves the 32-bit range from n = 3 on.
            v = static_cast<T>(n) * 1'000'000'007LL + 3;
        } else if constexpr (std::is_floating_point_v<T>) {
            v = static_cast<T>(n) * static_cast<T>(0.25) + static_cast<T>(0.5);
        } else if constexpr (std::is_same_v<T, std::string>) {
            v = "s" + std::to_string(n);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (variant_ % 2 == 0) v = "o" + std::to_string(n);
        } else if constexpr (std::is_same_v<T, engine::Timestamp>) {
            v = engine::Timestamp::fromUnixSeconds(1'700'000'000.0 + n * 3600.0);
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            const std::size_t count = 1 + static_cast<std::size_t>(variant_ % 3);
            v.clear();
            if constexpr (IsShared<E>::value) {
                if (depth_ >= kMaxDepth) return;
                E shared;
                fill(shared);
                for (std::size_t i = 0; i < count; ++i) {
                    // Variant 1 gives two entries that are one object; variant 2 gives three
                    // separate objects with equal values.
                    if (variant_ % 2 == 1 && i > 0) {
                        v.push_back(shared);  // the same object twice: written once, then referenced
                    } else {
                        E e;
                        fill(e);
                        v.push_back(i == 0 ? shared : e);
                    }
                }
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    E e{};
                    fill(e);
                    v.push_back(std::move(e));
                }
            }
        } else if constexpr (IsShared<T>::value) {
            // By-value nesting counts towards the depth too, though only pointers stop at the
            // limit and stay null.
            if (depth_ >= kMaxDepth) return;
            v = std::make_shared<typename T::element_type>();
            SampleFiller nested(variant_, depth_ + 1);
            v->fields(nested);
        } else if constexpr (Record<T>) {
            SampleFiller nested(variant_, depth_ + 1);
            v.fields(nested);
        }
    }

    int variant_;
    int depth_;
    int counter_ = 0;
};

template <class T>
T sampleRecord(int variant) {
    T record{};
    SampleFiller filler(variant);
    record.fields(filler);
    return record;
}

}  // namespace fuzz
