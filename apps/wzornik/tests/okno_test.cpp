// The editor window: action sequences against the lists, labels and mark;
// the file dialogs; the damaged and unreadable files.
#include "wzornik_fixture.h"

#include <uklad/uklad.h>

#include "frm_typ.h"
#include "testing/uklad_okna.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

using namespace wzornik;
using namespace wzornik_test;
using testing_support::readFile;
using testing_support::writeFile;
using uklad::TypListy;

namespace {

// The unsaved-changes question. Its two sentences are joined by a carriage return, and every box
// that ActionSequences counts must carry exactly this text.
const QString kPrompt = QStringLiteral(
    "Wprowadzone zmiany lub dane edytowanego raportu, nie zostały zapisane do pliku.\r"
    "Czy chcesz je zapisać?");

// A layout file: the type byte, the codes, then zeros up to 27 bytes.
std::string plikUkladu(uint8_t typ, std::initializer_list<uint8_t> kody)
{
    // The type byte comes first. For example, plikUkladu(0, {5, 9}) yields the bytes 0, 5, 9
    // followed by 24 zeros.
    std::string b(1, static_cast<char>(typ));
    for (uint8_t k : kody)
        b += static_cast<char>(k);
    // Pads with zeros up to 27 bytes. It would also cut off anything past 26 codes;
    // TwentySixColumnsTakeNoMore passes exactly 26, which gives 27 bytes with no padding.
    b.resize(27, '\0');
    return b;
}

// The offer of a list type less the codes `bez`, then `dodane` at the end.
QStringList oferta(TypListy typ, const std::vector<uint8_t>& bez = {},
                   const QStringList& dodane = {})
{
    QStringList t;
    // Builds the expected lstElementy texts: the short name of each code that DostepneElementy
    // leaves for the type once `bez` is excluded. Removed report columns are appended after these,
    // because the window puts a returned element at the end of the offer.
    for (uint8_t k : uklad::DostepneElementy(typ, bez))
        t << QString::fromUtf8(uklad::SkrotElementu(k).data());
    return t + dodane;
}

// The fixed columns of a new employee list. After a save and a load, kPracownicyZPliku shows
// "Nr.Krt." in place of "Numer".
const QStringList kPracownicy = {"Numer", "Nazwisko", "Imię"};
const QStringList kPracownicyZPliku = {"Nr.Krt.", "Nazwisko", "Imię"};
// The texts lblTyp shows for the two list types.
const QString kTypP = QStringLiteral("Lista pracowników");
const QString kTypO = QStringLiteral("Lista obecności");

// One action sequence and the window state expected after it. `pliki` is written into the raporty
// folder before the steps run; `kroki` are step strings for wykonaj; `zmiana` is the expected
// globalne().Zmiana; `opis`, when set, is the expected lblInformacje text, where QString() means
// empty; `zapisany`, when set, is a file whose bytes must match.
struct Przypadek {
    const char* nazwa;
    std::vector<std::pair<std::string, std::string>> pliki;
    std::vector<std::string> kroki;
    QStringList raport;
    QStringList elementy;
    QString lblNazwa;
    QString lblTyp;
    bool zmiana;
    // 0 checks only WybranyKolumna; a value above 0 also checks that the current report row,
    // counted from 1, equals it.
    int wybranaKolumna = -1;           // -1: not checked
    std::optional<QString> opis = std::nullopt;
    std::optional<std::pair<std::string, std::string>> zapisany = std::nullopt;  // file, bytes
};

// Adds a small step language over the editor window, so that a case can be written as a list of
// strings.
class EdytorRaportow : public WzornikFixture {
protected:
    // Returns the first top-level item whose column-0 text matches, or nullptr. Callers assert on
    // the result.
    QTreeWidgetItem* element(const QString& tekst)
    {
        for (int i = 0; i < okno->lstElementy->topLevelItemCount(); ++i)
            if (okno->lstElementy->topLevelItem(i)->text(0) == tekst)
                return okno->lstElementy->topLevelItem(i);
        return nullptr;
    }
    // Step forms: "nowy P|O", "odp Tak|Nie|…" (anything else means Cancel), "plik NAME",
    // "wczytaj", "zapisz", "el TEXT", "2x el TEXT", "kol N", "2x kol N", "<<", ">>", "gora",
    // "dol". An ASSERT failure inside this void helper returns only from the step, so the case
    // goes on and reports later mismatches too.
    void wykonaj(const std::string& krok)
    {
        SCOPED_TRACE(krok);
        const QString k = QString::fromStdString(krok);
        // `arg` is everything after the first space: "el Spz." gives "Spz.", but "2x el Spz."
        // gives "el Spz.", so the double-click branches take section 2 instead.
        const QString arg = k.section(' ', 1);
        if (k == "nowy P" || k == "nowy O") {
            // The type dialog puts employees at optLista(1) and attendance at optLista(0), so P
            // picks 1 and O picks 0.
            wybierzTyp(k.endsWith('P') ? 1 : 0);
            okno->cmdNowy->click();
        } else if (k.startsWith("odp ")) {
            // Queues the answer to the next message box before the click that raises it.
            seams.answer(arg == "Tak"   ? seams::Answer::Yes
                         : arg == "Nie" ? seams::Answer::No
                                        : seams::Answer::Cancel);
        } else if (k.startsWith("plik ")) {
            // Queues the path the next file dialog will return; sciezka places the name inside the
            // report folder.
            wybierzPlik(sciezka(arg.toStdString()));
        } else if (k == "wczytaj") {
            okno->cmdWczytaj->click();
        } else if (k == "zapisz") {
            okno->cmdZapisz->click();
        } else if (k.startsWith("el ")) {
            QTreeWidgetItem* it = element(arg);
            ASSERT_NE(it, nullptr);
            kliknij(okno->lstElementy, okno->lstElementy->indexOfTopLevelItem(it));
        } else if (k.startsWith("2x el ")) {
            QTreeWidgetItem* it = element(k.section(' ', 2));
            ASSERT_NE(it, nullptr);
            kliknijDwa(okno->lstElementy, okno->lstElementy->indexOfTopLevelItem(it));
        } else if (k.startsWith("kol ")) {
            // Columns are numbered from 1 in the steps, so "kol 4" clicks row index 3.
            kliknij(okno->lstRaport, arg.toInt() - 1);
        } else if (k.startsWith("2x kol ")) {
            kliknijDwa(okno->lstRaport, k.section(' ', 2).toInt() - 1);
        } else if (k == "<<") {
            okno->cmdL->click();
        } else if (k == ">>") {
            okno->cmdP->click();
        } else if (k == "gora") {
            okno->cmdGora->click();
        } else if (k == "dol") {
            okno->cmdDol->click();
        } else {
            // A misspelled step fails loudly instead of being skipped without notice.
            FAIL() << "nieznany krok";
        }
    }
    // The first LiczbaKolumnStalych rows of the report are the fixed columns and must be bold;
    // every row after them must not be. The row index is streamed to show which row failed.
    void sprawdzPogrubienie()
    {
        const int stale = uklad::LiczbaKolumnStalych(globalne().TypListy);
        for (int i = 0; i < okno->lstRaport->topLevelItemCount(); ++i)
            EXPECT_EQ(okno->lstRaport->topLevelItem(i)->font(0).bold(), i < stale) << i;
    }
};

// All cases share one fixture. Each case writes its files, runs its steps, checks the lists,
// labels, mark, selection, description and saved bytes, then rebuilds a fresh window.
TEST_F(EdytorRaportow, ActionSequences)
{
    // p2 is an employee layout with codes 5 and 9. When loaded it shows Rz.zal. and then Spz.
    // after the three fixed columns, which the up/down cases move around.
    const std::string p2 = plikUkladu(0, {5, 9});
    const std::string o = plikUkladu(1, {});
    // Cases whose zmiana is false show that loading or saving clears the mark, and that a move the
    // window refuses (up on column 4, down on the last or a fixed column) does not set it.
    const std::vector<Przypadek> przypadki = {
        {"nowa lista pracowników", {}, {"nowy P"}, kPracownicy, oferta(TypListy::Pracownikow), "",
         kTypP, true},
        {"nowa lista obecności", {}, {"nowy O"}, {"Data"}, oferta(TypListy::Obecnosci), "", kTypO,
         true},
        {"Numer staje się Nr.Krt. po zapisie i odczycie", {},
         {"nowy P", "el Spz.", "<<", "plik a.lp", "zapisz", "plik a.lp", "wczytaj"},
         kPracownicyZPliku + QStringList{"Spz."}, oferta(TypListy::Pracownikow, {9}), "a", kTypP,
         false, -1, std::nullopt, std::pair{"a.lp", plikUkladu(0, {9})}},
        {"<< bez wybranego elementu tylko znaczy zmianę", {{"o.lo", o}},
         {"plik o.lo", "wczytaj", "<<"}, {"Data"}, oferta(TypListy::Obecnosci), "o", kTypO, true},
        {">> na Data", {{"o.lo", o}}, {"plik o.lo", "wczytaj", "kol 1", ">>"}, {"Data"},
         oferta(TypListy::Obecnosci), "o", kTypO, true, 0},
        {">> na Nazwisko", {{"p.lp", plikUkladu(0, {9})}}, {"plik p.lp", "wczytaj", "kol 2", ">>"},
         kPracownicyZPliku + QStringList{"Spz."}, oferta(TypListy::Pracownikow, {9}), "p", kTypP,
         true, 0},
        {"W górę na kolumnie 4", {{"p2.lp", p2}}, {"plik p2.lp", "wczytaj", "kol 4", "gora"},
         kPracownicyZPliku + QStringList{"Rz.zal.", "Spz."}, oferta(TypListy::Pracownikow, {5, 9}),
         "p2", kTypP, false, 4},
        {"W górę na kolumnie 5", {{"p2.lp", p2}}, {"plik p2.lp", "wczytaj", "kol 5", "gora"},
         kPracownicyZPliku + QStringList{"Spz.", "Rz.zal."}, oferta(TypListy::Pracownikow, {5, 9}),
         "p2", kTypP, true, 4},
        {"W dół na ostatniej", {{"p2.lp", p2}}, {"plik p2.lp", "wczytaj", "kol 5", "dol"},
         kPracownicyZPliku + QStringList{"Rz.zal.", "Spz."}, oferta(TypListy::Pracownikow, {5, 9}),
         "p2", kTypP, false, 5},
        {"W dół na kolumnie 4", {{"p2.lp", p2}}, {"plik p2.lp", "wczytaj", "kol 4", "dol"},
         kPracownicyZPliku + QStringList{"Spz.", "Rz.zal."}, oferta(TypListy::Pracownikow, {5, 9}),
         "p2", kTypP, true, 5},
        {"W dół na kolumnie stałej", {{"p2.lp", p2}}, {"plik p2.lp", "wczytaj", "kol 3", "dol"},
         kPracownicyZPliku + QStringList{"Rz.zal.", "Spz."}, oferta(TypListy::Pracownikow, {5, 9}),
         "p2", kTypP, false, 3},
        {"usunięte Spz. wraca na koniec", {}, {"nowy O", "el Spz.", "<<", "kol 2", ">>"}, {"Data"},
         oferta(TypListy::Obecnosci, {9}, {"Spz."}), "", kTypO, true, 0},
        {"kod 1 w liście pracowników", {{"w.lp", plikUkladu(0, {1, 3})}}, {"plik w.lp", "wczytaj"},
         kPracownicyZPliku + QStringList{"We.", "Przep."}, oferta(TypListy::Pracownikow, {3}), "w",
         kTypP, false},
        {"usunięte We. trafia do oferty listy pracowników", {{"w.lp", plikUkladu(0, {1, 3})}},
         {"plik w.lp", "wczytaj", "kol 4", ">>"}, kPracownicyZPliku + QStringList{"Przep."},
         oferta(TypListy::Pracownikow, {3}, {"We."}), "w", kTypP, true},
        {"kod 5 dwa razy", {{"d.lo", plikUkladu(1, {5, 0, 5})}}, {"plik d.lo", "wczytaj"},
         {"Data", "Rz.zal.", "Rz.zal."}, oferta(TypListy::Obecnosci, {5}), "d", kTypO, false},
        {"typ 7 otwiera listę obecności", {{"t.lp", plikUkladu(7, {9})}}, {"plik t.lp", "wczytaj"},
         {"Data", "Spz."}, oferta(TypListy::Obecnosci, {9}), "t", kTypO, false},
        {"Nie, potem odczyt: znacznik zostaje", {{"o.lo", o}},
         {"nowy O", "odp Nie", "plik o.lo", "wczytaj"}, {"Data"}, oferta(TypListy::Obecnosci), "o",
         kTypO, true},
        {"nazwa bez rozszerzenia", {}, {"nowy O", "el We.", "<<", "plik raport", "zapisz"},
         {"Data", "We."}, oferta(TypListy::Obecnosci, {1}), "raport", kTypO, false, -1,
         std::nullopt, std::pair{"raport.lo", plikUkladu(1, {1})}},
        {"nazwa krótsza niż trzy znaki", {{"a.", plikUkladu(1, {})}}, {"plik a.", "wczytaj"}, {"Data"},
         oferta(TypListy::Obecnosci), "", kTypO, false},
        {"dwuklik w ofercie dodaje", {}, {"nowy O", "2x el Spz."}, {"Data", "Spz."},
         oferta(TypListy::Obecnosci, {9}), "", kTypO, true},
        {"dwuklik w raporcie usuwa", {}, {"nowy O", "2x el Spz.", "2x kol 2"}, {"Data"},
         oferta(TypListy::Obecnosci, {9}, {"Spz."}), "", kTypO, true, 0, QString()},
        {"dwuklik na kolumnie stałej nic nie usuwa", {}, {"nowy P", "2x kol 3"}, kPracownicy,
         oferta(TypListy::Pracownikow), "", kTypP, true, 0},
        {"opis elementu z oferty", {}, {"nowy O", "el Spz."}, {"Data"}, oferta(TypListy::Obecnosci),
         "", kTypO, true, 0, QStringLiteral("Czas spóźnienia.")},
        {"opis kolumny raportu", {}, {"nowy O", "el Spz.", "<<", "el We.", "kol 2"},
         {"Data", "Spz."}, oferta(TypListy::Obecnosci, {9}), "", kTypO, true, 2,
         QStringLiteral("Czas spóźnienia.")},
        {"kolumna stała nie ma opisu", {}, {"nowy O", "el Spz.", "kol 1"}, {"Data"},
         oferta(TypListy::Obecnosci), "", kTypO, true, 1, QString()},
        {"Nr.Krt. i Imię nie mają opisu", {{"p.lp", plikUkladu(0, {9})}},
         {"plik p.lp", "wczytaj", "kol 4", "kol 1"}, kPracownicyZPliku + QStringList{"Spz."},
         oferta(TypListy::Pracownikow, {9}), "p", kTypP, false, 1, QString()},
        {"Numer, Nazwisko nie mają opisu", {}, {"nowy P", "el Spz.", "kol 2"}, kPracownicy,
         oferta(TypListy::Pracownikow), "", kTypP, true, 2, QString()},
    };
    // Every failure inside the loop carries the case name through SCOPED_TRACE.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Files go in before the steps, so that "wczytaj" can find them.
        for (const auto& [nazwa, bajty] : p.pliki)
            writeFile(tree.dane() / "raporty" / nazwa, bajty);
        for (const std::string& k : p.kroki)
            wykonaj(k);
        EXPECT_EQ(teksty(okno->lstRaport), p.raport);
        EXPECT_EQ(teksty(okno->lstElementy), p.elementy);
        EXPECT_EQ(okno->lblNazwa->text(), p.lblNazwa);
        EXPECT_EQ(okno->lblTyp->text(), p.lblTyp);
        EXPECT_EQ(globalne().Zmiana, p.zmiana);
        sprawdzPogrubienie();
        // -1 skips the selection check entirely. 0 means nothing is chosen, and then there is no
        // current item to compare.
        if (p.wybranaKolumna >= 0) {
            EXPECT_EQ(okno->WybranaKolumna, p.wybranaKolumna);
            if (p.wybranaKolumna > 0) {
                // For example, "kol 5" then "gora" leaves the moved column at row index 3, which
                // is compared as 3 + 1 = 4.
                EXPECT_EQ(okno->lstRaport->indexOfTopLevelItem(okno->lstRaport->currentItem()) + 1,
                          p.wybranaKolumna);
            }
        }
        if (p.opis) {
            EXPECT_EQ(okno->lblInformacje->text(), *p.opis);
        }
        if (p.zapisany) {
            EXPECT_EQ(readFile(tree.dane() / "raporty" / p.zapisany->first), p.zapisany->second);
        }
        // The only boxes are the unsaved-changes questions the case answers.
        const auto pytania = std::count_if(p.kroki.begin(), p.kroki.end(),
                                           [](const std::string& k) { return k.starts_with("odp "); });
        // Each "odp" step answers exactly one box; a box raised without an answer in the case
        // would break the equality.
        EXPECT_EQ(seams.boxes.size(), static_cast<size_t>(pytania));
        // Every box recorded here is the unsaved-changes question with Yes/No/Cancel, the
        // exclamation icon and the program title.
        for (const seams::BoxRecord& b : seams.boxes) {
            EXPECT_EQ(b.text, kPrompt);
            EXPECT_EQ(b.buttons, seams::Buttons::YesNoCancel);
            EXPECT_EQ(b.icon, seams::Icon::Exclamation);
            EXPECT_EQ(b.title, "Edytor raportów");
        }
        // No step in these cases may end the program.
        EXPECT_TRUE(seams.ends.empty());

        // The next case starts from a fresh window.
        seams.boxes.clear();
        // The globals go back to their defaults and the data path is restored before a new window
        // is built, so no list, mark or type carries into the next case.
        globalne() = WzornikGlobals{};
        globalne().SciezkaDanych = QString::fromStdString(tree.path().string());
        noweOkno();
    }
}

