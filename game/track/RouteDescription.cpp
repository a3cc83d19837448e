/*
 * Converts a route between its JSON text and a RouteDescription in memory. Parsing passes a path
 * such as `tracks[2].name` along with the JSON values, and the first failed check ends the whole
 * parse with a RouteFormatError that names the spot. The top-level lists are read in a fixed
 * order, because default stop names are derived from stations already stored. The checks cover
 * shape, type and range; whether a named track or station exists is not looked up, so a parsed
 * route may still refer to one it lacks. Writing uses the same keys and leaves out several values
 * that equal the reader's defaults.
 */
#include "game/track/RouteDescription.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data/Files.h"

using nlohmann::json;

namespace {

// Checked access to the JSON tree. It holds no data: a reading method gets the value and, in
// `where`, the path to it, then returns the converted value or throws through fail(), so callers
// need no error handling of their own. Only known keys are looked up, so extra keys in a route are
// ignored.
class Reader {
  public:
    // The object test comes first because find() on a non-object gives end(), which would be
    // reported as a missing key instead of a wrong type. The result refers into the document,
    // which must outlive it. A key that is present but null passes here and is left to the
    // caller's type check.
    const json& require(const json& object, const char* key, const std::string& where) {
        if (!object.is_object()) fail(where, "must be an object");
        auto it = object.find(key);
        if (it == object.end()) fail(where + "." + key, "is missing");
        return *it;
    }
    // Messages read like `tracks[2].name: is missing`. As this never returns, the code after a
    // failed check may rely on the condition that was tested.
    [[noreturn]] void fail(const std::string& where, const std::string& what) {
        throw RouteFormatError(where + ": " + what);
    }
    std::string text(const json& object, const char* key, const std::string& where) {
        const json& v = require(object, key, where);
        if (!v.is_string()) fail(where + "." + key, "must be a text");
        return v.get<std::string>();
    }
    // contains() is false for anything but an object, so a wrong element gets the fallback here;
    // callers also read a required key from it, and that rejects it. A key that is present with
    // null is not absent and fails as a non-text.
    std::string textOr(const json& object, const char* key, const std::string& where, std::string fallback) {
        if (!object.contains(key)) return fallback;
        return text(object, key, where);
    }
    // Coordinates, positions, offsets and steps stay within a thousand kilometres: farther out a
    // float's resolution grows coarser than a few centimetres, and far larger values overflow the
    // track geometry.
    float number(const json& v, const std::string& where) {
        if (!v.is_number()) fail(where, "must be a number");
        const double d = v.get<double>();
        // The comparison is negated so that NaN, which is not <= anything, would fail too. It is
        // made on the double before narrowing to float; both limits themselves pass.
        if (!(std::fabs(d) <= 1e6)) fail(where, "must be a number from -1000000 to 1000000");
        return static_cast<float>(d);
    }
    float number(const json& object, const char* key, const std::string& where) {
        return number(require(object, key, where), where + "." + key);
    }
    int integer(const json& object, const char* key, const std::string& where) {
        const json& v = require(object, key, where);
        if (!v.is_number_integer()) fail(where + "." + key, "must be a whole number");
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
        // each is compared in its own type: 2147483648 fails in the first branch, -2147483649 in
        // the second. Without this, get<int>() would narrow silently to another number. A value
        // written as 1.0 is a floating-point number and is refused above.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                              : std::in_range<int>(v.get<std::int64_t>());
        if (!fits) fail(where + "." + key, "must be a whole number from -2147483648 to 2147483647");
        return v.get<int>();
    }
    bool flag(const json& object, const char* key, const std::string& where, bool fallback) {
        if (!object.contains(key)) return fallback;
        const json& v = object.at(key);
        if (!v.is_boolean()) fail(where + "." + key, "must be true or false");
        return v.get<bool>();
    }
    template <class E>
    E name(const json& object, const char* key, const std::string& where, std::optional<E> fallback = {}) {
        // Without a fallback an absent key falls through to text(), which reports it as missing. A
        // name that is present but unknown is an error even when there is a fallback.
        if (!object.contains(key) && fallback) return *fallback;
        std::string n = text(object, key, where);
        E out{};
        if (!engine::enumFromName(n, out)) fail(where + "." + key, "unknown value \"" + n + "\"");
        return out;
    }
    RoutePosition position(const json& object, const std::string& where, const char* key = "at",
                           const char* endKey = "fromEnd") {
        RoutePosition p;
        bool hasAt = object.contains(key);
        bool hasEnd = object.contains(endKey);
        // Equal flags mean that both keys or neither are present. A non-object has neither, so it
        // ends here as well, and the at() below can count on its key being there.
        if (hasAt == hasEnd)
            fail(where, std::string("needs exactly one of \"") + key + "\" and \"" + endKey + "\"");
        p.fromEnd = hasEnd;
        p.value = number(object.at(hasEnd ? endKey : key), where + "." + (hasEnd ? endKey : key));
        return p;
    }
    glm::vec3 point(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 3) fail(where, "must be [x, y, z]");
        return {number(v[0], where + "[0]"), number(v[1], where + "[1]"), number(v[2], where + "[2]")};
    }
    std::vector<glm::vec3> points(const json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "must be a list of points");
        std::vector<glm::vec3> out;
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(point(v[i], element(where, i)));
        return out;
    }
    std::vector<std::string> texts(const json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "must be a list");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) fail(element(where, i), "must be a text");
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }
    // A list that must be there and hold exactly `count` elements; `what` says how many.
    const json& fixedList(const json& object, const char* key, const std::string& where, std::size_t count,
                          const char* what) {
        const json& v = require(object, key, where);
        if (!v.is_array() || v.size() != count) fail(where + "." + key, what);
        return v;
    }
    // Calls read(element, where, index) for every element of a top-level list; an absent list is empty.
    template <class Read>
    void eachOf(const json& root, const char* key, Read read) {
        const json& items = list(root, key);
        for (std::size_t i = 0; i < items.size(); ++i) read(items[i], element(key, i), i);
    }
    static std::string element(const std::string& where, std::size_t index) {
        return where + "[" + std::to_string(index) + "]";
    }

  private:
    const json& list(const json& root, const char* key) {
        // Static because a reference is returned: a local array would be gone before eachOf()
        // iterates over it.
        static const json empty = json::array();
        if (!root.contains(key)) return empty;
        const json& v = root.at(key);
        if (!v.is_array()) fail(key, "must be a list");
        // Checked before any element is converted, so an oversized list costs no further work. The
        // key alone serves as the path, since these lists sit at the top level.
        if (v.size() > RouteDescription::maxListElements)
            fail(key, "has " + std::to_string(v.size()) + " elements, more than the " +
                          std::to_string(RouteDescription::maxListElements) + " a route may have");
        return v;
    }
};

