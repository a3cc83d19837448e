/*
 * Gives the kinds, states and conditions of permits fixed integer values, each written out
 * explicitly. Every list counts from 0 on its own, so one name can carry different numbers:
 * Passenger is 3 among the locos, 0 among the payloads and 22 among the cameras. A stored number
 * therefore has a meaning only together with the enumeration it came from.
 */
#pragma once
// The enumerations of the permit model and of the catalogue records that refer to it. Their order
// is part of the data: saved records, tables and the permit shop index by these values.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(PermitCategory, Feature = 0, Driving = 1, Loco = 2, Payload = 3, Location = 4, Camera = 5);
// A zero-initialised state is dependent, not none, because none sits at the end with 3.
ENGINE_ENUM(PermitState, dependent = 0, unlocked = 1, purchased = 2, none = 3);
// Weather runs from 0 to 6, times of day from 7 to 12, then two limits; a new value goes at the
// end, even where that breaks the grouping.
ENGINE_ENUM(DrivingPermitType, Clear = 0, overCast = 1, Rain = 2, Thunderstorm = 3, Snow = 4, Fog = 5,
            Haze = 6, EarlyMorning = 7, Morning = 8, Noon = 9, AfterNoon = 10, Evening = 11, NightDrive = 12,
            StopLimit = 13, MaxDistance = 14);
ENGINE_ENUM(ConditionType, None = 0, Time = 1, Weather = 2);
ENGINE_ENUM(FeaturePermitType, AdvancedBraking = 0, PassengerCamera = 1, Horn = 2, Cablight = 3,
            Headlight = 4, SignalCamera = 5, Wiper = 6, Speedometer = 7, Pantograph = 8, Reverser = 9,
            DoorControl = 10, Spotlight = 11, FoodTray = 12, Curtains = 13, WashroomAccess = 14,
            InstrLight = 15, EmergencyBraking = 16, RoundTrip = 17, MultiCity = 18, EngineOnly = 19,
            DoubleEngine = 20);
ENGINE_ENUM(LocoPermitType, Electric = 0, HighSpeed = 1, Cargo = 2, Passenger = 3, GermanICE3 = 4,
            GermanDB146Red = 5, GermanDB294 = 6, OpenWagon = 7, OpenHopper = 8, CoilWagon = 9, FlatWagon = 10,
            CarTransporter = 11, Diesel = 12);
ENGINE_ENUM(Engine_type, engine = 0, coach = 1);
ENGINE_ENUM(PayloadPermitType, Passenger = 0, Cargo = 1, WoodenLog = 2, ShippingContainer = 3, GasPipe = 4,
            SquarePipe = 5, WoodenSheet = 6, Cars = 7, Coal = 8, IronOre = 9, Ballast = 10, MetalBeams = 11,
            WaterPipe = 12, Oil = 13, Acid = 14, Water = 15, Hazardous = 16, Fragile = 17, Gas = 18,
            CoalHopper = 19);
ENGINE_ENUM(CameraPermitType, BirdEye = 0, Signal = 1, Cabin = 2, Driver = 3, Front = 4, Pantograph = 5,
            EngineSide = 6, Reverse = 7, ViewingArea = 8, DoorPassage = 9, Side = 10, Wheel = 11, Seated = 12,
            Standing = 13, Washroom = 14, CargoTop = 15, Resto1 = 16, Resto2 = 17, Resto3 = 18,
            Escalator = 19, Platform = 20, Counter = 21, Passenger = 22, StationStop = 23, Dynamic = 24,
            Orbit = 25);

// Nothing derives this from PermitCategory: it must stay one above the highest category value,
// Camera with 5.
inline constexpr int kPermitCategoryCount = 6;