// The unsaved-changes question under New, Load and Exit: only a save that
// wrote the file lets Yes go on.
TEST_F(EdytorRaportow, UnsavedChangesQuestion)
{
    // The five ways of answering the question. `dalej` is true only when the operation must go on:
    // after a save that wrote the file, or after No.
    enum class Odp { TakAnulowane, TakBladZapisu, TakZapisany, Nie, Anuluj };
    const std::pair<Odp, bool> odpowiedzi[] = {
        {Odp::TakAnulowane, false}, {Odp::TakBladZapisu, false}, {Odp::TakZapisany, true},
        {Odp::Nie, true},           {Odp::Anuluj, false}};
    // The file that a load going on opens.
    writeFile(tree.dane() / "raporty" / "p.lp", plikUkladu(0, {9}));
    // Three operations times five answers gives 15 runs, each starting from a dirty attendance
    // list holding Spz.
    for (const char* operacja : {"Nowy", "Wczytaj", "Wyjdz"}) {
        for (const auto& [odp, dalej] : odpowiedzi) {
            SCOPED_TRACE(std::string(operacja) + " " + std::to_string(int(odp)));
            // Removed first so that an earlier run's saved file cannot satisfy or spoil this run's
            // existence check.
            fs::remove(tree.dane() / "raporty" / "s.lo");
            wykonaj("nowy O");
            wykonaj("el Spz.");
            wykonaj("<<");
            // Cleared after the "nowy O" step, which itself opened frmTyp, so only dialogs raised
            // by the operation under test are counted.
            seams.dialogsOpened.clear();

            seams.answer(odp == Odp::Nie      ? seams::Answer::No
                         : odp == Odp::Anuluj ? seams::Answer::Cancel
                                              : seams::Answer::Yes);
            // An empty path stands for the save dialog being cancelled after Yes.
            if (odp == Odp::TakAnulowane)
                wybierzPlik("");
            // The save gets a path, but every write through the platform hook fails with EIO. The
            // Ok answers the error box that follows the question.
            if (odp == Odp::TakBladZapisu) {
                wybierzPlik(sciezka("s.lo"));
                seams.answer(seams::Answer::Ok);
                platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
                    errno = EIO;
                    return -1;
                });
            }
            if (odp == Odp::TakZapisany)
                wybierzPlik(sciezka("s.lo"));
            // wybierzTyp(1) prepares the employee type, so a New that goes on ends with
            // kPracownicy.
            if (std::string(operacja) == "Nowy") {
                wybierzTyp(1);
                okno->cmdNowy->click();
            } else if (std::string(operacja) == "Wczytaj") {
                // A path is queued only when the load goes on; otherwise the open dialog never
                // appears to take it.
                if (dalej)
                    wybierzPlik(sciezka("p.lp"));
                okno->cmdWczytaj->click();
            } else {
                okno->cmdWyjdz->click();
            }
            // Cleared straight after the click, so the test's own file reads and later runs write
            // normally.
            platform::setWriteHook(nullptr);

            ASSERT_GE(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].text, kPrompt);
            EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNoCancel);
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
            // A failed write adds exactly one box, the write error, after the question.
            EXPECT_EQ(seams.boxes.size(), odp == Odp::TakBladZapisu ? 2u : 1u);
            if (odp == Odp::TakBladZapisu) {
                EXPECT_EQ(seams.boxes[1].text, "Błąd zapisu do pliku");
            }
            if (odp == Odp::TakZapisany) {
                // The saved attendance layout holds type byte 1 and code 9.
                EXPECT_EQ(readFile(tree.dane() / "raporty" / "s.lo"), plikUkladu(1, {9}));
            } else if (odp != Odp::TakBladZapisu) {
                EXPECT_FALSE(fs::exists(tree.dane() / "raporty" / "s.lo"));
            }

            const bool nowy = std::string(operacja) == "Nowy";
            const bool wczytaj = std::string(operacja) == "Wczytaj";
            // The type dialog opens only for a New that goes on.
            EXPECT_EQ(seams.dialogsOpened.contains("frmTyp"), nowy && dalej);
            // The program ends, with code 0, only for an Exit that goes on.
            EXPECT_EQ(seams.ends, (dalej && !nowy && !wczytaj ? std::vector<int>{0}
                                                                : std::vector<int>{}));
            // When the operation stops, the dirty layout, the mark and the empty name all survive.
            if (!dalej) {
                EXPECT_EQ(teksty(okno->lstRaport), (QStringList{"Data", "Spz."}));
                EXPECT_TRUE(globalne().Zmiana);
                EXPECT_EQ(okno->lblNazwa->text(), "");
            } else if (nowy) {
                EXPECT_EQ(teksty(okno->lstRaport), kPracownicy);
                EXPECT_TRUE(globalne().Zmiana);
            } else if (wczytaj) {
                EXPECT_EQ(teksty(okno->lstRaport), kPracownicyZPliku + QStringList{"Spz."});
                EXPECT_EQ(okno->lblNazwa->text(), "p");
                // Loading keeps the mark as the question left it.
                EXPECT_EQ(globalne().Zmiana, odp == Odp::Nie);
            }
            seams.boxes.clear();
            seams.ends.clear();
            globalne() = WzornikGlobals{};
            globalne().SciezkaDanych = QString::fromStdString(tree.path().string());
            noweOkno();
        }
    }
}

