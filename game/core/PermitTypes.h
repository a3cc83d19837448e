#pragma once
// The enumerations of the permit model and of the catalogue records that refer to it. Their order
// is part of the data: saved records, tables and the permit shop index by these values.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

enum class PermitCategory { Feature = 0, Driving = 1, Loco = 2, Payload = 3, Location = 4, Camera = 5 };
enum class PermitState { dependent = 0, unlocked = 1, purchased = 2, none = 3 };
enum class DrivingPermitType {
    Clear = 0,
    overCast = 1,
    Rain = 2,
    Thunderstorm = 3,
    Snow = 4,
    Fog = 5,
    Haze = 6,
    EarlyMorning = 7,
    Morning = 8,
    Noon = 9,
    AfterNoon = 10,
    Evening = 11,
    NightDrive = 12,
    StopLimit = 13,
    MaxDistance = 14
};
enum class ConditionType { None = 0, Time = 1, Weather = 2 };
enum class FeaturePermitType {
    AdvancedBraking = 0,
    PassengerCamera = 1,
    Horn = 2,
    Cablight = 3,
    Headlight = 4,
    SignalCamera = 5,
    Wiper = 6,
    Speedometer = 7,
    Pantograph = 8,
    Reverser = 9,
    DoorControl = 10,
    Spotlight = 11,
    FoodTray = 12,
    Curtains = 13,
    WashroomAccess = 14,
    InstrLight = 15,
    EmergencyBraking = 16,
    RoundTrip = 17,
    MultiCity = 18,
    EngineOnly = 19,
    DoubleEngine = 20
};
enum class LocoPermitType {
    Electric = 0,
    HighSpeed = 1,
    Cargo = 2,
    Passenger = 3,
    GermanICE3 = 4,
    GermanDB146Red = 5,
    GermanDB294 = 6,
    OpenWagon = 7,
    OpenHopper = 8,
    CoilWagon = 9,
    FlatWagon = 10,
    CarTransporter = 11,
    Diesel = 12
};
enum class Engine_type { engine = 0, coach = 1 };
enum class PayloadPermitType {
    Passenger = 0,
    Cargo = 1,
    WoodenLog = 2,
    ShippingContainer = 3,
    GasPipe = 4,
    SquarePipe = 5,
    WoodenSheet = 6,
    Cars = 7,
    Coal = 8,
    IronOre = 9,
    Ballast = 10,
    MetalBeams = 11,
    WaterPipe = 12,
    Oil = 13,
    Acid = 14,
    Water = 15,
    Hazardous = 16,
    Fragile = 17,
    Gas = 18,
    CoalHopper = 19
};
enum class CameraPermitType {
    BirdEye = 0,
    Signal = 1,
    Cabin = 2,
    Driver = 3,
    Front = 4,
    Pantograph = 5,
    EngineSide = 6,
    Reverse = 7,
    ViewingArea = 8,
    DoorPassage = 9,
    Side = 10,
    Wheel = 11,
    Seated = 12,
    Standing = 13,
    Washroom = 14,
    CargoTop = 15,
    Resto1 = 16,
    Resto2 = 17,
    Resto3 = 18,
    Escalator = 19,
    Platform = 20,
    Counter = 21,
    Passenger = 22,
    StationStop = 23,
    Dynamic = 24,
    Orbit = 25
};

