#pragma once
// The days-off editor's program-wide values, one instance for the run.
#include "powloka/kontekst.h"

#include <cstdint>
#include <string>

namespace wolnik {

// The application's name, for main() and the test of its start-up.
inline constexpr char kNazwaAplikacji[] = "Edytor dni wolnych";

struct WolnikGlobals : powloka::Kontekst {
    // The title and the program's wording of file error 70 ("... zablokowany
    // w tym momencie przez inny program.").
    WolnikGlobals();

    bool Zmiana = false;       // the list differs from the file
    bool Zapisano = false;     // the last save completed
    bool TrybEdycji = false;   // the day dialog changes a row (true) or adds a day
    int32_t BiezacyWiersz = 0; // row (from 1) last clicked or chosen for editing
    // WOLNE.DAT read as damaged or cut inside a record: the list lacks what
    // followed the last whole good record, so the next save keeps a copy of
    // the old file before replacing it.
    bool plikUszkodzony = false;
};

WolnikGlobals& globalne();
// Fresh values (tests).
void resetGlobalne();

// The data directory <data root>/DANE (an existing case variant's spelling).
std::string sciezkaKataloguDanych(const powloka::Kontekst& k);

} // namespace wolnik
