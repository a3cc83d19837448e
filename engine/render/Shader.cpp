/*
 * Looks up shader names in a fixed list, ignoring case.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <cctype>

namespace engine {

const std::vector<std::string>& Shader::all() {
    static const std::vector<std::string> names = {"Standard", "Unlit", "Transparent"};
    return names;
}

const std::string* Shader::Find(std::string_view name) {
    const auto same = [name](const std::string& known) {
        // The sizes must match first, because std::equal takes no end for the second range and
        // would read past a shorter name.
        return known.size() == name.size() &&
               std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    const auto& names = all();
    auto it = std::find_if(names.begin(), names.end(), same);
    // Points into the static list, so the pointer stays valid after the call.
    return it == names.end() ? nullptr : &*it;
}

}  // namespace engine
