/*
 * Gives the export tests a common start and end. The constructor fixes the clock, resets the
 * program-wide values and the window registry, and points the scripted seams and the data path at
 * a temporary program folder. The destructor restores the working directory and resets again, so
 * values one test sets are cleared before the next test. The helpers write employee and definition
 * files in the encoded forms the program reads, and put formats straight into the in-memory table.
 */
#pragma once
#include "admindata/plik_pracownika.h"
#include "exportfile/exportfile.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/scripted.h"
#include "testing/inny_program.h"
#include "testing/temp_tree.h"
#include "textcode/textcode.h"

#include <QDir>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace eksport_test {

namespace fs = std::filesystem;
using testing_support::InnyProgram;
using testing_support::readFile;
using testing_support::writeFile;

// A temporary program folder that is its own data root, scripted seams, a
// fake clock on 12-12-2026 and fresh program-wide values.
class EksportFixture : public ::testing::Test {
protected:
    // scopedClock_ is declared after clock, so clock already exists when it is handed over; the
    // ScopedClock lasts as long as the fixture.
    EksportFixture() : scopedClock_(clock)
    {
        clock.wall = platform::LocalDateTime{2026, 12, 12, 10, 0, 0, 0, 6};
        // The working directory is saved so that a test that changes it does not affect later
        // tests.
        oldCwd_ = fs::current_path();
        eksport::resetGlobalne();
        seams.setProgramDir(progDir());
        seams.setUser("operator", "PC01");
        eksport::globalne().SciezkaDanych = progDir();
    }
    ~EksportFixture() override
    {
        fs::current_path(oldCwd_);
        eksport::resetGlobalne();
    }
    QString progDir() const { return QString::fromStdString(prog.path().string()); }
    fs::path eksporty(const std::string& rel = {}) const { return prog.dane() / "EKSPORTY" / rel; }
    // Valid only after at least one message box has been recorded.
    const seams::BoxRecord& lastBox() const { return seams.boxes.back(); }

    // Test text is written in UTF-8 and converted to code page 1250, the encoding the program's
    // files hold.
    static std::string cp(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

    // The file of an employee holding card `karta` in DANE/PERSONEL; an empty
    // group is none.
    void pracownik(int karta, const std::string& nazwisko, const std::string& imie, const std::string& grupa = {})
    {
        admindata::EmployeeFile p;
        p.surname = cp(nazwisko);
        p.firstName = cp(imie);
        p.group = cp(grupa);
        p.plan = "****";
        // The card number is stored as uint16_t, so karta must fit in that range.
        p.history = {{100, static_cast<uint16_t>(karta)}};
        char ext[8];
        // The extension is the card number padded to three digits, so karta 7 gives "007", after
        // the name NazwaPlikuZTekstu makes from the surname.
        std::snprintf(ext, sizeof ext, "%03d", karta);
        writeFile(prog.dane() / "PERSONEL" / (admindata::NazwaPlikuZTekstu(p.surname) + "." + ext),
                  admindata::zapiszPlikPracownika(p));
    }

    // A definition file in DANE/EKSPORTY.
    void definicja(const std::string& plik, const std::string& nazwa, const std::string& format = "RCP")
    {
        exportfile::ExportDefinition d;
        d.name = cp(nazwa);
        d.formatName = cp(format);
        d.path = "/tmp/x.txt";
        writeFile(eksporty(plik), exportfile::encodeDefinition(d));
    }
    // A live format of that name in the table in memory.
    static void format(const std::string& nazwa, const std::string& definicja = "KKK")
    {
        exportfile::ExportFormat f;
        f.name = cp(nazwa);
        f.definition = definicja;
        auto& t = eksport::globalne().TabelaFormatow;
        // A table holding one record with a blank name is emptied first, so the first format added
        // takes index 0 instead of joining the placeholder.
        if (t.size() == 1 && textcode::trimSpaces(t[0].name).empty())
            t.clear();
        t.push_back(f);
    }

    testing_support::TempDataTree prog;
    platform::FakeClock clock;
    seams::ScriptedSeams seams;

private:
    platform::ScopedClock scopedClock_;
    fs::path oldCwd_;
};

} // namespace eksport_test
