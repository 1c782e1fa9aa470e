// The start-up steps every program is built on: Qt in Polish, the data root
// from SCIEZKA.INI, the libraries, the folders. Each program only names its
// own parameters (its libraries, its folders, its rule); what the steps do
// with them is tested here, once.
#include "libbind/libbind.h"
#include "powloka/kontekst.h"
#include "powloka/start.h"
#include "seams/scripted.h"
#include "testing/dialog_plikow.h"
#include "testing/kalendarz.h"
#include "testing/kopia_pod_lokalem.h"
#include "testing/temp_tree.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using libbind::Lib;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) { PrintTo(l.join(" | "), os); }

namespace {

// ---- Qt in Polish -------------------------------------------------------------

// After the shell's preparation Qt's own texts read in Polish (the standard
// buttons of its boxes and dialogs) and its default locale is Polish (the
// calendars' months and days, the week from Monday), whatever the system's
// locale; the C library's locale is the one the system gave. Run as this
// program stands and, by the next test, in copies of it under other locales.
TEST(PrzygotujAplikacje, QtReadsInPolish)
{
    if (const char* systemu = testing_support::lokalKopii()) {
        ASSERT_EQ(QLocale::system().name(), systemu) << "the locale the copy was started under";
    }
    const std::string lokalC = std::setlocale(LC_ALL, nullptr);
    const auto start = [](QApplication& app) { powloka::PrzygotujAplikacje(app, "Edytor dni wolnych"); };
    testing_support::poStarcie(start, [&] {
        EXPECT_EQ(QCoreApplication::applicationName(), "Edytor dni wolnych");
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), lokalC);
        auto tekst = [](QAbstractButton* b) { return b ? b->text().remove('&') : QString("(brak)"); };
        const QMessageBox pytanie(QMessageBox::Question, QString(), QString(),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const QDialogButtonBox plik(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        EXPECT_EQ((QStringList{tekst(pytanie.button(QMessageBox::Yes)), tekst(pytanie.button(QMessageBox::No)),
                               tekst(pytanie.button(QMessageBox::Cancel)),
                               tekst(plik.button(QDialogButtonBox::Open))}),
                  (QStringList{"Tak", "Nie", "Anuluj", "Otwórz"}))
            << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";

        QCalendarWidget kalendarz;
        kalendarz.setCurrentPage(2026, 10);
        const testing_support::NazwyKalendarza nazwy = testing_support::nazwyKalendarza(kalendarz);
        ASSERT_TRUE(nazwy.pelny);
        EXPECT_EQ(nazwy.miesiac, QString::fromUtf8("październik"));
        EXPECT_EQ(nazwy.dni.mid(0, 2), (QStringList{"pon.", "wt."}));
    });
}

TEST(PrzygotujAplikacje, QtReadsInPolishUnderTheLocalesCAndEnUs)
{
    for (const auto& [lokal, nazwa] : testing_support::kInneLokale)
        EXPECT_TRUE(testing_support::testWKopii("PrzygotujAplikacje.QtReadsInPolish", lokal, nazwa));
}

// ---- the data root, the libraries, the folders --------------------------------

const QString kTytul = "Raderuri zuzuvuz";
const QString kBrakDanych = "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.";

// A temporary folder with the program folder `prog` and another data root
// `dane` beside it.
struct Drzewo {
    testing_support::TempDir t;
    fs::path prog = t / "prog";
    fs::path dane = t / "dane";
};

// The root the step leaves: the program folder, or the other root.
enum class Korzen { Program, Dane };

struct Przypadek {
    const char* nazwa;
    const char* sciezkaIni;  // SCIEZKA.INI of the program folder ({dane} is the other root); null: none
    bool korzenUstawiony;    // the root kept so far is `dane`, else empty
    std::vector<const char*> daneW;  // where a DANE folder lies: "prog", "dane"
    std::vector<std::pair<const char*, const char*>> biblioteki;  // stand-ins (build tag, file)
    std::function<bool(powloka::Kontekst&)> krok;
    // What the step did: its result, the box (none when empty), the root,
    // the folders it made and those it left alone, the current folder (none: unchecked).
    bool wynik;
    QString box;
    Korzen korzen;
    std::vector<const char*> zrobione;
    std::vector<const char*> niezrobione;
    const char* biezacy = nullptr;
};

powloka::Dane dane(inifile::RegulaSciezki regula)
{
    return {.regula = regula,
            .biblioteki = {Lib::Velbase, Lib::Velevedt},
            .folderProgramu = "RAPORTY.TXT",
            .folderDanych = "ODCZYTY"};
}

bool ustal(powloka::Kontekst& k, inifile::RegulaSciezki regula)
{
    powloka::UstalSciezkeDanych(k, regula);
    return true;
}

TEST(KrokiStartu, TheDataRootTheLibrariesAndTheFolders)
{
    using R = inifile::RegulaSciezki;
    const char* const dwieLinie = "[SCIEZKA]={dane}\r\n[SCIEZKA]=\r\n";
    const auto katalogi = [](powloka::Kontekst& k) { return powloka::SprawdzKatalogi(k, "RAPORTY.TXT", "ODCZYTY"); };
    const std::vector<std::pair<const char*, const char*>> obie = {{"base2", "libvelbase.so"},
                                                                  {"evedt2", "libvelevedt.so"}};
    const Przypadek przypadki[] = {
        // The data root by the rule: the last line that names one, or the
        // last line even where it names none; without SCIEZKA.INI the root
        // kept so far, and without that the program folder, made current.
        {"the last non-empty root", dwieLinie, false, {}, {}, [](auto& k) { return ustal(k, R::OstatniaNiepusta); },
         true, "", Korzen::Dane, {}, {}},
        {"the last line, even empty", dwieLinie, false, {}, {}, [](auto& k) { return ustal(k, R::OstatniaLinia); },
         true, "", Korzen::Program, {}, {}, "prog"},
        {"no SCIEZKA.INI, a root kept", nullptr, true, {}, {}, [](auto& k) { return ustal(k, R::OstatniaNiepusta); },
         true, "", Korzen::Dane, {}, {}},
        {"no SCIEZKA.INI, no root", nullptr, false, {}, {}, [](auto& k) { return ustal(k, R::OstatniaNiepusta); },
         true, "", Korzen::Program, {}, {}, "prog"},
        // The folders: TEMP and the program's own in the program folder, the
        // program's data folder in DANE under the root, which becomes current.
        {"the folders", nullptr, true, {"dane"}, {}, katalogi, true, "", Korzen::Dane,
         {"prog/TEMP", "prog/RAPORTY.TXT", "dane/DANE/ODCZYTY"}, {"prog/DANE"}, "dane/DANE"},
        {"no data folder", nullptr, true, {"prog"}, {}, katalogi, false, kBrakDanych, Korzen::Dane,
         {"prog/TEMP", "prog/RAPORTY.TXT"}, {"dane/DANE", "prog/DANE/ODCZYTY"}},
        // The whole start: the root, then the libraries in the program's
        // order, then the folders; a library missing or of another interface
        // ends it before any folder is made.
        {"no library", dwieLinie, false, {"dane"}, {}, [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaNiepusta)); },
         false, "Nie odnaleziono biblioteki libvelbase.so.", Korzen::Dane, {},
         {"prog/TEMP", "prog/RAPORTY.TXT", "dane/DANE/ODCZYTY"}},
        {"the second library missing", dwieLinie, false, {"dane"}, {{"base2", "libvelbase.so"}},
         [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaNiepusta)); }, false,
         "Nie odnaleziono biblioteki libvelevedt.so.", Korzen::Dane, {}, {"prog/TEMP", "dane/DANE/ODCZYTY"}},
        {"a library of another interface", dwieLinie, false, {"dane"},
         {{"base3", "libvelbase.so"}, {"evedt2", "libvelevedt.so"}},
         [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaNiepusta)); }, false,
         "Nieprawidłowa wersja biblioteki libvelbase.so", Korzen::Dane, {}, {"prog/TEMP", "dane/DANE/ODCZYTY"}},
        {"all there, the last non-empty root", dwieLinie, false, {"prog", "dane"}, obie,
         [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaNiepusta)); }, true, "", Korzen::Dane,
         {"prog/TEMP", "prog/RAPORTY.TXT", "dane/DANE/ODCZYTY"}, {"prog/DANE/ODCZYTY"}, "dane/DANE"},
        {"all there, the last line", dwieLinie, false, {"prog", "dane"}, obie,
         [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaLinia)); }, true, "", Korzen::Program,
         {"prog/TEMP", "prog/RAPORTY.TXT", "prog/DANE/ODCZYTY"}, {"dane/DANE/ODCZYTY"}, "prog/DANE"},
        {"all there, no data folder", nullptr, true, {"prog"}, obie,
         [](auto& k) { return powloka::OtworzDane(k, dane(R::OstatniaNiepusta)); }, false, kBrakDanych, Korzen::Dane,
         {"prog/TEMP", "prog/RAPORTY.TXT"}, {"dane/DANE", "prog/DANE/ODCZYTY"}},
    };
    const fs::path cwd = fs::current_path();
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Drzewo d;
        fs::create_directories(d.prog);
        fs::create_directories(d.dane);
        for (const char* gdzie : c.daneW)
            fs::create_directories(d.t / gdzie / "DANE");
        if (c.sciezkaIni) {
            std::string tresc = c.sciezkaIni;
            tresc.replace(tresc.find("{dane}"), 6, d.dane.string());
            testing_support::writeFile(d.prog / "SCIEZKA.INI", tresc);
        }
        for (const auto& [tag, plik] : c.biblioteki)
            fs::create_symlink(fs::path(FAKE_LIB_ROOT) / tag / plik, d.prog / plik);

        seams::ScriptedSeams seams;
        seams.setProgramDir(QString::fromStdString(d.prog.string()));
        if (!c.box.isEmpty())
            seams.answer(seams::Answer::Ok);
        powloka::Kontekst k;
        k.TytulProgramu = kTytul;
        if (c.korzenUstawiony)
            k.SciezkaDanych = QString::fromStdString(d.dane.string());

        EXPECT_EQ(c.krok(k), c.wynik);
        for (Lib l : {Lib::Velbase, Lib::Velevedt})
            libbind::unload(l);

        const fs::path korzen = c.korzen == Korzen::Program ? d.prog : d.dane;
        EXPECT_EQ(fs::path(k.SciezkaDanych.toStdString()), korzen);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty());
            EXPECT_TRUE(seams.ends.empty());
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].title, kTytul);
            EXPECT_EQ(seams.boxes[0].text, c.box);
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
            EXPECT_EQ(seams.ends, std::vector<int>{1});
        }
        for (const char* f : c.zrobione)
            EXPECT_TRUE(fs::is_directory(d.t / f)) << f << " was not made";
        for (const char* f : c.niezrobione)
            EXPECT_FALSE(fs::exists(d.t / f)) << f << " was made";
        if (c.biezacy) {
            EXPECT_TRUE(fs::equivalent(fs::current_path(), d.t / c.biezacy)) << fs::current_path();
        }
        fs::current_path(cwd);
    }
}

} // namespace
