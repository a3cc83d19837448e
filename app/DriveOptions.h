#pragma once
// A drive without the menus, for play-testing and tests:
//
//   velmora --headless --drive [ROUTE:FROM:TO] [--loco ID] [--coach ID] [--weather NAME] [--hour H]
//           [--objectives FILE] [--minutes M]
//
// The program boots as usual; once the main menu is open it fills the scenario record the way the
// free-drive confirmation does and opens the driving scene. Without a value it drives route 1 from
// its first station to its last with the first locomotive and coach set of the catalogue (the
// starter ones). It logs what happens (the train built, its first path, the signals on it) and the
// run's exit status tells whether the train was built and found its first path.
//
// With --objectives FILE the drive is a career drive, as the career confirmation starts one: FILE
// is a JSON list of objectives in the record's fields (agendaName and _agendaCategoryScoreType by
// name or number, numbericalTarget, title, phrase with "#" for the target, icon).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/World.h"
#include "game/core/Agenda.h"

namespace app {

struct DriveOptions {
    bool enabled = false;
    int route = 1;
    int from = 0;       // 0: the route's first station
    int to = 0;         // 0: the route's last station
    int loco = 0;       // 0: the catalogue's first locomotive
    int coach = 0;      // 0: the catalogue's first coach set
    int weather = 0;    // a Weather value (--weather NAME); Clear unless given
    float hour = 8.0f;  // the start hour (--hour H), 0 up to 24
    // A career drive's objectives (--objectives FILE); none for a free drive.
    bool career = false;
    std::vector<std::shared_ptr<Agenda>> objectives;
};

// Reads a list of objectives from JSON text; an error text for a malformed one.
std::optional<std::string> readObjectives(const std::string& text, std::vector<std::shared_ptr<Agenda>>& out);

// Takes the drive options out of options.rest; an error text for a malformed one.
std::optional<std::string> takeDriveOptions(Options& options, DriveOptions& out);
std::string driveUsage();

// Sets the drive up in the world: a persistent "DriveSession" object that starts the drive from
// the main menu and logs it (a headless run without a time limit then runs for 2 minutes of game
// time). Without --drive the object only reports a drive the player sets up in the menus.
void startDrive(engine::World& world, const DriveOptions& drive, Options& options);

// The game time at which the drive (from --drive or from the menus) began; -1 while none has.
double driveStartedAt(engine::World& world);

// With --list, once the menu is open: prints the catalogue's ids and quits.
// After the run: writes the drive's summary and returns 0 when the player's train was built and
// found its first path, 1 otherwise (0 with nothing written when no drive was asked for or started).
int finishDrive(engine::World& world);

}  // namespace app
