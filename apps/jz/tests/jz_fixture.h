/*
 * Each jz test gets a fresh environment from this fixture. It binds the two libraries from a bin
 * folder and builds a temporary program folder that is its own data root. It points TMPDIR and the
 * system-scope settings at a temporary folder whose ini names the package, and installs a fake
 * clock and reset program-wide values. pracownik and czytnik write cp1250 data files before
 * uruchom builds the main window and runs its start-up. The destructor tears the window down
 * first, then releases the instance and restores the environment.
 */
#pragma once
#include "admindata/plik_pracownika.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include "frm_root.h"
#include "instancja/instancja.h"

#include <QDir>
#include <QSettings>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace jz_test {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// A non-empty ZELVARO_BIN_DIR wins over the built-in ZELVARO_TEST_BIN; an unset or empty variable
// falls back to it, the same rule binDir follows.
inline void zwiazBiblioteki()
{
    const char* bin = std::getenv("ZELVARO_BIN_DIR");
    libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
}

inline std::string cp(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

// A temporary program folder that is its own data root, scripted seams, a
// fake clock on 12-12-2026 and fresh program-wide values.
class JzFixture : public ::testing::Test {
protected:
    // scopedClock_ takes the clock by reference, which works because clock is declared before
    // scopedClock_ and so is constructed first.
    JzFixture() : scopedClock_(clock)
    {
        zwiazBiblioteki();
        clock.wall = platform::LocalDateTime{2026, 12, 12, 10, 0, 0, 0, 6};
        oldCwd_ = fs::current_path();
        jz::resetGlobalne();
        seams.setProgramDir(progDir());
        seams.setUser("operator", "PC01");
        // The program folder gets symbolic links to both libraries from the bin folder, so they
        // are found next to the program.
        for (const char* lib : {"libvelbase.so", "libvelevedt.so"})
            fs::create_symlink(binDir() / lib, prog.path() / lib);
        oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // System-scope INI settings are read from tmp/xdg, where the next line writes the package
        // name the about box and start-up show.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString((tmp.path() / "xdg").string()));
        writeFile(tmp.path() / "xdg" / "Morvela" / "Morvela RCP.ini", "[General]\nPakiet=Pakiet testowy\n");
    }
    ~JzFixture() override
    {
        // The window goes first, while the program-wide values and the instance it may use still
        // exist.
        okno.reset();
        instancja::Zwolnij("JZ");
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        fs::current_path(oldCwd_);
        jz::resetGlobalne();
    }
    static fs::path binDir()
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        return bin && *bin ? fs::path(bin) : fs::path(ZELVARO_TEST_BIN);
    }
    // The main window after its start-up.
    jz::frmRoot& uruchom()
    {
        // make_unique runs before the assignment, so a window already in okno is destroyed only
        // after the new one is built; loops that start several windows reset okno themselves.
        okno = std::make_unique<jz::frmRoot>();
        // A false start-up is recorded as a failure, but the window is still returned so the test
        // can go on checking.
        EXPECT_TRUE(okno->Form_Load());
        return *okno;
    }
    fs::path ini() const { return prog.path() / "JZ.INI"; }

    QString progDir() const { return QString::fromStdString(prog.path().string()); }
    const seams::BoxRecord& lastBox() const { return seams.boxes.back(); }

    // An employee file DANE/PERSONEL/<stem>.<card>.
    void pracownik(int karta, const std::string& nazwisko, const std::string& imie,
                   std::optional<std::string> grupa = std::nullopt)
    {
        // The names and group are stored in cp1250; no group leaves the file's default, and the
        // single history entry ties the card number to the file.
        admindata::EmployeeFile p;
        p.surname = cp(nazwisko);
        p.firstName = cp(imie);
        p.plan = "****";
        if (grupa)
            p.group = cp(*grupa);
        p.history.push_back({0, static_cast<uint16_t>(karta)});
        char ext[8];
        // %03d pads the card to three digits, so card 7 gives the extension 007; the stem comes
        // from the encoded surname.
        std::snprintf(ext, sizeof ext, "%03d", karta);
        writeFile(prog.dane() / "PERSONEL" / (admindata::NazwaPlikuZTekstu(p.surname) + "." + ext),
                  admindata::zapiszPlikPracownika(p));
    }
    // A reader folder with its name (none: no NAZWA.DAT).
    void czytnik(int numer, std::optional<std::string> nazwa)
    {
        // Reader 3 gives the folder Czytnik.003; a reader without a name keeps an empty folder,
        // which the list shows with a blank name.
        char dir[16];
        std::snprintf(dir, sizeof dir, "Czytnik.%03d", numer);
        fs::create_directories(prog.dane() / "CZYTNIKI" / dir);
        if (nazwa)
            writeFile(prog.dane() / "CZYTNIKI" / dir / "NAZWA.DAT", cp(*nazwa) + "\r\n");
    }

    testing_support::TempDataTree prog;
    testing_support::TempDir tmp;
    std::unique_ptr<jz::frmRoot> okno;
    platform::FakeClock clock;
    seams::ScriptedSeams seams;

private:
    platform::ScopedClock scopedClock_;
    fs::path oldCwd_;
    std::string oldTmp_;
};

} // namespace jz_test
