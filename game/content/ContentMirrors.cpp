/*
 * Supplies the mirror links, either the two local defaults or the settings file's list, which is
 * accepted only if every link passes isValidBase.
 */
#include "game/content/ContentMirrors.h"

#include <stdexcept>

#include "game/core/SettingsFile.h"
#include "game/core/WebServices.h"

std::vector<std::string> ContentMirrors::defaults() {
    const std::string host = "http://127.0.0.1:" + std::to_string(defaultPort);
    return {host + "/mirror1/" + folderPath, host + "/mirror2/" + folderPath};
}

bool ContentMirrors::isValidBase(std::string_view link) {
    const auto after = WebServices::afterHttpScheme(link);
    if (!after) return false;
    const std::string_view rest = *after;
    const std::string_view folder = folderPath;
    // Refuses a missing host. As the folder path ends in a slash, relative server links can be
    // appended directly.
    if (rest.empty() || rest.front() == '/' || !rest.ends_with(folder)) return false;
    // A query or fragment mark would swallow whatever is appended after it.
    for (char c : link)
        if (c <= ' ' || c == '\\' || c == '?' || c == '#' || c == 0x7F) return false;
    // Refuses "/.." anywhere, so the link can't climb out of its folder.
    return link.find("/..") == std::string_view::npos;
}

std::vector<std::string> ContentMirrors::load() {
    return SettingsFile::load<std::vector<std::string>>(
        fileName, "content mirror settings", {{"mirrors", defaults()}}, [](const nlohmann::json& doc) {
            const auto& list = doc.at("mirrors");
            if (!list.is_array() || list.empty())
                throw std::runtime_error("\"mirrors\" must be a list of links");
            std::vector<std::string> links;
            for (const auto& l : list) {
                std::string link = l.get<std::string>();
                // One bad link rejects the whole list, so the order and indexes never shift
                // silently.
                if (!isValidBase(link))
                    throw std::runtime_error("\"" + link + "\" is no http(s) link ending in " + folderPath);
                links.push_back(std::move(link));
            }
            return links;
        });
}
