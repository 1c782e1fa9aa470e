#pragma once
// A program folder as the installation lays it down, with the fixed data tree
// of dane/ in its data root, and the built programs run there as processes,
// played by the robot plugin: what the tests on whole programs share. The
// wall clock, the time zone, the locale and the printers are set, so what the
// programs write is the same on every machine.
#include "platform/cp1250.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// 15 February 2024, 10:00 UTC: the programs' "today", after the fixture's days.
inline constexpr const char* kZegarDrzewa = "1707991200";
inline constexpr int kLimitProgramuMs = 300000;

// The fixture's period, typed as a user types it, end by end. A finished day
// that passes the other field's day moves that field to it, so the period is
// the one typed whichever end goes first.
inline const QString kOd = "data dtpOd 01-01-2024";
inline const QString kDo = "data dtpDo 10-01-2024";

inline std::filesystem::path katalogProgramow()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::path(ZELVARO_TEST_BIN);
}

// A file of the build in the program folder: linked when the two share a
// file system, else copied. Not a symbolic link: a program finds its
// libraries and settings beside its own file, followed through links.
inline void umiesc(const std::filesystem::path& z, const std::filesystem::path& dokad)
{
    std::error_code ec;
    std::filesystem::create_hard_link(z, dokad, ec);
    if (ec)
        std::filesystem::copy_file(z, dokad);
}

