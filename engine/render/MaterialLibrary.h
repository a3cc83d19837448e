#pragma once
// Shared materials by name, one library per world (content refers to them by name).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

class World;

class MaterialLibrary {
  public:
    static MaterialLibrary& of(World& world);
    static MaterialLibrary& current();

    // Adds or replaces the material under its name.
    void add(std::shared_ptr<Material> material);
    std::shared_ptr<Material> find(std::string_view name) const;
    // The named material, or the one described by `<resources>/Materials/<name>.json` (kept in the
    // library once read): {"shader": "...", "colors": {"_Color": "#RRGGBB[AA]" or [r, g, b(, a)]},
    // "floats": {"_Glossiness": 0.5}}. None, with the reason in the log, when neither exists.
    std::shared_ptr<Material> load(std::string_view name);
    // A material from that description; none, with the reason in `error`, when it is malformed.
    static std::shared_ptr<Material> fromJsonText(std::string_view text, std::string name,
                                                  std::string* error = nullptr);
    // The named material, made with this colour when the library has none.
    std::shared_ptr<Material> getOrCreate(const std::string& name, const Color& color = colors::white);
    std::vector<std::string> names() const;
    void reset() { materials_.clear(); }
    // Forgets the materials that only the library holds; returns how many.
    int dropUnused();

  private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
