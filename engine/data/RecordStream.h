/*
 * Turns records into tagged bytes and back, using one fields(visitor) member of each record class
 * for both directions. Writing visits the fields in turn and puts out tag, name and value; reading
 * takes the next field from the bytes and runs a visitor over the record to find the member of
 * that name. value() picks the byte form from the field's type at compile time and recurses into
 * body() and pointer() for nested data. Both sides number the objects behind pointers in order of
 * first appearance, so their numbering must advance in step.
 */
#pragma once
// The byte-level writer and reader of the binary record format (see RecordFormat.h) and the field
// visitors that drive them. Use encodeRecord/decodeRecord from RecordCodec.h.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/data/RecordFormat.h"
#include "engine/data/RecordRegistry.h"

namespace engine {

// Bounds the reader keeps to on any input.
struct DecodeLimits {
    std::size_t maxBytes = 16u << 20;
    std::uint32_t maxStringLength = 16u << 20;
    std::uint32_t maxCount = 1u << 20;       // elements of one vector
    // Vectors can nest, so the bound on one does not limit the sum; this one is four times
    // maxCount.
    std::uint64_t maxTotalCount = 1u << 22;  // elements of all vectors together
    std::uint32_t maxObjects = 1u << 20;
    std::uint32_t maxNames = 1u << 16;
    std::uint32_t maxNameLength = 1024;
    // Bodies and vectors each take a level: a record with a vector of records uses three.
    int maxDepth = 64;
};

namespace record {

// Thrown inside the reader only; decodeRecord turns it into an error result.
class DecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const RecordClass& registeredClass(const std::type_info& type);

class Writer {
  public:
    Writer();
    std::vector<std::uint8_t> finish();

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void varint(std::uint32_t v);
    void string(std::string_view s);
    void name(std::string_view s);
    void raw(const void* data, std::size_t size);
    // Marks an object as being written, so that a pointer back to it is caught as a cycle.
    void openObject(const void* p) { open_.insert(p); }
    void closeObject(const void* p) { open_.erase(p); }

    template <class T>
    void body(const T& record) {
        Fields visitor{*this};
        // fields() serves reading too and so is not const; this visitor takes each field by const
        // reference and changes nothing.
        const_cast<T&>(record).fields(visitor);
        u8(static_cast<std::uint8_t>(Tag::End));
    }

    template <class T>
    void value(const T& v);

  private:
    struct Fields {
        Writer& w;
        template <class F>
        void operator()(std::string_view field, const F& v) {
            w.u8(static_cast<std::uint8_t>(tagOf<F>()));
            w.name(field);
            w.value(v);
        }
    };
    template <class R>
    void pointer(const std::shared_ptr<R>& p);

    std::vector<std::uint8_t> out_;
    std::unordered_map<std::string, std::uint32_t> names_;
    // Object address to its number. The address is the identity, so the objects must stay alive
    // until writing ends, or a reused address would pass for an earlier object.
    std::unordered_map<const void*, std::uint32_t> shared_;
    std::unordered_set<const void*> open_;  // objects being written (a pointer back to one is a cycle)
};

class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

    [[noreturn]] void fail(const std::string& message) const;
    std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    std::uint32_t varint();
    std::string string();
    Tag tag(bool endAllowed);
    // Interned names stay valid for the whole decode.
    std::string_view name();
    void expectBytes(const char (&bytes)[4], const char* what);
    void expectEnd() const;

    const RecordClass& classNamed(std::string_view name);

    template <class T>
    void body(T& record);
    template <class T>
    void value(T& out);
    void skip(Tag tag);

  private:
    struct Step {
        std::string_view field;
        std::int64_t index;
    };
    // Made afresh for one incoming field and shown the members of the record; the first with a
    // matching name reads the value. A field whose type has changed since writing fails on the tag
    // instead of being converted.
    struct Fields {
        Reader& r;
        std::string_view name;
        Tag tag;
        bool found = false;
        template <class F>
        void operator()(std::string_view field, F& v) {
            if (found || field != name) return;
            found = true;
            constexpr Tag expected = tagOf<F>();
            if (tag != expected)
                r.fail(std::string("expected ") + tagName(expected) + ", found " + tagName(tag));
            r.value(v);
        }
    };
    struct Slot {
        std::shared_ptr<void> object;
        const RecordClass* type;
        bool done;
    };
    struct Depth {
        Reader& r;
        explicit Depth(Reader& reader);
        ~Depth() { --r.depth_; }
    };