template <>
struct engine::EnumNames<PermitCategory> {
    static constexpr std::pair<std::string_view, PermitCategory> values[] = {
        {"Feature", PermitCategory::Feature},   {"Driving", PermitCategory::Driving},
        {"Loco", PermitCategory::Loco},         {"Payload", PermitCategory::Payload},
        {"Location", PermitCategory::Location}, {"Camera", PermitCategory::Camera}};
};
template <>
struct engine::EnumNames<PermitState> {
    static constexpr std::pair<std::string_view, PermitState> values[] = {
        {"dependent", PermitState::dependent},
        {"unlocked", PermitState::unlocked},
        {"purchased", PermitState::purchased},
        {"none", PermitState::none}};
};
template <>
struct engine::EnumNames<DrivingPermitType> {
    static constexpr std::pair<std::string_view, DrivingPermitType> values[] = {
        {"Clear", DrivingPermitType::Clear},
        {"overCast", DrivingPermitType::overCast},
        {"Rain", DrivingPermitType::Rain},
        {"Thunderstorm", DrivingPermitType::Thunderstorm},
        {"Snow", DrivingPermitType::Snow},
        {"Fog", DrivingPermitType::Fog},
        {"Haze", DrivingPermitType::Haze},
        {"EarlyMorning", DrivingPermitType::EarlyMorning},
        {"Morning", DrivingPermitType::Morning},
        {"Noon", DrivingPermitType::Noon},
        {"AfterNoon", DrivingPermitType::AfterNoon},
        {"Evening", DrivingPermitType::Evening},
        {"NightDrive", DrivingPermitType::NightDrive},
        {"StopLimit", DrivingPermitType::StopLimit},
        {"MaxDistance", DrivingPermitType::MaxDistance}};
};
template <>
struct engine::EnumNames<ConditionType> {
    static constexpr std::pair<std::string_view, ConditionType> values[] = {
        {"None", ConditionType::None}, {"Time", ConditionType::Time}, {"Weather", ConditionType::Weather}};
};
template <>
struct engine::EnumNames<FeaturePermitType> {
    static constexpr std::pair<std::string_view, FeaturePermitType> values[] = {
        {"AdvancedBraking", FeaturePermitType::AdvancedBraking},
        {"PassengerCamera", FeaturePermitType::PassengerCamera},
        {"Horn", FeaturePermitType::Horn},
        {"Cablight", FeaturePermitType::Cablight},
        {"Headlight", FeaturePermitType::Headlight},
        {"SignalCamera", FeaturePermitType::SignalCamera},
        {"Wiper", FeaturePermitType::Wiper},
        {"Speedometer", FeaturePermitType::Speedometer},
        {"Pantograph", FeaturePermitType::Pantograph},
        {"Reverser", FeaturePermitType::Reverser},
        {"DoorControl", FeaturePermitType::DoorControl},
        {"Spotlight", FeaturePermitType::Spotlight},
        {"FoodTray", FeaturePermitType::FoodTray},
        {"Curtains", FeaturePermitType::Curtains},
        {"WashroomAccess", FeaturePermitType::WashroomAccess},
        {"InstrLight", FeaturePermitType::InstrLight},
        {"EmergencyBraking", FeaturePermitType::EmergencyBraking},
        {"RoundTrip", FeaturePermitType::RoundTrip},
        {"MultiCity", FeaturePermitType::MultiCity},
        {"EngineOnly", FeaturePermitType::EngineOnly},
        {"DoubleEngine", FeaturePermitType::DoubleEngine}};
};
template <>
struct engine::EnumNames<LocoPermitType> {
    static constexpr std::pair<std::string_view, LocoPermitType> values[] = {
        {"Electric", LocoPermitType::Electric},
        {"HighSpeed", LocoPermitType::HighSpeed},
        {"Cargo", LocoPermitType::Cargo},
        {"Passenger", LocoPermitType::Passenger},
        {"GermanICE3", LocoPermitType::GermanICE3},
        {"GermanDB146Red", LocoPermitType::GermanDB146Red},
        {"GermanDB294", LocoPermitType::GermanDB294},
        {"OpenWagon", LocoPermitType::OpenWagon},
        {"OpenHopper", LocoPermitType::OpenHopper},
        {"CoilWagon", LocoPermitType::CoilWagon},
        {"FlatWagon", LocoPermitType::FlatWagon},
        {"CarTransporter", LocoPermitType::CarTransporter},
        {"Diesel", LocoPermitType::Diesel}};
};
template <>
struct engine::EnumNames<Engine_type> {
    static constexpr std::pair<std::string_view, Engine_type> values[] = {{"engine", Engine_type::engine},
                                                                          {"coach", Engine_type::coach}};
};
template <>
struct engine::EnumNames<PayloadPermitType> {
    static constexpr std::pair<std::string_view, PayloadPermitType> values[] = {
        {"Passenger", PayloadPermitType::Passenger},
        {"Cargo", PayloadPermitType::Cargo},
        {"WoodenLog", PayloadPermitType::WoodenLog},
        {"ShippingContainer", PayloadPermitType::ShippingContainer},
        {"GasPipe", PayloadPermitType::GasPipe},
        {"SquarePipe", PayloadPermitType::SquarePipe},
        {"WoodenSheet", PayloadPermitType::WoodenSheet},
        {"Cars", PayloadPermitType::Cars},
        {"Coal", PayloadPermitType::Coal},
        {"IronOre", PayloadPermitType::IronOre},
        {"Ballast", PayloadPermitType::Ballast},
        {"MetalBeams", PayloadPermitType::MetalBeams},
        {"WaterPipe", PayloadPermitType::WaterPipe},
        {"Oil", PayloadPermitType::Oil},
        {"Acid", PayloadPermitType::Acid},
        {"Water", PayloadPermitType::Water},
        {"Hazardous", PayloadPermitType::Hazardous},
        {"Fragile", PayloadPermitType::Fragile},
        {"Gas", PayloadPermitType::Gas},
        {"CoalHopper", PayloadPermitType::CoalHopper}};
};
template <>
struct engine::EnumNames<CameraPermitType> {
    static constexpr std::pair<std::string_view, CameraPermitType> values[] = {
        {"BirdEye", CameraPermitType::BirdEye},
        {"Signal", CameraPermitType::Signal},
        {"Cabin", CameraPermitType::Cabin},
        {"Driver", CameraPermitType::Driver},
        {"Front", CameraPermitType::Front},
        {"Pantograph", CameraPermitType::Pantograph},
        {"EngineSide", CameraPermitType::EngineSide},
        {"Reverse", CameraPermitType::Reverse},
        {"ViewingArea", CameraPermitType::ViewingArea},
        {"DoorPassage", CameraPermitType::DoorPassage},
        {"Side", CameraPermitType::Side},
        {"Wheel", CameraPermitType::Wheel},
        {"Seated", CameraPermitType::Seated},
        {"Standing", CameraPermitType::Standing},
        {"Washroom", CameraPermitType::Washroom},
        {"CargoTop", CameraPermitType::CargoTop},
        {"Resto1", CameraPermitType::Resto1},
        {"Resto2", CameraPermitType::Resto2},
        {"Resto3", CameraPermitType::Resto3},
        {"Escalator", CameraPermitType::Escalator},
        {"Platform", CameraPermitType::Platform},
        {"Counter", CameraPermitType::Counter},
        {"Passenger", CameraPermitType::Passenger},
        {"StationStop", CameraPermitType::StationStop},
        {"Dynamic", CameraPermitType::Dynamic},
        {"Orbit", CameraPermitType::Orbit}};
};

inline constexpr int kPermitCategoryCount = 6;
