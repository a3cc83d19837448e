/*
 * Turns primitive values, names and object references into bytes and back. The writer appends to
 * one buffer, while the reader moves a position through the input and checks the remaining length
 * before it takes anything. Both sides number names in order of first appearance, so they must
 * pass through them in the same sequence, even in fields that are skipped. Malformed input ends in
 * Reader::fail(), which throws with the path to the current field.
 */
#include "engine/data/RecordStream.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine::record {

const char* tagName(Tag tag) {
    switch (tag) {
        case Tag::End:
            return "end";
        case Tag::Bool:
            return "bool";
        case Tag::Int32:
            return "int32";
        case Tag::Int64:
            return "int64";
        case Tag::Float:
            return "float";
        case Tag::Double:
            return "double";
        case Tag::String:
            return "string";
        case Tag::NullableString:
            return "nullable string";
        case Tag::Time:
            return "time";
        case Tag::Vector:
            return "vector";
        case Tag::Record:
            return "record";
        case Tag::Pointer:
            return "pointer";
    }
    return "unknown";
}

// Each result must be at least 1, because checkedCount() divides by it. A vector takes 5 bytes
// when empty (element tag plus u32 count), and a record takes 2 (a one-byte name number plus the
// End tag).
std::size_t minimumSize(Tag tag) {
    switch (tag) {
        case Tag::Bool:
            return 1;
        case Tag::Int32:
            return 4;
        case Tag::Int64:
            return 8;
        case Tag::Float:
            return 4;
        case Tag::Double:
            return 8;
        case Tag::String:
            return 4;
        case Tag::NullableString:
            return 1;
        case Tag::Time:
            return 8;
        case Tag::Vector:
            return 5;
        case Tag::Record:
            return 2;
        case Tag::Pointer:
            return 1;
        case Tag::End:
            return 1;
    }
    return 1;
}

// Throws for an unregistered class. encodeRecord() lets that exception out, while decodeRecord()
// turns it into an error result.
const RecordClass& registeredClass(const std::type_info& type) {
    const RecordClass* c = RecordRegistry::find(std::type_index(type));
    if (!c) throw std::logic_error(std::string("record class ") + type.name() + " is not registered");
    return *c;
}

void logCycle(const std::string& className) {
    log::error("record codec: a " + className + " refers back to itself; the reference is saved as null");
}

// ---------------------------------------------------------------- writer

Writer::Writer() {
    // The header goes out on construction, so whatever the caller writes first lands right behind
    // the version.
    out_.reserve(256);
    raw(kMagic, sizeof kMagic);
    u16(kFormatVersion);
}

std::vector<std::uint8_t> Writer::finish() {
    raw(kEndMarker, sizeof kEndMarker);
    // Moves the buffer out, so finish() is the writer's last call.
    return std::move(out_);
}

void Writer::raw(const void* data, std::size_t size) {
    // An empty string_view may hold a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + size);
    std::memcpy(out_.data() + at, data, size);
}

