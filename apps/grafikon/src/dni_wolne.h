#pragma once
// The calendar of days off as the work plan program keeps it: read once at
// start-up into globalne().DniWolne, for the month calendar and the writer
// of presence plans.
#include <QDate>

namespace grafikon {

// Reads DANE/PLANY/WOLNE.DAT when it exists and splits its dates.
// DniWolneWczytane stays false when there is no file or it cannot be opened.
// A refused lock (its box shown) ends the program.
void WczytajDniWolne();
// The reading under the data lock; true when the file was read (also after a
// rejected record, whose box is shown and which ends the reading).
bool CzytajPlikDniWolnych();
// Turns every date into its day and month in the year 2000 and its year.
void RozdzielDaty();

} // namespace grafikon