    template <class R>
    void pointer(std::shared_ptr<R>& out);
    // Goes through a body up to its End tag: `onField(field, tag)` takes each field's value, with
    // the field on the error path.
    template <class F>
    void eachField(F&& onField);
    void skipBody();
    std::uint32_t checkedCount(Tag element);
    std::uint32_t newObject(const RecordClass& c);
    const Slot& sharedObject(std::uint32_t index);
    template <class R>
    friend void readBodyInto(Reader& reader, void* object);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    DecodeLimits limits_;
    // A deque leaves its elements in place as it grows at the end, so views into these strings
    // stay valid; a vector would move them.
    std::deque<std::string> names_;
    std::vector<Slot> objects_;
    std::vector<Step> path_;
    std::uint64_t totalCount_ = 0;
    int depth_ = 0;
};

// --- writer

template <class T>
void Writer::value(const T& v) {
    constexpr Tag tag = tagOf<T>();
    if constexpr (tag == Tag::Bool)
        u8(v ? 1 : 0);
    else if constexpr (tag == Tag::Int32)
        u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    else if constexpr (tag == Tag::Int64)
        u64(static_cast<std::uint64_t>(v));
    else if constexpr (tag == Tag::Float)
        u32(std::bit_cast<std::uint32_t>(v));
    else if constexpr (tag == Tag::Double)
        u64(std::bit_cast<std::uint64_t>(v));
    else if constexpr (tag == Tag::String)
        string(v);
    else if constexpr (tag == Tag::NullableString) {
        u8(v ? 1 : 0);
        if (v) string(*v);
    } else if constexpr (tag == Tag::Time)
        u64(static_cast<std::uint64_t>(v.ticks));
    else if constexpr (tag == Tag::Vector) {
        using E = typename T::value_type;
        // The element type is written once for the whole vector, so even an empty one can be
        // checked when read.
        u8(static_cast<std::uint8_t>(tagOf<E>()));
        if (v.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("vector too long");
        u32(static_cast<std::uint32_t>(v.size()));
        if constexpr (std::is_same_v<E, bool>) {
            for (bool b : v) value(b);
        } else {
            for (const E& e : v) value(e);
        }
    } else if constexpr (tag == Tag::Pointer)
        pointer(v);
    else if constexpr (tag == Tag::Record) {
        name(registeredClass(typeid(T)).name);
        body(v);
    }
}

void logCycle(const std::string& className);

// The first pointer to an object writes its body, later ones just its number: two pointers to the
// first object give New and then Shared 0. An object still open is already in shared_, so the
// cycle test must come before the lookup, or a cycle would go out as a reference to an unfinished
// object.
template <class R>
void Writer::pointer(const std::shared_ptr<R>& p) {
    if (!p) return u8(static_cast<std::uint8_t>(PointerKind::Null));
    const void* key = p.get();
    // The class is that of the declared type R; the object's dynamic type is not consulted.
    const RecordClass& c = registeredClass(typeid(R));
    if (open_.contains(key)) {  // a cycle: the reader would refuse it, so it is cut here
        logCycle(c.name);
        return u8(static_cast<std::uint8_t>(PointerKind::Null));
    }
    if (auto it = shared_.find(key); it != shared_.end()) {
        u8(static_cast<std::uint8_t>(PointerKind::Shared));
        return u32(it->second);
    }
    u8(static_cast<std::uint8_t>(PointerKind::New));
    // Numbered before the body is written: an outer object gets 0 and one inside it 1. Reading
    // keeps the same order by calling newObject() before the body.
    const auto index = static_cast<std::uint32_t>(shared_.size());
    shared_.emplace(key, index);
    name(c.name);
    openObject(key);
    body(*p);
    closeObject(key);
}

// --- reader

template <class F>
void Reader::eachField(F&& onField) {
    Depth depth(*this);
    while (true) {
        const Tag t = tag(true);
        if (t == Tag::End) return;
        const std::string_view field = name();
        // A throw skips the pop, so path_ still leads to the field that failed.
        path_.push_back({field, -1});
        onField(field, t);
        path_.pop_back();
    }
}

// Fields may come in any order: one that is absent leaves the member as it was, a repeated one
// overwrites it, and an unknown one is skipped so that the next tag is read from the right place.
template <class T>
void Reader::body(T& record) {
    eachField([&](std::string_view field, Tag t) {
        Fields visitor{*this, field, t};
        record.fields(visitor);
        if (!visitor.found) skip(t);
    });
}

// Lets a body be read through an untyped pointer; the cast is unchecked, so `object` must really
// point to an R.
template <class R>
void readBodyInto(Reader& reader, void* object) {
    reader.body(*static_cast<R*>(object));
}

template <class T>
void Reader::value(T& out) {
    constexpr Tag tag = tagOf<T>();
    if constexpr (tag == Tag::Bool) {
        const std::uint8_t b = u8();
        if (b > 1) fail("bad bool value " + std::to_string(b));
        out = b == 1;
    } else if constexpr (tag == Tag::Int32)
        out = static_cast<T>(static_cast<std::int32_t>(u32()));
    else if constexpr (tag == Tag::Int64)
        out = static_cast<T>(u64());
    else if constexpr (tag == Tag::Float)
        out = std::bit_cast<float>(u32());
    else if constexpr (tag == Tag::Double)
        out = std::bit_cast<double>(u64());
    else if constexpr (tag == Tag::String)
        out = string();
    else if constexpr (tag == Tag::NullableString) {
        const std::uint8_t present = u8();
        if (present > 1) fail("bad null flag " + std::to_string(present));
        if (present)
            out = string();
        else
            out.reset();
    } else if constexpr (tag == Tag::Time)
        out.ticks = static_cast<std::int64_t>(u64());
    else if constexpr (tag == Tag::Vector) {
        using E = typename T::value_type;
        Depth depth(*this);
        constexpr Tag expected = tagOf<E>();
        const Tag element = this->tag(false);
        if (element != expected)
            fail(std::string("expected a vector of ") + tagName(expected) + ", found a vector of " +
                 tagName(element));
        const std::uint32_t count = checkedCount(element);
        out.clear();
        // The count comes from the input, so a few bytes could ask for a huge allocation. A claim
        // of 1,000,000 elements reserves 4096, and the vector grows beyond that only as elements
        // are really read.
        out.reserve(std::min<std::uint32_t>(count, 4096));
        path_.push_back({{}, 0});
        for (std::uint32_t i = 0; i < count; ++i) {
            path_.back().index = i;
            // Starts from defaults, so fields missing from one element do not carry over from the
            // one before.
            E e{};
            value(e);
            out.push_back(std::move(e));
        }
        path_.pop_back();
    } else if constexpr (tag == Tag::Pointer)
        pointer(out);
    else if constexpr (tag == Tag::Record) {
        const std::string_view className = name();
        const RecordClass& c = classNamed(className);
        const RecordClass& expected = registeredClass(typeid(T));
        // Compares addresses, which relies on the registry handing out one RecordClass object per
        // class.
        if (&c != &expected) fail("expected class " + expected.name + ", found " + c.name);
        body(out);
    }
}

template <class R>
void Reader::pointer(std::shared_ptr<R>& out) {
    const std::uint8_t kind = u8();
    const RecordClass& expected = registeredClass(typeid(R));
    if (kind == static_cast<std::uint8_t>(PointerKind::Null)) {
        out.reset();
    } else if (kind == static_cast<std::uint8_t>(PointerKind::New)) {
        const RecordClass& c = classNamed(name());
        if (&c != &expected) fail("expected class " + expected.name + ", found " + c.name);
        const std::uint32_t index = newObject(c);
        out = std::static_pointer_cast<R>(objects_[index].object);
        body(*out);
        // Indexed again rather than through a kept reference: reading the body can add objects and
        // make the vector reallocate.
        objects_[index].done = true;
    } else if (kind == static_cast<std::uint8_t>(PointerKind::Shared)) {
        const Slot& slot = sharedObject(u32());
        // static_pointer_cast checks nothing, so a reference to an object of another class must be
        // stopped here.
        if (slot.type != &expected)
            fail("expected class " + expected.name + ", found a shared " + slot.type->name);
        out = std::static_pointer_cast<R>(slot.object);
    } else {
        fail("bad pointer kind " + std::to_string(kind));
    }
}

}  // namespace record
}  // namespace engine
