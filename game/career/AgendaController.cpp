/*
 * Fills `agendas` with a fixed table of objective templates, which CareerAgendaGeneration filters
 * by permit and job type and copies into a scenario. Init has to run before that pass, since an
 * empty table gives an empty pool and no objectives.
 */
#include "game/career/AgendaController.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AgendaController)

void AgendaController::Init() {
    using T = AgendaType;
    using J = JobType;
    using R = Repeatable;
    using L = ScoreLevel;
    // Clearing first keeps a repeated Init at 13 entries instead of 26. The old objects live on
    // while another list, such as a pool, still points to them.
    agendas.clear();
    // A permit of 0 means none is needed. The icon index points into `icon`, so the pictures must
    // keep the order 0 to 8 used below.
    auto add = [this](T type, const char* phrase, int permit, int iconIndex, J job, R repeatable,
                      const char* title, L level) {
        agendas.push_back(
            std::make_shared<Agenda>(type, phrase, permit, iconIndex, job, repeatable, title, level));
    };
    add(T::Accuracy, "Achieve <b><size=20>#</size></b> <b>Perfect Accuracy</b>", 0, 0, J::Mixed, R::yes,
        "STOPPING ACCURACY", L::Perfect);
    add(T::Accuracy, "Achieve <b><size=20>#</size></b> <b>Great Accuracy</b>", 0, 0, J::Mixed, R::yes,
        "STOPPING ACCURACY", L::Great);
    add(T::Accuracy, "Achieve <b><size=20>#</size></b> <b>Good Accuracy</b>", 0, 0, J::Mixed, R::yes,
        "STOPPING ACCURACY", L::Good);
    add(T::Timeliness, "Achieve <b><size=20>#</size></b> <b>Perfect Timing</b>", 0, 1, J::Mixed, R::yes,
        "TIMELINESS", L::Perfect);
    add(T::Timeliness, "Achieve <b><size=20>#</size></b> <b>Great Timing</b>", 0, 1, J::Mixed, R::yes,
        "TIMELINESS", L::Great);
    add(T::Timeliness, "Achieve <b><size=20>#</size></b> <b>Good Timing</b>", 0, 1, J::Mixed, R::yes,
        "TIMELINESS", L::Good);
    add(T::Comfort, "Maintain the <b>Driving Comfort</b> score above <b><size=20>#</size></b>", 0, 2,
        J::Mixed, R::no, "COMFORT", L::Null);
    add(T::StationStop, "Stop at <b><size=20>#</size></b> <b>stations</b> in this scenario", 0, 3, J::Mixed,
        R::no, "STATION STOPS", L::Null);
    add(T::PayloadSpeed, "Maintain <b>train speed</b> below <b><size=20>#</size></b>", 0, 4, J::Goods, R::no,
        "MAX SPEED", L::Null);
    // Reaches a pool only when permit 205 is purchased and the locomotive's job type is Passenger.
    add(T::Pantograph, "Apply <b>Pantograph</b>", 205, 5, J::Passenger, R::no, "PANTOGRAPH", L::Null);
    add(T::Cabinlight, "Turn on the <b>Cab light</b>", 202, 6, J::Mixed, R::no, "CABIN LIGHT", L::Null);
    add(T::Headlight, "Turn the <b>Headlight</b> on", 203, 7, J::Mixed, R::no, "HEADLIGHT", L::Null);
    add(T::Wiper, "Turn the <b>Wiper</b> On", 204, 8, J::Mixed, R::no, "WIPER", L::Null);
}
