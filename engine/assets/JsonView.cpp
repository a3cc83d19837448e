/*
 * Answers questions about a JSON node through a plain pointer, so a view is cheap to copy but
 * valid only while the document lives unchanged. An absent view fails every type test and has size
 * 0, and looking inside it gives another absent view, so lookups can be chained and tested once at
 * the end.
 */
#include "engine/assets/JsonView.h"

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"

namespace engine {

bool JsonView::isNull() const {
    return node_ && node_->is_null();
}
bool JsonView::isBool() const {
    return node_ && node_->is_boolean();
}
bool JsonView::isInteger() const {
    return node_ && node_->is_number_integer();
}
bool JsonView::isNumber() const {
    return node_ && node_->is_number();
}
bool JsonView::isString() const {
    return node_ && node_->is_string();
}
bool JsonView::isArray() const {
    return node_ && node_->is_array();
}
bool JsonView::isObject() const {
    return node_ && node_->is_object();
}

// Like asDouble and asString, this needs a present value of the right type: the pointer is
// followed untested, so call isBool first.
bool JsonView::asBool() const {
    return node_->get<bool>();
}

bool JsonView::toInt64(std::int64_t& out) const {
    if (!node_) return false;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this branch must come first: 18446744073709551615 is refused here instead of
    // turning into -1 below.
    if (node_->is_number_unsigned()) {
        auto u = node_->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (node_->is_number_integer()) {
        out = node_->get<std::int64_t>();
        return true;
    }
    return false;
}

bool JsonView::toUint64(std::uint64_t& out) const {
    if (!node_) return false;
    if (node_->is_number_unsigned()) {
        out = node_->get<std::uint64_t>();
        return true;
    }
    if (node_->is_number_integer()) {
        auto i = node_->get<std::int64_t>();
        // Without this test -1 would wrap to 18446744073709551615.
        if (i < 0) return false;
        out = static_cast<std::uint64_t>(i);
        return true;
    }
    return false;
}

double JsonView::asDouble() const {
    return node_->get<double>();
}

const std::string& JsonView::asString() const {
    return node_->get_ref<const std::string&>();
}

std::size_t JsonView::size() const {
    // The library reports size 1 for a string or number; here only containers have elements.
    if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
    return node_->size();
}

JsonView JsonView::at(std::size_t index) const {
    if (!node_ || !node_->is_array() || index >= node_->size()) return {};
    return JsonView((*node_)[index]);
}

JsonView JsonView::member(std::string_view key) const {
    if (!node_ || !node_->is_object()) return {};
    auto it = node_->find(key);
    // A member holding null is found and gives a present view, unlike a missing one.
    if (it == node_->end()) return {};
    return JsonView(*it);
}

std::vector<std::string> JsonView::keys() const {
    std::vector<std::string> out;
    if (!node_ || !node_->is_object()) return out;
    for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
    return out;
}

const char* JsonView::kindName() const {
    if (!node_) return "nothing";
    const char* kind = jsonio::kindName(*node_);
    return kind ? kind : "an unsupported value";
}

}  // namespace engine
