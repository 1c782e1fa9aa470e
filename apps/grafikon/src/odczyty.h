#pragma once
// The plan list, the plan type probe and the four plan readers (current and
// older format, schedule and presence plan). A reader takes the plan's lock
// PlnEdit/<name>.PLN, checks the file and fills the editor and the
// program-wide values; it never reads past the file's end (a file that ends
// early is damaged).
#include "globalne.h"

#include <QString>
#include <optional>
#include <string>

namespace grafikon {

// Fills both plan lists from the ordinary files DANE/PLANY/*.PLN, then
// "<BRAK>" last in the editor's list, shown. A plan is its file's name
// without the extension, as a text; a file whose name is no UTF-8 text that
// code page 1250 holds whole is left out, as its text would name another
// entry or no plan an employee file can hold. An unreachable plan folder
// ends the program.
void WczytajListePlanow();
// The entry of DANE/PLANY that holds the plan `nazwa`: the ordinary file
// "<nazwa>.PLN", letter case aside but the exact spelling first (as the
// plan is opened), the name taken literally (wildcards and backslashes are
// plain characters); nothing when there is none.
std::optional<std::string> PlikPlanu(const QString& nazwa);
// The kind of the plan `nazwa`, or nothing when its file could not be probed
// (shown); sets NowyFormat.
std::optional<TypPlanu> SprawdzTypPlanu(const QString& nazwa);

bool OtworzPlanHarmonogramowy(const QString& nazwa);
bool OtworzPlanBezPlanuPracy(const QString& nazwa);
bool OtworzPlanHarmonogramowyStary(const QString& nazwa);
bool OtworzPlanBezPlanuPracyStary(const QString& nazwa);

} // namespace grafikon