// Counterpart of Reader::position(): exactly one of the two keys is written, so the result can be
// read back. A value of 120 with fromEnd set becomes `"fromEnd": 120`. The object is taken by
// value and returned extended, which lets calls be nested for a second position.
json positionJson(const RoutePosition& p, json object, const char* key = "at",
                  const char* endKey = "fromEnd") {
    object[p.fromEnd ? endKey : key] = p.value;
    return object;
}

json pointJson(const glm::vec3& p) {
    return json::array({p.x, p.y, p.z});
}

// A JSON list of write(element) for every element.
template <class Range, class Write>
json listJson(const Range& elements, Write write) {
    json out = json::array();
    for (const auto& e : elements) out.push_back(write(e));
    return out;
}

json pointsJson(const std::vector<glm::vec3>& points) {
    return listJson(points, pointJson);
}

}  // namespace

// Counts from one and pads to three digits: index 0 with "Signal" gives "Signal001", index 999
// gives "Signal1000". The buffer holds 31 characters and snprintf cuts off the rest, so prefixes
// must stay short.
std::string RouteDescription::numberedName(const char* prefix, std::size_t index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%03zu", prefix, index + 1);
    return buf;
}

// Station 3 named "North" with platform 2 gives "North P2 F" for forward; if no station has that
// id, the result is "Station3 P2 F". An unknown id is therefore no error here.
std::string RouteDescription::stopName(const RoutePlatform& platform, Direction direction) const {
    const RouteStation* st = station(platform.station);
    return (st ? st->name : "Station" + std::to_string(platform.station)) + " P" +
           std::to_string(platform.platform) + (direction == Direction::forward ? " F" : " B");
}

