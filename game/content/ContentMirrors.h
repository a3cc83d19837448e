#pragma once
// The content servers' mirror base links, primary first: settings in the file
// "content-mirrors.json" of the persistent data folder,
//   {"mirrors": ["http://127.0.0.1:8642/mirror1/AssetBundles/VelmoraPro/Android/version_4_1/", ...]}
// Each link is an http(s) base link ending in the mirrors' folder path, to which the catalogue's
// server links are relative. A missing file is written with the defaults (the local content
// server, tools/content-server); a broken one is logged and the defaults are used, and one that
// cannot be read at all (larger than `maxFileBytes`, not a file) is also moved aside as ".bad".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ContentMirrors {
  public:
    static constexpr const char* fileName = "content-mirrors.json";
    static constexpr const char* folderPath = "AssetBundles/VelmoraPro/Android/version_4_1/";
    static constexpr int defaultPort = 8642;
    static constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

    // The local content server's two mirrors.
    static std::vector<std::string> defaults();
    // The links of the settings file (see above).
    static std::vector<std::string> load();
    // http:// or https://, a host, and the folder path at the end.
    static bool isValidBase(std::string_view link);
};
