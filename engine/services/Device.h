#pragma once
// Facts about the device the game runs on. The values are fixed defaults (so that runs are
// deterministic) that tests and the command line can change.
#include <string>
#include <utility>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

struct DeviceFacts {
    std::string appVersion = "1.0.0";
    std::string model = "Velmora Desktop";
    std::string operatingSystem = "Linux";
    std::string graphicsDeviceName = "Velmora Software Renderer";
    int graphicsMemoryMB = 2048;
    int systemMemoryMB = 8192;
    std::string processorType = "x86-64";
    int screenWidth = 1920;
    int screenHeight = 1080;
    int refreshRate = 60;
    NetworkReachability internetReachability = NetworkReachability::ViaLocalAreaNetwork;
};

class Device {
  public:
    // The current world's instance.
    static Device& current();

    const DeviceFacts& facts() const { return facts_; }
    bool hasInternet() const { return facts_.internetReachability != NetworkReachability::NotReachable; }

    // --- control surface
    DeviceFacts& facts() { return facts_; }
    void setFacts(DeviceFacts facts) { facts_ = std::move(facts); }
    void setInternetReachability(NetworkReachability reachability) {
        facts_.internetReachability = reachability;
    }

  private:
    DeviceFacts facts_;
};

}  // namespace engine
