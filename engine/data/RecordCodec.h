#pragma once
// Saving records in our binary format and reading them back.
//
//   struct PlayerData {
//       int availableCredits = 0;
//       std::vector<std::shared_ptr<TrainData>> trains;
//       template <class V> void fields(V& v) { v("availableCredits", availableCredits); v("trains", trains);
//       }
//   };
//   RecordRegistry::registerRecord<PlayerData>("PlayerData");   // and every record class it holds
//   std::vector<std::uint8_t> bytes = encodeRecord(player);
//   Result<std::shared_ptr<PlayerData>> back = decodeRecord<PlayerData>(bytes);
//
// An object held by several shared pointers is written once and read back as one shared object.
// Reading creates registered classes only, checks the root class, skips fields the class no longer
// has, leaves missing fields at their defaults, and rejects anything malformed with an error that
// names the field; it never trusts a count, length or reference in the input.
// Writing an unregistered class is a programming error (std::logic_error).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/data/RecordRegistry.h"
#include "engine/data/RecordStream.h"
#include "engine/data/Result.h"

namespace engine {

template <record::Record T>
std::vector<std::uint8_t> encodeRecord(const T& root) {
    const RecordClass& c = record::registeredClass(typeid(T));
    record::Writer w;
    w.name(c.name);
    w.openObject(&root);
    w.body(root);
    return w.finish();
}

template <record::Record T>
Result<std::shared_ptr<T>> decodeRecord(std::span<const std::uint8_t> bytes,
                                        const DecodeLimits& limits = {}) {
    try {
        const RecordClass& expected = record::registeredClass(typeid(T));
        record::Reader r(bytes, limits);
        r.expectBytes(record::kMagic, "record header");
        const std::uint16_t version = r.u16();
        if (version != record::kFormatVersion)
            r.fail("format version " + std::to_string(version) + " is not supported");
        const RecordClass& root = r.classNamed(r.name());
        if (&root != &expected) r.fail("expected a " + expected.name + ", found a " + root.name);
        auto result = std::make_shared<T>();
        r.body(*result);
        r.expectBytes(record::kEndMarker, "end marker");
        r.expectEnd();
        return result;
    } catch (const std::exception& e) {
        return fail(std::string("cannot read record: ") + e.what());
    }
}

}  // namespace engine