// Bytes as printable text: \r, \n, \t and \xNN for the rest outside ASCII.
inline std::string czytelnie(const std::string& s)
{
    std::string out;
    for (const unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Where two contents first differ, as a failure message naming the file;
// empty when they are equal.
inline std::string roznica(const std::string& nazwa, const std::string& oczekiwane, const std::string& jest)
{
    if (oczekiwane == jest)
        return {};
    const auto para = std::mismatch(oczekiwane.begin(), oczekiwane.end(), jest.begin(), jest.end());
    const size_t bajt = static_cast<size_t>(para.first - oczekiwane.begin());
    const size_t od = bajt > 24 ? bajt - 24 : 0;
    return nazwa + ": first difference at byte offset " + std::to_string(bajt) + " (expected " +
           std::to_string(oczekiwane.size()) + " bytes, got " + std::to_string(jest.size()) + ")\n" +
           "  expected from offset " + std::to_string(od) + ": " + czytelnie(oczekiwane.substr(od, 64)) + "\n" +
           "  got from offset " + std::to_string(od) + ":      " + czytelnie(jest.substr(od, 64));
}

class DrzewoProgramow : public ::testing::Test {
protected:
    // The program folder `prog` as an installation leaves it (`programy`, the
    // four libraries, TEMP with the build's four default files, placed into
    // DANE by demogen), its DANE then moved to `korzenDanych` when that is
    // another folder (SCIEZKA.INI in the program folder names it, in code
    // page 1250 as the system writes it), and the fixture of dane/ copied
    // over the data root. Only the installation's own files are taken from
    // the build's folder: a SCIEZKA.INI there (scripts/run writes one) would
    // send the programs to the user's data.
    void uloz(const std::vector<std::string>& programy, const std::filesystem::path& korzenDanych)
    {
        namespace fs = std::filesystem;
        const fs::path bin = katalogProgramow();
        fs::create_directories(prog / "TEMP");
        fs::create_directories(tmp);
        fs::permissions(tmp, fs::perms::owner_all);
        std::vector<std::string> pliki = programy;
        pliki.insert(pliki.end(), {"demogen", "libvelbase.so", "libvelcomm.so", "libvelevedt.so", "libvelrprt.so"});
        for (const std::string& plik : pliki) {
            ASSERT_TRUE(fs::exists(bin / plik)) << (bin / plik) << " is not built";
            umiesc(bin / plik, prog / plik);
        }
        for (const char* wzorzec : {"LISTA_OB.LO", "LISTA_PR.LP", "000.EXP", "FORMAT.DAT"}) {
            ASSERT_TRUE(fs::exists(bin / "TEMP" / wzorzec)) << (bin / "TEMP" / wzorzec) << " is not built";
            fs::copy_file(bin / "TEMP" / wzorzec, prog / "TEMP" / wzorzec);
        }
        QProcess instalacja;
        instalacja.start(QString::fromStdString((prog / "demogen").string()),
                         {QString::fromStdString(prog.string())});
        ASSERT_TRUE(instalacja.waitForFinished(60000));
        ASSERT_EQ(instalacja.exitCode(), 0) << instalacja.readAllStandardError().toStdString();
        if (korzenDanych != prog) {
            fs::create_directories(korzenDanych);
            fs::rename(prog / "DANE", korzenDanych / "DANE");
            writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + platform::utf8ToCp1250(korzenDanych.string()) + "\r\n");
        }
        fs::copy(WYNIKI_DANE, korzenDanych, fs::copy_options::recursive);
    }

    // Runs `program` with the robot playing `kroki`; it must end normally.
    void uruchom(const std::string& program, const QStringList& kroki)
    {
        namespace fs = std::filesystem;
        const fs::path skrypt = root / (program + ".robot");
        const fs::path dziennik = root / (program + ".log");
        writeFile(skrypt, kroki.join('\n').toStdString() + "\n");
        auto sciezka = [](const fs::path& p) { return QString::fromStdString(p.string()); };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* zbedna : {"ZELVARO_SEAM_SCRIPT", "ZELVARO_SEAM_LOG", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(zbedna);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_PLUGIN_PATH", WYNIKI_WTYCZKI);
        env.insert("QT_QPA_GENERIC_PLUGINS", "zelvarorobot");
        env.insert("ZELVARO_ROBOT", sciezka(skrypt));
        env.insert("ZELVARO_ROBOT_LOG", sciezka(dziennik));
        // The clock, the printers, the zone and the locale of every run.
        env.insert("LD_PRELOAD", WYNIKI_MASZYNA);
        env.insert("ZELVARO_ZEGAR", kZegarDrzewa);
        env.insert("TZ", "UTC0");
        env.insert("LANG", QString::fromStdString(lokal));
        env.insert("LC_ALL", QString::fromStdString(lokal));
        env.insert("CUPS_SERVER", sciezka(tmp / "cups.sock"));
        // Under AddressSanitizer: its runtime would refuse to start behind the
        // preloaded library; and the leak check at the end is not what this
        // test is about (the access-control program leaves a window it loaded
        // undeleted at a normal end), while memory errors still stop a run.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
        // Nothing of this user's: temporary folders, settings, caches.
        env.insert("TMPDIR", sciezka(tmp));
        env.insert("XDG_RUNTIME_DIR", sciezka(tmp));
        env.insert("HOME", sciezka(root / "dom"));
        env.insert("XDG_CONFIG_HOME", sciezka(root / "dom" / ".config"));
        env.insert("XDG_CONFIG_DIRS", sciezka(root / "xdg"));
        env.insert("XDG_DATA_HOME", sciezka(root / "dom" / ".local" / "share"));
        env.insert("XDG_CACHE_HOME", sciezka(root / "dom" / ".cache"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(sciezka(root.path()));
        p.start(sciezka(prog / program), {});
        ASSERT_TRUE(p.waitForStarted(30000)) << program << " did not start";
        const bool skonczyl = p.waitForFinished(kLimitProgramuMs);
        if (!skonczyl) {
            p.kill();
            p.waitForFinished(30000);
        }
        const int kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const std::string jak = skonczyl ? " ended with " + std::to_string(kod) : " did not end";
        ASSERT_TRUE(skonczyl && kod == 0) << program << jak << "; the robot's log (98: the robot stopped it):\n"
                                          << readFile(dziennik) << "standard error:\n"
                                          << p.readAllStandardError().toStdString();
    }

    // The file `jest` against oczekiwane/`nazwa`, byte for byte. With
    // ZELVARO_WYNIKI_ZRZUT naming a folder, it is first copied there as
    // `nazwa` (scripts/expected-outputs takes the new files from there).
    void porownaj(const std::filesystem::path& jest, const std::string& nazwa)
    {
        namespace fs = std::filesystem;
        if (const char* zrzut = std::getenv("ZELVARO_WYNIKI_ZRZUT"); zrzut && *zrzut && fs::exists(jest)) {
            fs::create_directories(zrzut);
            fs::copy_file(jest, fs::path(zrzut) / nazwa, fs::copy_options::overwrite_existing);
        }
        const fs::path oczekiwany = fs::path(WYNIKI_OCZEKIWANE) / nazwa;
        ASSERT_TRUE(fs::exists(jest)) << nazwa << ": the program wrote no " << jest;
        ASSERT_TRUE(fs::exists(oczekiwany)) << nazwa << ": no expected file " << oczekiwany;
        const std::string r = roznica(nazwa, readFile(oczekiwany), readFile(jest));
        EXPECT_TRUE(r.empty()) << r;
    }

    TempDir root;
    std::filesystem::path prog = root / "prog";
    std::filesystem::path tmp = root / "tmp";
    // The locale of every run (LANG and LC_ALL).
    std::string lokal = "C.UTF-8";
};

} // namespace testing_support
