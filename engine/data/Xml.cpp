/*
 * Copies between pugixml's document and a plain tree of XmlElement values, recursing one call per
 * element. Parsing builds the whole tree before the document goes out of scope, so the result
 * holds no pugixml nodes. Attributes are not carried over, and neither are comments.
 */
#include "engine/data/Xml.h"

#include <pugixml.hpp>

#include <sstream>

namespace engine {

namespace {

XmlElement read(const pugi::xml_node& node) {
    XmlElement e;
    e.name = node.name();
    e.text = node.text().get();
    for (const pugi::xml_node& c : node.children())
        if (c.type() == pugi::node_element) e.children.push_back(read(c));
    return e;
}

void put(pugi::xml_node parent, const XmlElement& e) {
    pugi::xml_node node = parent.append_child(e.name.c_str());
    // Text goes ahead of the child elements wherever it stood in a parsed source, and an empty
    // text adds no node.
    if (!e.text.empty()) node.append_child(pugi::node_pcdata).set_value(e.text.c_str());
    for (const XmlElement& c : e.children) put(node, c);
}

}  // namespace

const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// The returned reference lasts only until the next add() on the same element, which may move the
// children.
XmlElement& XmlElement::add(std::string childName, std::string childText) {
    children.push_back(XmlElement{std::move(childName), std::move(childText), {}});
    return children.back();
}

Result<XmlElement> Xml::parse(std::string_view text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        return fail(std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    const pugi::xml_node root = doc.document_element();
    if (!root) return fail("the XML text has no element");
    return read(root);
}

std::string Xml::write(const XmlElement& root) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    put(doc, root);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

}  // namespace engine