// A linear search in which the first match wins if ids repeat. The pointer refers into `stations`
// and becomes invalid when that vector grows or is replaced.
const RouteStation* RouteDescription::station(int stationId) const {
    for (const auto& s : stations)
        if (s.id == stationId) return &s;
    return nullptr;
}

const RouteTrack* RouteDescription::track(const std::string& trackName) const {
    for (const auto& t : tracks)
        if (t.name == trackName) return &t;
    return nullptr;
}

namespace {

RouteTrack readTrack(Reader& r, const json& t, const std::string& where) {
    RouteTrack track;
    track.name = r.text(t, "name", where);
    bool hasPoints = t.is_object() && t.contains("points");
    bool hasParallel = t.is_object() && t.contains("parallel");
    // A track has its own points or is derived from another track, never both. toJson() makes the
    // same choice by testing whether `parallel` is set.
    if (hasPoints == hasParallel) r.fail(where, "needs exactly one of \"points\" and \"parallel\"");
    if (hasPoints) {
        track.points = r.points(t.at("points"), where + ".points");
        return track;
    }
    const json& p = t.at("parallel");
    std::string pw = where + ".parallel";
    RouteParallel par;
    par.track = r.text(p, "track", pw);
    // Start and end each pick their own reference: `"from": 100, "toEnd": 50` stores 100 without
    // the fromEnd flag and 50 with it. Whether the start lies before the end is not tested here.
    par.from = r.position(p, pw, "from", "fromEnd");
    par.to = r.position(p, pw, "to", "toEnd");
    par.offset = r.number(p, "offset", pw);
    if (p.contains("offsetEnd")) par.offsetEnd = r.number(p, "offsetEnd", pw);
    if (p.contains("step")) par.step = r.number(p, "step", pw);
    // Tested outside the optional read, so the default step has to satisfy the rule as well.
    if (par.step <= 0.0f) r.fail(pw + ".step", "must be above 0");
    par.reverse = r.flag(p, "reverse", pw, false);
    track.parallel = par;
    return track;
}

RouteSwitch readSwitch(Reader& r, const json& s, const std::string& where) {
    RouteSwitch sw;
    sw.name = r.text(s, "name", where);
    // The exact count is needed because the loop fills both fixed slots of `sw.ends`; the order in
    // the list decides which end is 0 and which is 1.
    const json& ends = r.fixedList(s, "ends", where, 2, "must hold two ends");
    for (std::size_t k = 0; k < 2; ++k) {
        std::string ew = Reader::element(where + ".ends", k);
        sw.ends[k].track = r.text(ends[k], "track", ew);
        sw.ends[k].at = r.position(ends[k], ew);
        sw.ends[k].enter = r.name<Direction>(ends[k], "enter", ew);
        sw.ends[k].force = r.flag(ends[k], "force", ew, false);
    }
    if (s.contains("via")) sw.via = r.points(s.at("via"), where + ".via");
    sw.switched = r.flag(s, "switched", where, false);
    return sw;
}

// A stop without a name is named after its station, platform and direction, so the stations come first.
RoutePlatform readPlatform(Reader& r, const json& p, const std::string& where, const RouteDescription& d) {
    RoutePlatform platform;
    platform.station = r.integer(p, "station", where);
    platform.platform = r.integer(p, "platform", where);
    platform.track = r.text(p, "track", where);
    platform.type = r.name<PlatformType>(p, "type", where, PlatformType::passenger);
    platform.side = r.name<PlatFormPosition>(p, "side", where, PlatFormPosition::right);
    const json& stops = r.require(p, "stops", where);
    if (!stops.is_array()) r.fail(where + ".stops", "must be a list");
    for (std::size_t k = 0; k < stops.size(); ++k) {
        std::string sw = Reader::element(where + ".stops", k);
        RouteStop stop;
        stop.at = r.position(stops[k], sw);
        stop.direction = r.name<Direction>(stops[k], "direction", sw);
        // The fallback argument is computed even when a name is given, and it reads the platform's
        // station and number as well as the stop's direction, so all three must be set before this
        // line.
        stop.name = r.textOr(stops[k], "name", sw, d.stopName(platform, stop.direction));
        platform.stops.push_back(std::move(stop));
    }
    return platform;
}

RouteSignal readSignal(Reader& r, const json& g, const std::string& where, std::size_t i) {
    RouteSignal s;
    s.name = r.textOr(g, "name", where, RouteDescription::numberedName("Signal", i));
    s.track = r.text(g, "track", where);
    s.at = r.position(g, where);
    s.direction = r.name<Direction>(g, "direction", where, Direction::forward);
    return s;
}

RouteBoard readBoard(Reader& r, const json& g, const std::string& where, std::size_t i) {
    RouteBoard b;
    b.name = r.textOr(g, "name", where, RouteDescription::numberedName("Board", i));
    b.track = r.text(g, "track", where);
    b.at = r.position(g, where);
    // Slot 0 is forward and slot 1 backward; toJson() relies on the same order. Braces evaluate
    // left to right, so a missing "forward" is reported first.
    b.speedlimit = {r.integer(g, "forward", where), r.integer(g, "backward", where)};
    return b;
}

RouteScenery readScenery(Reader& r, const json& g, const std::string& where) {
    RouteScenery group;
    group.station = r.integer(g, "station", where);
    group.name = r.text(g, "name", where);
    group.track = r.text(g, "track", where);
    group.at = r.position(g, where);
    // All four layers must be listed, but each may be an empty list; a layer's place in the list
    // is its index in `group.layers`.
    const json& layers = r.fixedList(g, "layers", where, 4, "must hold four detail layers");
    for (std::size_t k = 0; k < 4; ++k)
        group.layers[k] = r.texts(layers[k], Reader::element(where + ".layers", k));
    return group;
}

RouteStructure readStructure(Reader& r, const json& g, const std::string& where) {
    RouteStructure st;
    st.kind = r.name<RouteStructureKind>(g, "kind", where);
    st.name = r.text(g, "name", where);
    st.track = r.text(g, "track", where);
    st.from = r.position(g, where, "from", "fromEnd");
    st.to = r.position(g, where, "to", "toEnd");
    return st;
}

}  // namespace