TEST_F(EdytorRaportow, NoQuestionWithoutChanges)
{
    // A fresh window has no changes, so Exit ends at once with 0.
    okno->cmdWyjdz->click();
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    seams.ends.clear();
    // Closing the frame behaves the same: it accepts, raises no box and ends with 0 again.
    EXPECT_TRUE(okno->close());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(seams.ends, std::vector<int>{0});
}

// Closing the window runs the same question as Exit. close() returns whether the window accepted
// the close, and a Yes whose save was cancelled keeps it open.
TEST_F(EdytorRaportow, ClosingTheFrameWithChangesAsksAsExitDoes)
{
    struct Przypadek {
        const char* nazwa;
        seams::Answer odpowiedz;
        QString plik;  // the save dialog's choice after Yes ("" cancels it)
        bool zamyka;
    };
    const Przypadek przypadki[] = {
        {"Anuluj", seams::Answer::Cancel, {}, false},
        {"Tak, zapis anulowany", seams::Answer::Yes, "", false},
        {"Tak, zapisany", seams::Answer::Yes, "r.lo", true},
        {"Nie", seams::Answer::No, {}, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A new attendance list sets the mark, so the close must ask.
        wykonaj("nowy O");
        seams.answer(p.odpowiedz);
        // An empty name becomes QString(), which the save dialog returns as a cancel.
        if (p.odpowiedz == seams::Answer::Yes)
            wybierzPlik(p.plik.isEmpty() ? QString() : sciezka(p.plik.toStdString()));
        EXPECT_EQ(okno->close(), p.zamyka);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, kPrompt);
        EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNoCancel);
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
        EXPECT_EQ(okno->isVisible(), !p.zamyka);
        EXPECT_EQ(seams.ends, p.zamyka ? std::vector<int>{0} : std::vector<int>{});
        // r.lo exists only in the case that saved it, and is removed at the end so the next case
        // starts without it.
        EXPECT_EQ(fs::exists(tree.dane() / "raporty" / "r.lo"), !p.plik.isEmpty());
        // The layout stays as it was whether or not the window closed.
        EXPECT_EQ(teksty(okno->lstRaport), QStringList{"Data"});
        seams.boxes.clear();
        seams.ends.clear();
        fs::remove(tree.dane() / "raporty" / "r.lo");
        globalne() = WzornikGlobals{};
        globalne().SciezkaDanych = QString::fromStdString(tree.path().string());
        noweOkno();
    }
}

