#pragma once
// The days-off editor's program-wide values, one instance for the run.
#include <QString>
#include <cstdint>
#include <string>

namespace wolnik {

struct WolnikGlobals {
    QString ProgramTitle = "Edytor dni wolnych";
    QString sciezkaDanych;  // the data root
    QString katalogDanych = "DANE";
    QString nazwaPakietu;
    bool Zmiana = false;       // the list differs from the file
    bool Zapisano = false;     // the last save completed
    bool TrybEdycji = false;   // the day dialog changes a row (true) or adds a day
    int32_t BiezacyWiersz = 0; // row (from 1) last clicked or chosen for editing
    // WOLNE.DAT read as damaged: the list lacks the records after the bad one,
    // so the next save keeps a copy of the old file before replacing it.
    bool plikUszkodzony = false;
};

WolnikGlobals& globalne();
// Fresh values (tests).
void resetGlobalne();

// The data directory <data root>/DANE (an existing case variant's spelling).
std::string sciezkaKataloguDanych();

} // namespace wolnik
