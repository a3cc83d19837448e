/*
 * Registers a component whose fields share the names "type" and "enabled" with the keys of a
 * component record, and checks that a nested "fields" object keeps the two apart and that misuse
 * of it is refused with an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
// A component whose own fields are named like the keys of a component record.
class Typed : public engine::Component {
    ENGINE_COMPONENT(Typed)
    int type = 0;
    // The default differs from the value in the prefab's "fields" object, so a true result can
    // only come from there.
    bool enabled = false;
    std::string label;

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("enabled", enabled);
        v("label", label);
    }
};
}  // namespace

TEST(PrefabComponentFields, AFieldsObjectCarriesFieldsNamedLikeTheRecordKeys) {
    engine::World world;
    engine::ComponentRegistry::registerComponent<Typed>("Typed");
    engine::Object* t = engine::Resources::loadFromText(
        R"({"name": "T", "components": [{"type": "Typed", "enabled": false,
             "fields": {"type": 4, "enabled": true, "label": "x"}}]})",
        "T");
    ASSERT_NE(t, nullptr);
    auto* c = t->getComponent<Typed>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 4);
    EXPECT_TRUE(c->enabled);
    // The field hides the base class's method of the same name, so the cast is needed to call it.
    // The record's own false must have arrived there.
    EXPECT_FALSE(static_cast<engine::Component*>(c)->enabled());
    EXPECT_EQ(c->label, "x");

    struct Case {
        const char* json;
        const char* error;
    };
    // In turn: a field left beside the "fields" object, a "fields" value that is no object, and an
    // unknown name inside it.
    for (const Case& k : {Case{R"({"components": [{"type": "Typed", "fields": {"type": 1}, "label": "x"}]})",
                               "belongs inside"},
                          Case{R"({"components": [{"type": "Typed", "fields": 3}]})", "must be an object"},
                          Case{R"({"components": [{"type": "Typed", "fields": {"nope": 1}}]})", "nope"}}) {
        engine::LogCapture log;
        EXPECT_EQ(engine::Resources::loadFromText(k.json, "Bad"), nullptr) << k.json;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, k.error)) << log.text();
    }
    // The registry is used without a world, so the type is removed by hand to keep it from later
    // tests.
    engine::ComponentRegistry::unregisterComponent("Typed");
}