RouteDescription RouteDescription::parse(const std::string& jsonText) {
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        throw RouteFormatError(std::string("not valid JSON: ") + e.what());
    }
    Reader r;
    if (!root.is_object()) r.fail("route", "must be an object");
    // A route without "format" is taken as format 1. The order of the tests matters: contains()
    // keeps operator[] from inserting a null, and the type test keeps get<int>() from throwing the
    // JSON library's own exception on a text, which would not be a RouteFormatError.
    if (root.contains("format") && (!root["format"].is_number_integer() || root["format"].get<int>() != 1))
        r.fail("format", "only format 1 is known");
    RouteDescription d;
    d.id = r.integer(root, "id", "route");
    d.name = r.text(root, "name", "route");
    // The order of these reads is set here, not by the text, so a route may list its platforms
    // before its stations and still get the right default stop names.
    r.eachOf(root, "stations", [&](const json& s, const std::string& where, std::size_t) {
        d.stations.push_back({r.integer(s, "id", where), r.text(s, "name", where)});
    });
    r.eachOf(root, "tracks", [&](const json& t, const std::string& where, std::size_t) {
        d.tracks.push_back(readTrack(r, t, where));
    });
    r.eachOf(root, "switches", [&](const json& s, const std::string& where, std::size_t) {
        d.switches.push_back(readSwitch(r, s, where));
    });
    r.eachOf(root, "platforms", [&](const json& p, const std::string& where, std::size_t) {
        d.platforms.push_back(readPlatform(r, p, where, d));
    });
    r.eachOf(root, "signals", [&](const json& g, const std::string& where, std::size_t i) {
        d.signals.push_back(readSignal(r, g, where, i));
    });
    r.eachOf(root, "boards", [&](const json& g, const std::string& where, std::size_t i) {
        d.boards.push_back(readBoard(r, g, where, i));
    });
    r.eachOf(root, "scenery", [&](const json& g, const std::string& where, std::size_t) {
        d.scenery.push_back(readScenery(r, g, where));
    });
    r.eachOf(root, "structures", [&](const json& g, const std::string& where, std::size_t) {
        d.structures.push_back(readStructure(r, g, where));
    });
    return d;
}