// Before any list exists, only New, Load, About and Exit are enabled, and both lists are empty.
TEST_F(EdytorRaportow, StartsWithOnlyNewLoadAboutAndExitAtWork)
{
    EXPECT_EQ(okno->windowTitle(), "Edytor raportów");
    EXPECT_FALSE(okno->lstRaport->isEnabled());
    for (QPushButton* b : {okno->cmdZapisz, okno->cmdL, okno->cmdP, okno->cmdGora, okno->cmdDol})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : {okno->cmdNowy, okno->cmdWczytaj, okno->cmdOProgramie, okno->cmdWyjdz})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(okno->cmdNowy->toolTip(), "Utwórz nowy raport");
    EXPECT_EQ(okno->cmdWczytaj->toolTip(), "Wczytaj istniejący raport");
    EXPECT_EQ(okno->cmdZapisz->toolTip(), "Zapisz edytowany raport");
    EXPECT_EQ(okno->lstRaport->headerItem()->text(0), "Nazwy kolumn");
    EXPECT_EQ(okno->lstElementy->headerItem()->text(0), "Nazwy kolumn");
    EXPECT_EQ(okno->lstRaport->topLevelItemCount(), 0);
    EXPECT_EQ(okno->lstElementy->topLevelItemCount(), 0);

    // Index 0 is attendance.
    wybierzTyp(0);
    okno->cmdNowy->click();
    EXPECT_TRUE(okno->lstRaport->isEnabled());
    for (QPushButton* b : {okno->cmdZapisz, okno->cmdL, okno->cmdP, okno->cmdGora, okno->cmdDol})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // After an add or a remove nothing is chosen, and nothing looks chosen.
    kliknij(okno->lstElementy, 3);
    // Adds the element at row 3 of the offer, then checks that no offer row stays selected.
    okno->cmdL->click();
    EXPECT_TRUE(okno->lstElementy->selectedItems().isEmpty());
    kliknij(okno->lstRaport, 1);
    // Removes report row 1; afterwards no report row may stay selected.
    okno->cmdP->click();
    EXPECT_TRUE(okno->lstRaport->selectedItems().isEmpty());
}

