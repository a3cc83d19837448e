/*
 * Keeps materials by name for one world and fills the store from code or from JSON files. A
 * request looks in the map first; on a miss, load reads a file and has fromJsonText build the
 * material, while getOrCreate makes a plain one. Both then store the result, so later requests
 * under that name share one object. Callers hold shared pointers, and dropUnused reads the owner
 * count to decide which entries go.
 */
#include "engine/render/MaterialLibrary.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

namespace engine {

MaterialLibrary& MaterialLibrary::of(World& world) {
    return world.service<MaterialLibrary>();
}
MaterialLibrary& MaterialLibrary::current() {
    return of(World::current());
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
    if (!material) return;
    // The key is a copy of the name, so renaming the material later does not move its entry.
    // Holders of a replaced material keep the old object.
    materials_[material->name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::getOrCreate(const std::string& name, const Color& color) {
    // The colour counts only when the material is made; an existing one comes back unchanged.
    if (auto m = find(name)) return m;
    auto m = std::make_shared<Material>(name, color);
    materials_[name] = m;
    return m;
}

int MaterialLibrary::dropUnused() {
    int dropped = 0;
    for (auto it = materials_.begin(); it != materials_.end();) {
        // A count of 1 is the map's own pointer, so nobody else owns the material. The loop goes
        // on from what erase returns, because the erased iterator is no longer valid.
        if (it->second.use_count() == 1) {
            it = materials_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

namespace {
bool readColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // Each pass reads the two digits after s[i]: i is 0, 2, 4 and, with nine characters, 6.
        // "#FF8000" gives 1, 128/255 (about 0.5) and 0, and alpha stays 1.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned v = 0;
            for (int k = 1; k <= 2; ++k) {
                char ch = s[i + static_cast<std::size_t>(k)];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return false;
                v = v * 16 + static_cast<unsigned>(d);
            }
            c[i / 2] = static_cast<float>(v) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            // Numbers are taken as they stand, neither scaled from 0..255 nor clamped.
            c[i] = j[i].get<float>();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::fromJsonText(std::string_view text, std::string name,
                                                        std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<Material> {
        if (error) *error = "material \"" + name + "\": " + what;
        return nullptr;
    };
    // With exceptions off, bad JSON comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto m = std::make_shared<Material>();
    // Copied, not moved, because fail still needs the name for its messages.
    m->name = name;
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) return fail("\"shader\" is not a string");
        m->shader = it->get<std::string>();
    }
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_object()) return fail("\"colors\" is not an object");
        for (auto& [key, value] : it->items()) {
            Color c;
            if (!readColor(value, c))
                return fail("colour \"" + key + "\" is neither \"#RRGGBB[AA]\" nor 3 or 4 numbers");
            m->setColor(key, c);
        }
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) return fail("\"floats\" is not an object");
        for (auto& [key, value] : it->items()) {
            if (!value.is_number()) return fail("float \"" + key + "\" is not a number");
            m->setFloat(key, value.get<float>());
        }
    }
    return m;
}

std::shared_ptr<Material> MaterialLibrary::load(std::string_view name) {
    if (auto m = find(name)) return m;
    std::filesystem::path path = Paths::resources() / "Materials" / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warning("material \"" + std::string(name) + "\" not found (no file " + path.string() + ")");
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto m = fromJsonText(text, std::string(name), &error);
    if (!m) {
        log::warning(error);
        return nullptr;
    }
    // Only a success is stored, so a missing or malformed file is tried and logged again at the
    // next call.
    materials_[std::string(name)] = m;
    return m;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : materials_) out.push_back(name);
    return out;
}

}  // namespace engine
