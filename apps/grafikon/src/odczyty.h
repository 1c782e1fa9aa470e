#pragma once
// The plan list, the plan type probe and the four plan readers (current and
// older format, schedule and presence plan). A reader takes the plan's lock
// PlnEdit/<name>.PLN, checks the file and fills the editor and the
// program-wide values; it never reads past the file's end (a file that ends
// early is damaged).
#include <QString>
#include <cstdint>

namespace grafikon {

// Fills both plan lists from DANE/PLANY/*.PLN, then "<BRAK>" last in the
// editor's list, shown. An unreachable plan folder ends the program.
void WczytajListePlanow();
// 0 presence plan, 1 schedule plan, 5 probing failed (shown); sets NowyFormat.
uint8_t SprawdzTypPlanu(const QString& nazwa);

bool OtworzPlanHarmonogramowy(const QString& nazwa);
bool OtworzPlanBezPlanuPracy(const QString& nazwa);
bool OtworzPlanHarmonogramowyStary(const QString& nazwa);
bool OtworzPlanBezPlanuPracyStary(const QString& nazwa);

} // namespace grafikon