TEST_F(EdytorRaportow, TheTypeDialogOpensAfreshAndCancelChangesNothing)
{
    // Each opening must show employees checked. The handler then switches to attendance and
    // cancels, so the second opening proves that the earlier click was not kept.
    seams.onDialog("frmTyp", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Typ raportu");
        auto* prac = d.findChild<QAbstractButton*>("optLista(1)");
        auto* obec = d.findChild<QAbstractButton*>("optLista(0)");
        EXPECT_EQ(prac->text(), "Lista pracowników");
        EXPECT_EQ(obec->text(), "Lista obecności");
        EXPECT_TRUE(prac->isChecked());
        obec->click();
        d.findChild<QPushButton*>("cmdAnuluj")->click();
        return d.result();
    });
    okno->cmdNowy->click();
    okno->cmdNowy->click();
    EXPECT_EQ(seams.dialogsOpened, (QStringList{"frmTyp", "frmTyp"}));
    // A cancelled type dialog leaves ZnacznikOK and the mark false, and creates no list, type
    // label or enabled Save.
    EXPECT_FALSE(globalne().ZnacznikOK);
    EXPECT_FALSE(globalne().Zmiana);
    EXPECT_EQ(okno->lstRaport->topLevelItemCount(), 0);
    EXPECT_TRUE(okno->lblTyp->text().isEmpty());
    EXPECT_FALSE(okno->cmdZapisz->isEnabled());
}

