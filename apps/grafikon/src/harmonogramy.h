#pragma once
// Checks of the seven day schedules before a schedule plan is written.
#include <cstdint>

namespace grafikon {

// Brings the stored values of the schedule fields into order across
// midnight (schedules 0..6 but the free one, 4), in place.
void UporzadkujHarmonogramy();
// The faults of a day schedule.
enum class BladHarmonogramu {
    Wpis,              // a text neither empty nor five characters
    PrzerwaNiepelna,   // a break with only one end given
    PrzerwaPozaPraca,  // a break outside the working time
};

// Orders the stored values, then checks every schedule but the free one:
// each text empty or five characters, a break wholly given or wholly empty
// and inside the working time. The first fault is shown and the focus put
// into its schedule; false then.
bool SprawdzHarmonogramy();
// The box of a fault and the focus into a field of the schedule.
void PokazBladHarmonogramu(BladHarmonogramu blad, uint8_t harmonogram);
// Empties the schedule fields txtOd, txtdo, txtPrzeOd, txtPrzeDo (0..6) and
// txtPozostale (0..3), their stored values becoming "-1".
void WyczyscHarmonogramy();

} // namespace grafikon
