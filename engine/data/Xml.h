#pragma once
// A small XML tree over pugixml: elements with a name, their text and their child elements.
//
//   auto root = engine::Xml::parse(text);          // Result<XmlElement>: the document element
//   for (const XmlElement& e : root->children) ... e.child("label") ...
//   std::string text = engine::Xml::write(root);    // with the XML declaration
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Result.h"

namespace engine {

struct XmlElement {
    std::string name;
    std::string text;  // the element's own text (its first text node)
    std::vector<XmlElement> children;

    // The first child of that name; null when none.
    const XmlElement* child(std::string_view childName) const;
    // Appends a child holding a text.
    XmlElement& add(std::string childName, std::string childText = {});
};

class Xml {
  public:
    // The document element; a malformed text, or one without an element, is an error.
    static Result<XmlElement> parse(std::string_view text);
    static std::string write(const XmlElement& root);
};

}  // namespace engine
