#pragma once
// The shaders the renderer draws with, found by name. A material names its shader; content made
// elsewhere may name one by a name the renderer knows under another spelling, and re-binding a
// material to the shader found by its name puts it right.
//
//   if (const std::string* s = Shader::Find(material.shader)) material.shader = *s;
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
  public:
    // The renderer's shader of that name (compared without regard to case); null when there is none.
    static const std::string* Find(std::string_view name);
    // Every shader the renderer knows.
    static const std::vector<std::string>& all();
};

}  // namespace engine