TEST_F(EdytorRaportow, FileDialogsStartInTheReportFolderWithTheirFilters)
{
    // The folder is found whatever its letter case.
    fs::remove_all(tree.dane() / "raporty");
    // The folder exists only in upper case, and both dialogs must still start in it.
    fs::create_directories(tree.dane() / "RAPORTY");
    writeFile(tree.dane() / "RAPORTY" / "LISTA_PR.LP", plikUkladu(0, {19, 3}));
    const QString katalog = QString::fromStdString((tree.dane() / "RAPORTY").string());

    wybierzPlik(katalog + "/LISTA_PR.LP");
    okno->cmdWczytaj->click();
    wybierzPlik(katalog + "/kopia");
    okno->cmdZapisz->click();
    // The fixture records each file dialog's mode, folder, filters, options and suffix in order.
    ASSERT_EQ(dialogi.size(), 2u);
    EXPECT_EQ(dialogi[0].tryb, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialogi[0].katalog, katalog);
    EXPECT_EQ(dialogi[1].tryb, QFileDialog::AcceptSave);
    EXPECT_EQ(dialogi[1].katalog, katalog);
    // The dialog asks no overwrite question and adds no suffix; the window appends the extension
    // itself, which turns "kopia" into kopia.lp for this employee layout.
    EXPECT_TRUE(dialogi[1].opcje.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialogi[1].sufiks.isEmpty());
    EXPECT_EQ(readFile(tree.dane() / "RAPORTY" / "kopia.lp"), plikUkladu(0, {19, 3}));

    // Shown texts as the users know them; the patterns take either letter case.
    auto wzorce = [](const QString& filtr) {
        // Takes the text after the last '(' and drops the closing ')'. For example, "X (*.a) (*.a
        // *.A)" gives "*.a *.A", split into two patterns.
        const QString w = filtr.section('(', -1).chopped(1);
        return w.split(' ');
    };
    // wildcardToRegularExpression anchors the whole name and is case-sensitive, so both letter
    // cases match only if the filter lists a pattern for each.
    auto pasuje = [&](const QString& filtr, const QString& nazwa) {
        for (const QString& w : wzorce(filtr))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(w))
                    .match(nazwa)
                    .hasMatch())
                return true;
        return false;
    };
    const QStringList& odczyt = dialogi[0].filtry;
    ASSERT_EQ(odczyt.size(), 3);
    // The open dialog lists all report files first, then attendance, then employees.
    EXPECT_TRUE(odczyt[0].startsWith("Wszystkie pliki ("));
    EXPECT_TRUE(odczyt[1].startsWith("Plik raportu listy obecności (*.lo) ("));
    EXPECT_TRUE(odczyt[2].startsWith("Plik raportu listy pracowników (*.lp) ("));
    for (const char* nazwa : {"LISTA_PR.LP", "a.lp", "LISTA_OB.LO", "b.Lo"})
        EXPECT_TRUE(pasuje(odczyt[0], nazwa)) << nazwa;
    // The "all files" entry of the open dialog takes only report extensions, not any file.
    EXPECT_FALSE(pasuje(odczyt[0], "a.dat"));
    EXPECT_TRUE(pasuje(odczyt[1], "LISTA_OB.LO"));
    EXPECT_FALSE(pasuje(odczyt[1], "LISTA_PR.LP"));
    EXPECT_TRUE(pasuje(odczyt[2], "LISTA_PR.LP"));
    const QStringList& zapis = dialogi[1].filtry;
    ASSERT_EQ(zapis.size(), 2);
    EXPECT_TRUE(zapis[0].startsWith("Plik raportu listy pracowników (*.lp) ("));
    EXPECT_TRUE(pasuje(zapis[0], "X.LP"));
    EXPECT_TRUE(zapis[1].contains("Wszystkie pliki(*.*)"));
    // Some pattern of the save dialog's second filter matches a name with no dot.
    EXPECT_TRUE(pasuje(zapis[1], "bez_kropki"));

    wybierzTyp(0);
    okno->cmdNowy->click();
    seams.answer(seams::Answer::No);
    wybierzPlik("");
    // The second New is answered No, so no file dialog opens. Only the Save below takes one of the
    // two empty choices, and the other is cleared at the end.
    okno->cmdNowy->click();  // answered No, then the type dialog
    wybierzPlik("");
    okno->cmdZapisz->click();
    // With an attendance list, the save dialog offers the attendance filter first.
    EXPECT_TRUE(dialogi.back().filtry[0].startsWith("Plik raportu listy obecności (*.lo) ("));
    pliki.clear();
}

