#include "game/content/ContentMirrors.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"

std::vector<std::string> ContentMirrors::defaults() {
    const std::string host = "http://127.0.0.1:" + std::to_string(defaultPort);
    return {host + "/mirror1/" + folderPath, host + "/mirror2/" + folderPath};
}

bool ContentMirrors::isValidBase(std::string_view link) {
    std::string_view rest;
    if (link.starts_with("http://"))
        rest = link.substr(7);
    else if (link.starts_with("https://"))
        rest = link.substr(8);
    else
        return false;
    const std::string_view folder = folderPath;
    if (rest.empty() || rest.front() == '/' || !rest.ends_with(folder)) return false;
    for (char c : link)
        if (c <= ' ' || c == '\\' || c == '?' || c == '#' || c == 0x7F) return false;
    return link.find("/..") == std::string_view::npos;
}

std::vector<std::string> ContentMirrors::load() {
    const auto file = engine::Paths::persistentData() / fileName;
    if (!engine::Files::exists(file)) {
        nlohmann::json doc = {{"mirrors", defaults()}};
        engine::Status written = engine::Files::writeAtomic(file, doc.dump(2) + "\n");
        if (!written) engine::log::warning("cannot write " + file.string() + ": " + written.error());
        return defaults();
    }
    auto text = engine::Files::readText(file, maxFileBytes);
    std::vector<std::string> links;
    std::string problem;
    if (!text) {
        problem = text.error();
        // Unreadable (too large, a folder): kept aside, so the next start writes the defaults.
        if (auto aside = engine::Files::moveAside(file, ".bad"))
            problem += "; kept as " + aside->filename().string();
    } else {
        try {
            auto doc = nlohmann::json::parse(*text);
            const auto& list = doc.at("mirrors");
            if (!list.is_array() || list.empty())
                throw std::runtime_error("\"mirrors\" must be a list of links");
            for (const auto& l : list) {
                std::string link = l.get<std::string>();
                if (!isValidBase(link))
                    throw std::runtime_error("\"" + link + "\" is no http(s) link ending in " + folderPath);
                links.push_back(std::move(link));
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        engine::log::error("content mirror settings " + file.string() + ": " + problem +
                           "; using the defaults");
        return defaults();
    }
    return links;
}
