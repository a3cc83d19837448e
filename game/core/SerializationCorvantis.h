#pragma once
// The base of every saved record. Its cloud copy is the Base64 text of exactly the bytes that the
// record's file holds (the engine's binary record format).
//
//   PlayerData& p = ...;
//   std::string cloud = p.Serialize(p);                       // also kept in p.serializedString
//   auto back = SerializationCorvantis::DeSerialize<PlayerData>(cloud);   // Result<shared_ptr<...>>
//
// `serializedString` is not a saved field: derived records list only their own fields, so it
// never stands inside a file or a cloud text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Base64.h"
#include "engine/data/RecordCodec.h"
#include "engine/data/Result.h"

class SerializationCorvantis {
  public:
    // The Base64 text produced by the last Serialize on this object.
    std::string serializedString;

    // Registers every record class of the saved records with the codec's whitelist (idempotent;
    // the file and cloud operations call it themselves).
    static void registerRecords();

    // The record's bytes as they are written to its file.
    template <engine::record::Record T>
    static std::vector<std::uint8_t> Encode(const T& record) {
        registerRecords();
        return engine::encodeRecord(record);
    }
    // Reads one record of class T; any other class, malformed or truncated bytes are an error.
    // A record class with afterLoad() gets it called on success.
    template <engine::record::Record T>
    static engine::Result<std::shared_ptr<T>> Decode(const std::vector<std::uint8_t>& bytes) {
        registerRecords();
        auto decoded = engine::decodeRecord<T>(bytes);
        if constexpr (requires(T & t) { t.afterLoad(); }) {
            if (decoded) (*decoded)->afterLoad();
        }
        return decoded;
    }

    // Encodes `object` (usually this record itself), keeps the Base64 text in serializedString and
    // returns it.
    template <engine::record::Record T>
    std::string Serialize(const T& object) {
        serializedString = engine::Base64::encode(Encode(object));
        return serializedString;
    }
    // Decodes a Base64 text and reads one record of class T from its bytes.
    template <engine::record::Record T>
    static engine::Result<std::shared_ptr<T>> DeSerialize(std::string_view text) {
        auto bytes = engine::Base64::decode(text);
        if (!bytes) return engine::fail("cannot read record: the text is not Base64");
        return Decode<T>(*bytes);
    }
    // The same with this object's own serializedString.
    template <engine::record::Record T>
    engine::Result<std::shared_ptr<T>> DeSerialize() const {
        return DeSerialize<T>(serializedString);
    }
};

// A list that several records can hold at once (a copied career scenario shares its stop list
// with the original). Saved as a shared object, so the sharing survives a save and a load.
template <class E>
struct SharedList : std::vector<E> {
    using std::vector<E>::vector;

    template <class V>
    void fields(V& v) {
        v("items", static_cast<std::vector<E>&>(*this));
    }
};

using IntList = SharedList<int>;
