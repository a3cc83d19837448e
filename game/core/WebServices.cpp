/*
 * Builds the addresses of the game's web endpoints: url() appends a path to host(), which asks
 * SettingsFile for the host at each call and lets a link through when isValidHost() accepts it.
 */
#include "game/core/WebServices.h"

#include <cctype>
#include <stdexcept>

#include "game/core/SettingsFile.h"

std::optional<std::string_view> WebServices::afterHttpScheme(std::string_view link) {
    if (link.starts_with("http://")) return link.substr(7);
    if (link.starts_with("https://")) return link.substr(8);
    return std::nullopt;
}

bool WebServices::isValidHost(std::string_view link) {
    const auto after = afterHttpScheme(link);
    if (!after) return false;
    const std::string_view rest = *after;
    // "host[:port]/" and nothing after the slash.
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 != rest.size()) return false;
    for (char c : rest.substr(0, slash))
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return false;
    return true;
}

std::string WebServices::host() {
    return SettingsFile::load<std::string>(
        fileName, "web service settings", {{"host", defaultHost}}, [](const nlohmann::json& doc) {
            // at() and get() throw on a missing key or a value that is no string, just as the
            // check below throws.
            std::string link = doc.at("host").get<std::string>();
            if (!isValidHost(link))
                throw std::runtime_error("\"" + link + "\" is no http(s) link of a host ending in /");
            return link;
        });
}

std::string WebServices::url(std::string_view path) {
    return host() + std::string(path);
}
