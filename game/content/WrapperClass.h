#pragma once
// The developer panel of the older version list (engine::ImmediateGui): three rows of buttons per
// package of `assMan`'s entries (from the web, from the device, delete), enabled once the version
// list has been fetched, and the running status. It starts folded to one button ("Version list"). Its own
// "Fetch version list" button starts the fetch, and the fetched entries become the manager's entries when the
// scene gave none.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/ImmediateGui.h"
#include "game/content/AssetsManager.h"

class WrapperClass : public engine::Component {
    ENGINE_COMPONENT(WrapperClass)

    engine::Ref<AssetsManager> assMan;
    int total_packages = 3;
    int offset = 0;
    int bwidth = 0;
    bool shown = false;  // unfolded by its "Version list" button

    template <class V>
    void fields(V& v) {
        v("assMan", assMan);
        v("total_packages", total_packages);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void OnGUI(engine::ImmediateGui& gui);
    void onDownloaded(const DownloadResultData& result);

  private:
    void subscribe();
    std::uint64_t pass_ = 0;
    engine::Subscription subscription_;
};
