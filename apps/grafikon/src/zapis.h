#pragma once
// The two plan writers: a schedule plan is laid out in the temporary folder,
// checked and then published over DANE/PLANY/<name>.PLN in one step; a
// presence plan is published the same way. The stored plan is never left
// half written: on any failure it stays byte for byte.
#include <QString>

namespace grafikon {

// The open schedule plan (TablicaDni, the schedule fields, the range). An
// overlap turns the editor to the day where it starts, messages or not, and
// leaves the laid-out file in the temporary folder.
bool ZapiszPlanHarmonogramowy(const QString& nazwa, bool komunikaty);
// The open presence plan (range pickers, weekday cells, norm, start of day,
// days off). `nowyPlan`: every weekday flag 1 and every day a working day
// unless it is a day off of the calendar.
bool ZapiszPlanBezPlanuPracy(const QString& nazwa, bool komunikat, bool nowyPlan);

} // namespace grafikon
