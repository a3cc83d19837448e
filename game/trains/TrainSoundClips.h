#pragma once
// The built-in sounds of the trains, made from tones and noise the first time a scene asks for
// them (a WAV file of the same name in the resources replaces one): the engine loop, the horn, the
// brake squeal, three switch clatters, the connecting-track sound, four rolling layers, the bridge
// and tunnel loops and the generator car's hum.
#include <array>

namespace TrainSoundClips {

inline constexpr const char* kEngine = "Trains/EngineLoop";
inline constexpr const char* kHorn = "Trains/Horn";
inline constexpr const char* kBrake = "Trains/BrakeSqueal";
inline constexpr std::array<const char*, 3> kClatter = {"Trains/SwitchClatter0", "Trains/SwitchClatter1",
                                                        "Trains/SwitchClatter2"};
inline constexpr const char* kConnecting = "Trains/ConnectingTrack";
inline constexpr std::array<const char*, 4> kRolling = {"Trains/Rolling0", "Trains/Rolling1",
                                                        "Trains/Rolling2", "Trains/Rolling3"};
inline constexpr const char* kBridge = "Bridge_Sound";
inline constexpr const char* kTunnel = "tunnelSound_1";
inline constexpr const char* kGenerator = "GeneratorCar6";

// Registers every one of them with the clip library (once; harmless again).
void registerClips();

}  // namespace TrainSoundClips