void Writer::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
}
void Writer::u32(std::uint32_t v) {
    // Shifting out the lowest byte first gives little endian on any host: 0x01020304 becomes 04 03
    // 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Writer::u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Writer::varint(std::uint32_t v) {
    // Seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes AC
    // 02: the low seven bits 0x2C with 0x80 added, then 300 >> 7 = 2.
    while (v >= 0x80) {
        u8(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
}
void Writer::string(std::string_view s) {
    if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("string too long");
    u32(static_cast<std::uint32_t>(s.size()));
    raw(s.data(), s.size());
}
void Writer::name(std::string_view s) {
    auto it = names_.find(std::string(s));
    // Numbers are stored one higher because 0 announces a new name. The third distinct name has
    // number 2, so its repeats are written as 3.
    if (it != names_.end()) return varint(it->second + 1);
    names_.emplace(std::string(s), static_cast<std::uint32_t>(names_.size()));
    varint(0);
    varint(static_cast<std::uint32_t>(s.size()));
    raw(s.data(), s.size());
}

// ---------------------------------------------------------------- reader

Reader::Reader(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
    : bytes_(bytes), limits_(limits) {
    if (bytes.size() > limits.maxBytes)
        fail("record of " + std::to_string(bytes.size()) + " bytes is too large");
}

Reader::Depth::Depth(Reader& reader) : r(reader) {
    // Bounds recursion, so deeply nested input ends in an error and not in a stack overflow.
    if (++r.depth_ > r.limits_.maxDepth) r.fail("nested too deeply");
}

void Reader::fail(const std::string& message) const {
    std::string where;
    for (const Step& step : path_) {
        // An index of zero or more marks a vector element, a negative one a field. The steps
        // trains, 2, name give "trains[2].name".
        if (step.index >= 0) {
            where += "[" + std::to_string(step.index) + "]";
        } else {
            if (!where.empty()) where += '.';
            where += step.field;
        }
    }
    throw DecodeError((where.empty() ? "" : where + ": ") + message + " (at byte " + std::to_string(pos_) +
                      ")");
}

std::uint8_t Reader::u8() {
    if (remaining() < 1) fail("unexpected end of data");
    return bytes_[pos_++];
}
std::uint16_t Reader::u16() {
    if (remaining() < 2) fail("unexpected end of data");
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}
std::uint32_t Reader::u32() {
    if (remaining() < 4) fail("unexpected end of data");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}
std::uint64_t Reader::u64() {
    if (remaining() < 8) fail("unexpected end of data");
    std::uint64_t v = 0;
    // Each byte is widened before the shift: as a plain int it could not be shifted by 32 or more.
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}
std::uint32_t Reader::varint() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = u8();
        // The fifth byte may add only bits 28 to 31, so its upper half must be zero. That also
        // rules out a continuation bit, so no number runs past five bytes.
        if (shift == 28 && (b & 0xF0)) fail("bad variable-length number");
        v |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    fail("bad variable-length number");
}
std::string Reader::string() {
    const std::uint32_t length = u32();
    // Both length checks come before the string is built, so a false length cannot cause a huge
    // allocation.
    if (length > limits_.maxStringLength) fail("string of " + std::to_string(length) + " bytes is too long");
    if (length > remaining())
        fail("string of " + std::to_string(length) + " bytes runs past the end of data");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
}
Tag Reader::tag(bool endAllowed) {
    const std::uint8_t t = u8();
    // Tag 0 closes a body and is accepted only where the caller expects that. A vector's element
    // tag, for one, cannot be End.
    if (t > kLastTag || (t == 0 && !endAllowed)) fail("unknown type tag " + std::to_string(t));
    return static_cast<Tag>(t);
}
std::string_view Reader::name() {
    const std::uint32_t n = varint();
    if (n > 0) {
        // n is one above the name's number, so 3 means names_[2]. A number not yet given out is an
        // error.
        if (n - 1 >= names_.size()) fail("bad name number " + std::to_string(n - 1));
        return names_[n - 1];
    }
    const std::uint32_t length = varint();
    if (length > limits_.maxNameLength) fail("name of " + std::to_string(length) + " bytes is too long");
    if (length > remaining()) fail("name runs past the end of data");
    if (names_.size() >= limits_.maxNames) fail("too many names");
    // Stored only after the checks, and also when the name belongs to a skipped field, since later
    // references count it.
    names_.emplace_back(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return names_.back();
}
void Reader::expectBytes(const char (&expected)[4], const char* what) {
    if (remaining() < 4 || std::memcmp(bytes_.data() + pos_, expected, 4) != 0)
        fail(std::string("no ") + what);
    pos_ += 4;
}
void Reader::expectEnd() const {
    if (remaining() != 0) fail(std::to_string(remaining()) + " bytes after the end marker");
}

const RecordClass& Reader::classNamed(std::string_view name) {
    const RecordClass* c = RecordRegistry::find(name);
    if (!c) fail("unknown class '" + std::string(name) + "'");
    return *c;
}

std::uint32_t Reader::checkedCount(Tag element) {
    const std::uint32_t count = u32();
    if (count > limits_.maxCount) fail("vector of " + std::to_string(count) + " elements is too long");
    // Dividing avoids the overflow that count times size could cause. With 40 bytes left, an int32
    // vector can have at most 10 elements.
    if (count > remaining() / minimumSize(element))
        fail("vector of " + std::to_string(count) + " elements runs past the end of data");
    // The running total covers the whole input, so many vectors that each pass the single limit
    // are still bounded together.
    totalCount_ += count;
    if (totalCount_ > limits_.maxTotalCount) fail("too many vector elements");
    return count;
}

std::uint32_t Reader::newObject(const RecordClass& c) {
    if (objects_.size() >= limits_.maxObjects) fail("too many objects");
    // The object gets its slot before its body is read, so objects nested inside it receive higher
    // numbers. Callers get an index because objects_ may grow during that reading.
    objects_.push_back({c.create(), &c, false});
    return static_cast<std::uint32_t>(objects_.size() - 1);
}

const Reader::Slot& Reader::sharedObject(std::uint32_t index) {
    if (index >= objects_.size()) fail("bad object reference " + std::to_string(index));
    // A slot not yet done belongs to an object whose body is still being read, so the reference
    // comes from inside that object. Accepting it would hand out a half-filled object and form a
    // cycle of shared pointers.
    if (!objects_[index].done) fail("object " + std::to_string(index) + " refers back to itself");
    return objects_[index];
}

void Reader::skipBody() {
    eachField([this](std::string_view, Tag t) { skip(t); });
}

void Reader::skip(Tag t) {
    // Compares before moving, so pos_ cannot pass the end of the input.
    auto advance = [&](std::size_t n) {
        if (n > remaining()) fail("unexpected end of data");
        pos_ += n;
    };
    switch (t) {
        case Tag::Bool:
            if (u8() > 1) fail("bad bool value");
            return;
        case Tag::Int32:
        case Tag::Float:
            return advance(4);
        case Tag::Int64:
        case Tag::Double:
        case Tag::Time:
            return advance(8);
        case Tag::String:
            string();
            return;
        case Tag::NullableString: {
            const std::uint8_t present = u8();
            if (present > 1) fail("bad null flag " + std::to_string(present));
            if (present) string();
            return;
        }
        case Tag::Vector: {
            Depth depth(*this);
            const Tag element = tag(false);
            const std::uint32_t count = checkedCount(element);
            // Adds a step for the element, so that an error inside a skipped vector still names
            // its index.
            path_.push_back({{}, 0});
            for (std::uint32_t i = 0; i < count; ++i) {
                path_.back().index = i;
                skip(element);
            }
            path_.pop_back();
            return;
        }
        case Tag::Record:
            // The class must be registered even though its values are dropped, and reading the
            // name keeps the numbering in step.
            classNamed(name());
            return skipBody();
        case Tag::Pointer: {
            // Objects in fields this program no longer has are still read: other fields may share them.
            const std::uint8_t kind = u8();
            if (kind == static_cast<std::uint8_t>(PointerKind::Null)) return;
            if (kind == static_cast<std::uint8_t>(PointerKind::Shared)) {
                sharedObject(u32());
                return;
            }
            if (kind != static_cast<std::uint8_t>(PointerKind::New))
                fail("bad pointer kind " + std::to_string(kind));
            const RecordClass& c = classNamed(name());
            const std::uint32_t index = newObject(c);
            // The body is read into a real object, not skipped. The slot is looked up again
            // afterwards because nested objects may have made objects_ reallocate.
            c.readBody(*this, objects_[index].object.get());
            objects_[index].done = true;
            return;
        }
        // End has no value to skip, so it leaves the switch and is reported as an error.
        case Tag::End:
            break;
    }
    fail("unknown type tag");
}

}  // namespace engine::record
