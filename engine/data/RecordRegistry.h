#pragma once
// The whitelist of record classes the binary codec may write and create, by class name.
//   RecordRegistry::registerRecord<PlayerData>("PlayerData");
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/data/RecordFormat.h"

namespace engine {

namespace record {
class Reader;
template <class T>
void readBodyInto(Reader& reader, void* object);
}  // namespace record

struct RecordClass {
    std::string name;
    std::type_index type = typeid(void);
    std::shared_ptr<void> (*create)() = nullptr;
    void (*readBody)(record::Reader&, void*) = nullptr;
};

class RecordRegistry {
  public:
    // Registering the same class under the same name again does nothing; giving a name or a class
    // a second meaning is a programming error (std::logic_error).
    template <record::Record T>
    static void registerRecord(std::string name) {
        RecordClass c;
        c.name = std::move(name);
        c.type = typeid(T);
        c.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        c.readBody = &record::readBodyInto<T>;
        add(std::move(c));
    }

    static const RecordClass* find(std::string_view name);
    static const RecordClass* find(std::type_index type);
    template <class T>
    static const RecordClass* find() {
        return find(std::type_index(typeid(T)));
    }
    static bool isRegistered(std::string_view name) { return find(name) != nullptr; }

    static void reset();

  private:
    static void add(RecordClass c);
};

}  // namespace engine

#include "engine/data/RecordStream.h"
