// What the export, access-control and reporting programs write, byte for
// byte, on a fixed data tree: the program folder the installation lays down
// (the programs, the libraries and TEMP's default files, placed into DANE by
// demogen) with the small fixture of dane/ over it (four employees, three
// readers, two groups, two work plans, ten days of passages). Each program is
// the built one, started as a process and played by the robot plugin through
// its own windows; the wall clock, the time zone, the locale and the printers
// are set, so the files are the same on every machine. Each run is made under
// three locales (C.UTF-8, C, en_US.UTF-8), whose files are the same. The
// expected files are in oczekiwane/; scripts/expected-outputs rewrites them.
#include "drzewo_programow.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The program folder holds the data tree: no SCIEZKA.INI. The parameter is
// the locale the programs run under: what they write is the same under each.
class FixedDataTree : public testing_support::DrzewoProgramow, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        lokal = GetParam();
        uloz({"vororiv", "jz", "duvuvedu"}, prog);
    }
};

using testing_support::kDo;
using testing_support::kOd;

TEST_P(FixedDataTree, ExportOfTheDefaultDefinition)
{
    ASSERT_NO_FATAL_FAILURE(uruchom("vororiv", {
                                                   "okno frmRoot",
                                                   kDo,
                                                   kOd,
                                                   "klik lstEksport 1",
                                                   "klik cmdEksportuj",
                                                   "plik eksport.txt",
                                                   "klik cmdWyjdz",
                                                   "pole Tak",
                                               }));
    porownaj(prog / "EKSPORTY.TXT" / "eksport.txt", "eksport.txt");
    porownaj(prog / "EKSPORT.INI", "EKSPORT.INI");
}

TEST_P(FixedDataTree, AccessControlListToTheAsciiFile)
{
    ASSERT_NO_FATAL_FAILURE(uruchom("jz", {
                                              "okno frmRoot",
                                              kDo,
                                              kOd,
                                              "klik cmdPrzelicz",
                                              "wybierz cboDrukarka Drukuj do pliku ASCII",
                                              "klik cmdDrukuj",
                                              "plik",
                                              "klik cmdZamknij",
                                              "pole Tak",
                                          }));
    // The name and the folder the save dialog proposed.
    porownaj(prog / "RAPORTY.TXT" / "Raport_obecności.txt", "jz_raport.txt");
    porownaj(prog / "JZ.INI", "JZ.INI");
}

TEST_P(FixedDataTree, ReportingPrintoutsToTheAsciiFile)
{
    ASSERT_NO_FATAL_FAILURE(uruchom("duvuvedu", {
                                                    "okno frmListaPracownikow",
                                                    kOd,
                                                    kDo,
                                                    "klawisz lstListaPracownikow Ctrl+A",
                                                    "klik cmdWyswietl",
                                                    "wybierz cboDrukarka Drukuj do pliku ASCII",
                                                    "klik cmdDrukuj",
                                                    "plik lista_pracownikow.txt",
                                                    "klik cmdAutomatycznie",
                                                    "plik lista_obecnosci.txt",
                                                    "klik cmdWyjdź",
                                                    "pole Tak",
                                                }));
    // Both in the folder the save dialog opened in: the data root.
    porownaj(prog / "lista_pracownikow.txt", "duvuvedu_lista_pracownikow.txt");
    porownaj(prog / "lista_obecnosci.txt", "duvuvedu_lista_obecnosci.txt");
    porownaj(prog / "DUVUVEDU.INI", "DUVUVEDU.INI");
}

INSTANTIATE_TEST_SUITE_P(Lokale, FixedDataTree, ::testing::Values("C.UTF-8", "C", "en_US.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             std::string nazwa = p.param;
                             std::replace_if(nazwa.begin(), nazwa.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return nazwa;
                         });

} // namespace
