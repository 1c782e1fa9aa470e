/*
 * A shared fixture for the run's tests, with and without windows. It builds a temporary data tree,
 * a format table in which a deleted "Kadry" stands before the live "KADRY", employee card 7, and a
 * saved definition aimed at wynik.txt. przygotuj copies these into a run request together with
 * callbacks that stand in for reading the definition file and for the file dialog. zdarzenia
 * writes the events, and teksty collects the message box texts in order.
 */
#pragma once
// A small store and what a run is handed, for the run's tests with and
// without windows.
#include "formaty/przebieg_eksportu.h"

#include "eventstore/codec.h"
#include "libbind/libbind.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace uruchomienie_test {

namespace fs = std::filesystem;

// Turns a date and time into the library's minute count through the base library's
// ZGRB_DateToLong.
inline int32_t minuta(int r, int m, int d, int g = 0, int min = 0)
{
    return libbind::velbase().ZGRB_DateToLong(r, static_cast<uint8_t>(m), static_cast<uint8_t>(d),
                                              static_cast<uint8_t>(g), static_cast<uint8_t>(min));
}

// Pads or cuts each field with fitField to the record widths (30, 1000 and 50), sets zero fill to
// -1 and uses the codes WE and WY.
inline exportfile::ExportFormat format(const std::string& nazwa, const std::string& definicja)
{
    exportfile::ExportFormat f;
    f.name = exportfile::fitField(nazwa, 30);
    f.definition = exportfile::fitField(definicja, 1000);
    f.zeroFill = -1;
    f.entryCode = exportfile::fitField("WE", 50);
    f.exitCode = exportfile::fitField("WY", 50);
    return f;
}

class Uruchomienie : public ::testing::Test {
protected:
    testing_support::TempDataTree drzewo;
    seams::ScriptedSeams s;
    std::vector<exportfile::ExportFormat> tabelaFormatow;
    przebieg::Tabele tabele;
    exportfile::ExportDefinition zapisana;  // what the definition file holds
    exportfile::ExportDefinition definicja;  // the program's current definition
    bool odczytOk = true;
    int dialogi = 0;
    std::optional<QString> wybor;

    Uruchomienie()
    {
        // The variable is used when it is set and not empty, otherwise the directory fixed at
        // build time.
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : FORMATY_BIN_DIR);
        fs::create_directories(drzewo.dane() / "ODCZYTY");
        // The first record is the deleted end marker, so a name lookup that did not skip deleted
        // records would find nothing to run.
        tabelaFormatow = {format("Kadry", "XKONIECX"), format("KADRY", "KKK$ $DD$ $gg$:$mm$ $OO")};
        tabele.pracownicy[7] = {"Jan", "Kowalczyk", "", ""};
        zapisana.path = (drzewo.path() / "wynik.txt").string();
        zapisana.overwrite = -1;
    }

    // What every run is handed but its windows.
    void przygotuj(formaty::Zlecenie& u)
    {
        u.katalogProgramu = QString::fromStdString(drzewo.path().string());
        u.katalogDanych = QString::fromStdString(drzewo.dane().string());
        u.od = {2004, 3, 1};
        u.do_ = {2004, 3, 31};
        u.tabelaFormatow = &tabelaFormatow;
        u.tabele = &tabele;
        // Checks the file name asked for and hands back the saved definition; setting odczytOk to
        // false makes the read fail.
        u.czytajEksport = [this](const std::string& plik, exportfile::ExportDefinition& d) {
            EXPECT_EQ(plik, "003.EXP");
            d = zapisana;
            return odczytOk;
        };
        // Counts the dialogs shown; an empty wybor stands for a cancelled dialog.
        u.wybierzPlik = [this] {
            ++dialogi;
            return wybor;
        };
    }

    fs::path wyjscie() const { return drzewo.path() / "wynik.txt"; }

    // Two events for card 7 on each day: 08:00 with code 0 and 16:05 with code 1. They go into one
    // file whose name is taken from the minute of the last event.
    void zdarzenia(int dni)
    {
        std::vector<eventstore::EventRecord> z;
        for (int d = 1; d <= dni; ++d) {
            z.push_back({minuta(2004, 3, d, 8, 0), 7, 0});
            z.push_back({minuta(2004, 3, d, 16, 5), 7, 1});
        }
        testing_support::writeFile(drzewo.dane() / "ODCZYTY" / eventstore::eventFileName(z.back().minute, 3),
                                   eventstore::encodeEventRecords(z));
    }

    QStringList teksty() const
    {
        QStringList t;
        for (const auto& b : s.boxes)
            t << b.text;
        return t;
    }
};

} // namespace uruchomienie_test