RouteDescription RouteDescription::load(const std::string& path) {
    auto text = engine::Files::readText(path, maxTextBytes);
    if (!text) throw RouteFormatError(path + ": cannot be read: " + text.error());
    // Rethrown with the path in front, giving for example `a.json: tracks[2].name: is missing`;
    // parse() itself knows only the text.
    try {
        return parse(*text);
    } catch (const RouteFormatError& e) {
        throw RouteFormatError(path + ": " + e.what());
    }
}

// Floats are stored as doubles and written with enough digits to come back unchanged: 0.1f appears
// as 0.10000000149011612 and narrows to the same float when parsed. Names must be valid UTF-8, as
// dump() throws on other bytes.
std::string RouteDescription::toJson() const {
    json root;
    root["format"] = 1;
    root["id"] = id;
    root["name"] = name;
    root["stations"] = listJson(stations, [](const RouteStation& s) {
        return json{{"id", s.id}, {"name", s.name}};
    });
    root["tracks"] = listJson(tracks, [](const RouteTrack& t) {
        json j{{"name", t.name}};
        if (t.parallel) {
            const RouteParallel& p = *t.parallel;
            json pj{{"track", p.track}, {"offset", p.offset}};
            pj = positionJson(p.from, pj, "from", "fromEnd");
            pj = positionJson(p.to, pj, "to", "toEnd");
            if (p.offsetEnd) pj["offsetEnd"] = *p.offsetEnd;
            // Left out at 50, so reading back restores the step only as long as RouteParallel's
            // default is 50 too; change both together.
            if (p.step != 50.0f) pj["step"] = p.step;
            if (p.reverse) pj["reverse"] = true;
            j["parallel"] = pj;
        } else {
            j["points"] = pointsJson(t.points);
        }
        return j;
    });
    root["switches"] = listJson(switches, [](const RouteSwitch& s) {
        json ends = listJson(s.ends, [](const RouteSwitchEnd& e) {
            // The direction's text must be one that Reader::name() accepts, or the written route
            // could not be parsed again.
            json ej{{"track", e.track}, {"enter", directionName(e.enter)}};
            if (e.force) ej["force"] = true;
            return positionJson(e.at, ej);
        });
        json sj{{"name", s.name}, {"ends", ends}};
        if (s.switched) sj["switched"] = true;
        if (!s.via.empty()) sj["via"] = pointsJson(s.via);
        return sj;
    });
    root["platforms"] = listJson(platforms, [](const RoutePlatform& p) {
        json stops = listJson(p.stops, [](const RouteStop& s) {
            return positionJson(s.at, {{"name", s.name}, {"direction", directionName(s.direction)}});
        });
        return json{{"station", p.station},
                    {"platform", p.platform},
                    {"track", p.track},
                    {"type", std::string(engine::enumName(p.type))},
                    {"side", std::string(engine::enumName(p.side))},
                    {"stops", stops}};
    });
    root["signals"] = listJson(signals, [](const RouteSignal& s) {
        return positionJson(
            s.at, {{"name", s.name}, {"track", s.track}, {"direction", directionName(s.direction)}});
    });
    root["boards"] = listJson(boards, [](const RouteBoard& b) {
        return positionJson(b.at, {{"name", b.name},
                                   {"track", b.track},
                                   {"forward", b.speedlimit[0]},
                                   {"backward", b.speedlimit[1]}});
    });
    root["scenery"] = listJson(scenery, [](const RouteScenery& g) {
        // Parentheses rather than braces: json{l} may be taken as a list holding `l` and nest the
        // array one level too deep.
        json layers = listJson(g.layers, [](const std::vector<std::string>& l) { return json(l); });
        return positionJson(
            g.at, {{"station", g.station}, {"name", g.name}, {"track", g.track}, {"layers", layers}});
    });
    // Unlike the other lists, this one is omitted when empty. Parsing gives the same result, since
    // an absent list counts as empty.
    if (!structures.empty())
        root["structures"] = listJson(structures, [](const RouteStructure& st) {
            json j{{"kind", std::string(engine::enumName(st.kind))}, {"name", st.name}, {"track", st.track}};
            return positionJson(st.to, positionJson(st.from, j, "from", "fromEnd"), "to", "toEnd");
        });
    // The library's default object type sorts its keys, so "boards" comes first in the text
    // whatever the order of the assignments above.
    return root.dump(2);
}