TEST_F(EdytorRaportow, DamagedAndUnreadableFilesKeepTheShownLayout)
{
    // A valid attendance layout whose last byte, index 26, is set to code 27.
    std::string zKodem27 = plikUkladu(1, {9});
    zKodem27[26] = 27;
    // Four damaged files: empty, 26 bytes (one short of 27), type byte 27, and code 27 in the last
    // position.
    const std::vector<std::pair<const char*, std::string>> uszkodzone = {
        {"pusty.lo", ""},
        {"krotki.lo", std::string(26, '\x01')},
        {"typ27.lo", plikUkladu(27, {})},
        {"kod27.lo", zKodem27},
    };
    // A valid file is loaded first, so every failure can be checked against this shown layout.
    writeFile(tree.dane() / "raporty" / "p.lp", plikUkladu(0, {9}));
    wybierzPlik(sciezka("p.lp"));
    okno->cmdWczytaj->click();
    const QStringList raport = teksty(okno->lstRaport);
    const QStringList elementy = teksty(okno->lstElementy);

    auto sprawdzBezZmian = [&] {
        EXPECT_EQ(teksty(okno->lstRaport), raport);
        EXPECT_EQ(teksty(okno->lstElementy), elementy);
        EXPECT_EQ(okno->lblNazwa->text(), "p");
        EXPECT_EQ(okno->lblTyp->text(), kTypP);
        EXPECT_EQ(globalne().TypListy, TypListy::Pracownikow);
        EXPECT_FALSE(globalne().Zmiana);
    };
    for (const auto& [nazwa, bajty] : uszkodzone) {
        SCOPED_TRACE(nazwa);
        writeFile(tree.dane() / "raporty" / nazwa, bajty);
        wybierzPlik(sciezka(nazwa));
        // Answers the single critical box that each damaged file raises.
        seams.answer(seams::Answer::Ok);
        okno->cmdWczytaj->click();
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, "Wybrany plik jest uszkodzony\rOdczyt niemożliwy");
        EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::Ok);
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        EXPECT_EQ(seams.boxes[0].title, "Edytor raportów");
        // The shown layout, name, type and clear mark all survive the failed load.
        sprawdzBezZmian();
        seams.boxes.clear();
    }
    // A missing file, and a folder, which opens but cannot be read.
    fs::create_directories(tree.dane() / "raporty" / "folder.lo");
    for (const char* nazwa : {"brak.lo", "folder.lo"}) {
        SCOPED_TRACE(nazwa);
        wybierzPlik(sciezka(nazwa));
        seams.answer(seams::Answer::Ok);
        okno->cmdWczytaj->click();
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, "Błąd odczytu pliku");
        EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::Ok);
        // Read errors show no icon, unlike the critical damage box.
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::None);
        sprawdzBezZmian();
        seams.boxes.clear();
    }
}

TEST_F(EdytorRaportow, AFailedWriteKeepsTheMarkAndTheName)
{
    writeFile(tree.dane() / "raporty" / "p.lp", plikUkladu(0, {9}));
    wybierzPlik(sciezka("p.lp"));
    okno->cmdWczytaj->click();
    // With nothing chosen, the add button only sets the mark.
    okno->cmdP->click();  // nothing chosen: only the mark
    ASSERT_TRUE(globalne().Zmiana);

    // A folder that does not exist, then a write that fails after the open.
    wybierzPlik(sciezka("brak/x.lp"));
    seams.answer(seams::Answer::Cancel);
    okno->cmdZapisz->click();
    // The open succeeds here, but every write fails with ENOSPC until the hook is cleared.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    wybierzPlik(sciezka("x.lp"));
    seams.answer(seams::Answer::Ok);
    okno->cmdZapisz->click();
    platform::setWriteHook(nullptr);
    // Both failures show the same critical Ok/Cancel box.
    ASSERT_EQ(seams.boxes.size(), 2u);
    for (const seams::BoxRecord& b : seams.boxes) {
        EXPECT_EQ(b.text, "Błąd zapisu do pliku");
        EXPECT_EQ(b.buttons, seams::Buttons::OkCancel);
        EXPECT_EQ(b.icon, seams::Icon::Critical);
    }
    // Neither failure clears the mark or renames the report.
    EXPECT_TRUE(globalne().Zmiana);
    EXPECT_EQ(okno->lblNazwa->text(), "p");
}

TEST_F(EdytorRaportow, TwentySixColumnsTakeNoMore)
{
    // Data plus 26 copies of code 5 gives 27 report rows.
    writeFile(tree.dane() / "raporty" / "f.lo",
              plikUkladu(1, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                             5, 5, 5}));
    wybierzPlik(sciezka("f.lo"));
    okno->cmdWczytaj->click();
    ASSERT_EQ(okno->lstRaport->topLevelItemCount(), 27);
    const QStringList elementy = teksty(okno->lstElementy);
    // Row 0 of the offer becomes WybranyElement 1, since elements are numbered from 1.
    kliknij(okno->lstElementy, 0);
    ASSERT_EQ(okno->WybranyElement, 1);
    // A full report takes no more columns: the offer is unchanged and the choice is dropped, but
    // the mark is set.
    okno->cmdL->click();
    EXPECT_EQ(okno->lstRaport->topLevelItemCount(), 27);
    EXPECT_EQ(teksty(okno->lstElementy), elementy);
    EXPECT_EQ(okno->WybranyElement, 0);
    EXPECT_TRUE(globalne().Zmiana);

    wybierzPlik(sciezka("g.lo"));
    okno->cmdZapisz->click();
    // Saving the full report writes bytes identical to the file it came from.
    EXPECT_EQ(readFile(tree.dane() / "raporty" / "g.lo"), readFile(tree.dane() / "raporty" / "f.lo"));
}

