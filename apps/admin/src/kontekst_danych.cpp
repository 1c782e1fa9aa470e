#include "kontekst_danych.h"

#include "bledy.h"
#include "globalne.h"

namespace admin {

// Builds the data context from the program's globals: the data root, the data folder, the program
// title and the shared file-error reporter.
admindata::Kontekst kontekstDanych()
{
    const AdminGlobals& g = globalne();
    admindata::Kontekst k;
    k.sciezkaDanych = g.ustawienia.sciezkaDanych.toStdString();
    k.katalogDanych = g.katalogDanych.toStdString();
    k.tytul = g.ProgramTitle;
    k.raportujBlad = reporterBleduPliku;
    return k;
}

} // namespace admin
