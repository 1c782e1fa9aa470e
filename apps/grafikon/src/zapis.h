#pragma once
// The two plan writers: a schedule plan is laid out in the temporary folder,
// checked and then published over DANE/PLANY/<name>.PLN in one step; a
// presence plan is published the same way. The stored plan is never left
// half written: on any failure it stays byte for byte.
#include "libbind/libbind.h"

#include <QString>
#include <optional>

namespace grafikon {

// Each writer takes `blokada`: the PlnEdit lock of the plan being saved as
// this program holds it (a handle above 0), or 0 when it holds none; when
// not given, the open plan's (BlokadaPlanu). Under the lock, whatever
// temporary of the plan file lies in PLANY is a leftover of a save that
// never ended.

// The open schedule plan (TablicaDni, the schedule fields, the range). An
// overlap turns the editor to the day where it starts, messages or not, and
// leaves the laid-out file in the temporary folder.
bool ZapiszPlanHarmonogramowy(const QString& nazwa, bool komunikaty,
                              std::optional<ZgrLockHandle> blokada = std::nullopt);
// The open presence plan (range pickers, weekday cells, norm, start of day,
// days off). `nowyPlan`: every weekday flag 1 and every day a working day
// unless it is a day off of the calendar.
bool ZapiszPlanBezPlanuPracy(const QString& nazwa, bool komunikat, bool nowyPlan,
                             std::optional<ZgrLockHandle> blokada = std::nullopt);

} // namespace grafikon
