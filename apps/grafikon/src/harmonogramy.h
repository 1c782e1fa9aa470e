#pragma once
// Checks of the seven day schedules before a schedule plan is written.
#include <cstdint>

namespace grafikon {

// Brings the stored values of the schedule fields into order across
// midnight (schedules 0..6 but the free one, 4), in place.
void UporzadkujHarmonogramy();
// Orders the stored values, then checks every schedule but the free one:
// each text empty or five characters (fault 1), a break wholly given or
// wholly empty (fault 2) and inside the working time (fault 3). The first
// fault is shown and the focus put into its schedule; false then.
bool SprawdzHarmonogramy();
// The box of a fault and the focus into a field of the schedule.
void PokazBladHarmonogramu(uint8_t blad, uint8_t harmonogram);
// Empties the schedule fields txtOd, txtdo, txtPrzeOd, txtPrzeDo (0..6) and
// txtPozostale (0..3), their stored values becoming "-1".
void WyczyscHarmonogramy();

} // namespace grafikon
