#pragma once
// The binary record format: type tags and the mapping from C++ field types to them.
//
//   file    = magic "VREC", u16 format version, name(root class), body(root), end marker ".END"
//   body    = { u8 tag, name(field), value(tag) }*, u8 End
//   name    = varint 0, varint length, bytes   (a new name; names are numbered in order of appearance)
//           | varint n > 0                      (the name numbered n - 1)
//   values  : Bool u8 0/1 | Int32 4 bytes | Int64 8 | Float 4 | Double 8 (little endian)
//             String u32 length, bytes | NullableString u8 0 (null) or 1, then a String
//             Time Int64 ticks | Vector u8 element tag, u32 count, count values
//             Record name(class), body | Pointer u8 0 (null) | 1, name(class), body (a new shared
//             object, numbered in order of appearance) | 2, u32 number (an object written before)
//
// Enumerations travel as Int32. Nullable strings are std::optional<std::string>.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Timestamp.h"

namespace engine::record {

enum class Tag : std::uint8_t {
    End = 0,
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    NullableString = 7,
    Time = 8,
    Vector = 9,
    Record = 10,
    Pointer = 11,
};
constexpr std::uint8_t kLastTag = 11;

inline constexpr char kMagic[4] = {'V', 'R', 'E', 'C'};
inline constexpr char kEndMarker[4] = {'.', 'E', 'N', 'D'};
inline constexpr std::uint16_t kFormatVersion = 1;

enum class PointerKind : std::uint8_t { Null = 0, New = 1, Shared = 2 };

const char* tagName(Tag tag);
// The fewest bytes a value with this tag takes (bounds counts against the bytes left).
std::size_t minimumSize(Tag tag);

// Accepts any field, so that HasFields can tell records from other types.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};
template <class T>
concept Record = HasFields<T, FieldProbe>;

using fieldtraits::IsShared;
using fieldtraits::IsVector;

template <class T>
inline constexpr bool kSignedInt = std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool>;

template <class>
inline constexpr bool kUnsupported = false;

template <class T>
constexpr Tag tagOf() {
    if constexpr (std::is_same_v<T, bool>)
        return Tag::Bool;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= 4, "enumerations are stored as int32");
        return Tag::Int32;
    } else if constexpr (kSignedInt<T> && sizeof(T) == 4)
        return Tag::Int32;
    else if constexpr (kSignedInt<T> && sizeof(T) == 8)
        return Tag::Int64;
    else if constexpr (std::is_same_v<T, float>)
        return Tag::Float;
    else if constexpr (std::is_same_v<T, double>)
        return Tag::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return Tag::String;
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return Tag::NullableString;
    else if constexpr (std::is_same_v<T, Timestamp>)
        return Tag::Time;
    else if constexpr (IsVector<T>::value)
        return Tag::Vector;
    else if constexpr (IsShared<T>::value) {
        static_assert(Record<typename T::element_type>, "shared pointers in records must point at records");
        return Tag::Pointer;
    } else if constexpr (Record<T>)
        return Tag::Record;
    else {
        static_assert(
            kUnsupported<T>,
            "field type not supported by the record codec (bool, int32, int64, float, double, string, "
            "optional<string>, enum, Timestamp, vector, shared_ptr<record>, record)");
        return Tag::End;
    }
}

}  // namespace engine::record
