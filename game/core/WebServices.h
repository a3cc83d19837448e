#pragma once
// The host of the game's web endpoints (the coming-soon feed, the download counter, the older
// version list): the setting "web-services.json" of the persistent data folder,
//   {"host": "http://127.0.0.1:8642/"}
// An http(s) link of a host, with an optional port, ending in "/". A missing file is written with
// the default (the local content server, tools/content-server); a broken one is logged and the
// default is used (see SettingsFile).
#include <optional>
#include <string>
#include <string_view>

class WebServices {
  public:
    static constexpr const char* fileName = "web-services.json";
    static constexpr const char* defaultHost = "http://127.0.0.1:8642/";

    static constexpr const char* feedPath = "ServerCom/TestApplication/GameDetailFetch.php";
    static constexpr const char* counterPath = "ServerCom/TestApplication/DownloadCounterFeed.php";
    static constexpr const char* versionListPath =
        "OnlineAssets/OnlineAssetProject/Android/AssetVersions.txt";

    static std::string host();
    // The host followed by a path (given without its leading "/").
    static std::string url(std::string_view path);
    static bool isValidHost(std::string_view link);
    // What follows "http://" or "https://"; none for any other link.
    static std::optional<std::string_view> afterHttpScheme(std::string_view link);
};