TEST_F(EdytorRaportow, ASavedNameEndsInTheLayoutsExtension)
{
    struct Przypadek {
        const char* typ;
        int filtr;  // the save dialog's filter chosen: 0 the layout's, 1 all files
        const char* wpisana;
        const char* zapisany;
    };
    // A folder whose name contains a dot, so the last case shows that a dot in the folder part
    // does not count as an extension.
    fs::create_directories(tree.dane() / "raporty" / "arch.2026");
    // The layout's extension is kept only when the typed name already ends in it, in either letter
    // case. Otherwise it is appended even after another extension or a trailing dot, whichever
    // filter was chosen.
    const Przypadek przypadki[] = {
        {"nowy P", 0, "pracownicy", "pracownicy.lp"},
        {"nowy O", 0, "obecnosc", "obecnosc.lo"},
        {"nowy O", 1, "wszystkie", "wszystkie.lo"},
        {"nowy P", 0, "WLASNA.LP", "WLASNA.LP"},
        {"nowy O", 1, "Obecna.Lo", "Obecna.Lo"},
        {"nowy P", 0, "lista 12.2026", "lista 12.2026.lp"},
        {"nowy P", 1, "x.lo", "x.lo.lp"},
        {"nowy O", 0, "y.lp", "y.lp.lo"},
        {"nowy O", 1, "inna.txt", "inna.txt.lo"},
        {"nowy O", 0, "a.", "a..lo"},
        {"nowy P", 0, "arch.2026/bez", "arch.2026/bez.lp"},
    };
    int filtr = 0;
    // Replaces the fixture's file-dialog handler to also pick the filter at index `filtr`. It
    // records the dialog the same way, and rejects when no path is queued.
    seams.onDialog("cmmDialog", [&](QDialog& d) {
        auto& f = static_cast<QFileDialog&>(d);
        dialogi.push_back({f.acceptMode(), f.directory().absolutePath(), f.nameFilters(), f.options(),
                           f.defaultSuffix()});
        EXPECT_FALSE(pliki.empty());
        if (pliki.empty())
            return int(QDialog::Rejected);
        // value() returns an empty string for an index past the list.
        f.selectNameFilter(f.nameFilters().value(filtr));
        f.selectFile(pliki.front());
        pliki.pop_front();
        return int(QDialog::Accepted);
    });
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wpisana);
        wykonaj(p.typ);
        wykonaj("el Spz.");
        wykonaj("<<");
        filtr = p.filtr;
        wybierzPlik(sciezka(p.wpisana));
        okno->cmdZapisz->click();
        const fs::path plik = tree.dane() / "raporty" / p.zapisany;
        const std::string bajty = plikUkladu(std::string(p.typ) == "nowy O" ? 1 : 0, {9});
        EXPECT_EQ(readFile(plik), bajty);
        // The name label is the file name without its last three characters: "lista 12.2026.lp"
        // gives "lista 12.2026", and "arch.2026/bez.lp" gives "bez".
        EXPECT_EQ(okno->lblNazwa->text(), QFileInfo(p.zapisany).fileName().chopped(3));
        EXPECT_FALSE(globalne().Zmiana);
    }
    // Nothing else was written.
    std::vector<std::string> wKatalogu;
    // Walks the report folder recursively and compares every regular file against the saved names,
    // so any extra or differently spelled file fails the check.
    for (const auto& e : fs::recursive_directory_iterator(tree.dane() / "raporty"))
        if (e.is_regular_file())
            wKatalogu.push_back(fs::relative(e.path(), tree.dane() / "raporty").string());
    std::sort(wKatalogu.begin(), wKatalogu.end());
    std::vector<std::string> zapisane;
    for (const Przypadek& p : przypadki)
        zapisane.push_back(p.zapisany);
    std::sort(zapisane.begin(), zapisane.end());
    EXPECT_EQ(wKatalogu, zapisane);

    // "Wczytaj" lists every one of them under its first filter and loads them.
    filtr = 0;
    wybierzPlik(sciezka("lista 12.2026.lp"));
    okno->cmdWczytaj->click();
    // Uses the patterns of the open dialog's first filter.
    const QString wzorce = dialogi.back().filtry[0].section('(', -1).chopped(1);
    // QDir::Files without recursion leaves out arch.2026/bez.lp. QDir::Name sorts upper-case
    // initials before lower-case ones.
    const QStringList widoczne = QDir(sciezka("")).entryList(wzorce.split(' '), QDir::Files, QDir::Name);
    EXPECT_EQ(widoczne, (QStringList{"Obecna.Lo", "WLASNA.LP", "a..lo", "inna.txt.lo", "lista 12.2026.lp",
                                     "obecnosc.lo", "pracownicy.lp", "wszystkie.lo", "x.lo.lp", "y.lp.lo"}));
    // Loading one of the saved files restores its name, type and columns.
    EXPECT_EQ(okno->lblNazwa->text(), "lista 12.2026");
    EXPECT_EQ(okno->lblTyp->text(), kTypP);
    EXPECT_EQ(teksty(okno->lstRaport), kPracownicyZPliku + QStringList{"Spz."});
}

TEST_F(EdytorRaportow, TabFollowsTheScreen)
{
    // At start only the available list and four buttons take the focus.
    EXPECT_EQ(testing_support::nazwyLancuchaTab(*okno, okno->lstElementy),
              (QStringList{"lstElementy", "cmdNowy", "cmdWczytaj", "cmdOProgramie", "cmdWyjdz"}));
    // Creating a list adds the report list, its four buttons and Save to the chain.
    wykonaj("nowy P");
    EXPECT_EQ(testing_support::nazwyLancuchaTab(*okno, okno->lstRaport),
              (QStringList{"lstRaport", "cmdGora", "cmdL", "cmdP", "cmdDol", "lstElementy", "cmdNowy",
                           "cmdWczytaj", "cmdZapisz", "cmdOProgramie", "cmdWyjdz"}));

    // A type dialog built on its own: the chain starting at optLista(1) goes to OK and Cancel, and
    // optLista(0) is not in it.
    frmTyp typ(okno.get());
    EXPECT_EQ(testing_support::nazwyLancuchaTab(typ, typ.optLista[1]), (QStringList{"optLista(1)", "cmdOK", "cmdAnuluj"}));
}

} // namespace
