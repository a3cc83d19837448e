#pragma once
// Record classes for fuzzing the binary record codec on its own: between them they hold every
// field type the codec knows, nested records, vectors of vectors, shared objects and a pointer to
// the record's own class.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/RecordRegistry.h"
#include "engine/data/Timestamp.h"

namespace fuzz {

enum class Kind { none = 0, first = 1, second = 7 };

struct Leaf {
    std::string name;
    std::int32_t count = 0;
    std::optional<std::string> nickname;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("count", count);
        v("nickname", nickname);
    }
};

struct Node {
    bool flag = false;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f32 = 0;
    double f64 = 0;
    std::string text;
    std::optional<std::string> maybe;
    Kind kind = Kind::none;
    engine::Timestamp when;
    std::vector<std::int32_t> ints;
    std::vector<bool> bools;
    std::vector<std::string> texts;
    std::vector<std::vector<std::int64_t>> grid;
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::vector<std::shared_ptr<Leaf>> shared;
    std::shared_ptr<Leaf> one;
    std::shared_ptr<Node> next;
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("i32", i32);
        v("i64", i64);
        v("f32", f32);
        v("f64", f64);
        v("text", text);
        v("maybe", maybe);
        v("kind", kind);
        v("when", when);
        v("ints", ints);
        v("bools", bools);
        v("texts", texts);
        v("grid", grid);
        v("leaf", leaf);
        v("leaves", leaves);
        v("shared", shared);
        v("one", one);
        v("next", next);
    }
};

// Another root class, so that inputs can name the wrong one.
struct Other {
    std::vector<std::shared_ptr<Node>> nodes;
    template <class V>
    void fields(V& v) {
        v("nodes", nodes);
    }
};

inline void registerSchema() {
    engine::RecordRegistry::registerRecord<Leaf>("Leaf");
    engine::RecordRegistry::registerRecord<Node>("Node");
    engine::RecordRegistry::registerRecord<Other>("Other");
}

}  // namespace fuzz
