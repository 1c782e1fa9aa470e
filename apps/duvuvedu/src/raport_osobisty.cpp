// The personal report run of the main window and the reading of its sums.
#include "frm_lista_obecnosci.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "globalne.h"
#include "grupy.h"
#include "libbind/libbind.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "plany_raportu.h"
#include "pozostale.h"
#include "rekord_raportu.h"
#include "files/files.h"
#include "seams/seams.h"
#include "textcode/minuty.h"
#include "textcode/qtext.h"

#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>
#include <unistd.h>

namespace duvuvedu {
namespace {

// This text is appended to the file error messages of the .SUM and .spc reads.
constexpr const char* kKontakt = "Skontaktuj się z dystrybutorem oprogramowania.";

} // namespace

// Runs the personal report for one visible row, then hides this window and shows the employee in
// the attendance list window.
void frmListaPracownikow::lstListaPracownikow_DblClick(int16_t row)
{
    Globalne& gl = g();
    gl.RodzajPrzebiegu = 1;
    PrzygotujKopiePlanow();
    const QString temp = gl.katalogTemp();
    // A row of 0 or less falls back to the current item, counted from 1; with no current item the
    // row is 0 and the run ends.
    if (row <= 0) {
        QTreeWidgetItem* it = lstListaPracownikow->currentItem();
        row = it ? static_cast<int16_t>(lstListaPracownikow->indexOfTopLevelItem(it) + 1) : 0;
    }
    if (gl.NumerPracownika.isEmpty() || row < 1 || row > liczbaWierszy())
        return;
    // The report is for the row it was started on.
    const QString numer = ListRead(1, row);
    const int karta = numer.trimmed().toInt();
    if (karta <= 0 || karta > kKarty)
        return;
    const auto card = static_cast<int16_t>(karta);
    gl.NumerPracownika = numer;
    gl.PlikPracownika = gl.PlikiPracownikow[static_cast<size_t>(card - 1)];

    // Every early exit re-enables the list and the window; only the two period-range exits leave
    // the focus where it is.
    auto wyjscie = [this](bool focus) {
        lstListaPracownikow->setEnabled(true);
        setEnabled(true);
        if (focus)
            lstListaPracownikow->setFocus();
    };

    setEnabled(false);
    auto okres = [this] {
        return dtpOd->date().toString("dd-MM-yyyy") + " do " + dtpDo->date().toString("dd-MM-yyyy");
    };
    frmListaObecnosci& lista = okna.get<frmListaObecnosci>();
    lista.lblOkres->setText(okres());
    lista.lblImie->setText(ListRead(3, row) + " " + ListRead(2, row));
    lista.lblNrKarty->setText(textcode::zeroPadded(card, 3));
    lista.lblGrupa->setText(gl.GrupaPracownika[static_cast<size_t>(card - 1)]);

    // Nothing is computed over another directory than the data tree's.
    const std::string dane =
        platform::resolvePath((gl.SciezkaDanych + "/" + gl.KatalogDanych + "/").toStdString());
    if (libbind::SetDir(dane) != 0) {
        seams::messageBox("Nieprawidłowa ścieżka dostępu do danych", seams::Buttons::Ok, seams::Icon::Critical,
                          gl.TytulProgramu, this);
        wyjscie(true);
        return;
    }
    gl.RaportOd = textcode::minutyDnia(dtpOd->date());
    gl.RaportDo = textcode::minutyDnia(dtpDo->date());

    const auto planIdx = static_cast<size_t>(gl.PlanPracownika[static_cast<size_t>(card - 1)]);
    // A plan number outside the name table gives an empty name and no copy, which ends in the
    // missing-plan message; "****" gets the no-plan message instead.
    const QString nazwaPlanu = planIdx < gl.NazwyPlanow.size() ? gl.NazwyPlanow[planIdx] : QString();
    const int32_t kopia = planIdx < gl.NazwyPlanow.size() ? KopiujPlan(nazwaPlanu) : -1;
    if (kopia == -1) {
        if (nazwaPlanu == "****")
            seams::messageBox("Wybrany pracownik nie ma przydzielonego planu pracy.\rUruchom edytor planów pracy "
                              "i przydziel plan pracownikowi.",
                              seams::Buttons::Ok, seams::Icon::Critical, gl.TytulProgramu, this);
        else
            seams::messageBox("Wystąpił błąd podczas tworzenia plików tymczasowych. Plan pracy: " + nazwaPlanu
                                  + " nie istnieje lub jest edytowany.",
                              seams::Buttons::Ok, seams::Icon::Critical, gl.TytulProgramu, this);
        wyjscie(true);
        return;
    }
    // The copy number is stored under the employee's plan number, and the copy's path is what the
    // engine reads.
    gl.KopiePlanowRaportu[planIdx] = QString::number(kopia);
    const std::string planSys = SciezkaKopiiPlanu(QString::number(kopia));

    int32_t pierwszy = 0, koniec = -1;
    uint8_t wynik = libbind::GetPlanRange(planSys, &pierwszy, &koniec);
    if (g().PokazBladBiblioteki(wynik, true)) {
        wyjscie(true);
        return;
    }
    const QString tekstOd = MinutyNaDate(pierwszy);
    const QString tekstDo = MinutyNaDate(koniec);
    // The run ends without asking when the report would start after the plan ends.
    if (gl.RaportOd > koniec) {
        seams::messageBox("Data początku tworzonego raportu występuje później niż data końca planu pracy.\r"
                          "Raportowanie wstrzymane.\r\rWybrany przedział raportu :"
                              + okres() + "\rPrzedział planu pracy : " + tekstOd + " do " + tekstDo,
                          seams::Buttons::Ok, seams::Icon::Exclamation, gl.TytulProgramu, this);
        wyjscie(false);
        return;
    }
    // A period reaching past either end of the plan is clamped if the user accepts. For example,
    // 1–5 Jan against a plan of 10–30 Jan: the start rises to 10 Jan, the end then lies before it
    // and becomes 30 Jan.
    if (gl.RaportOd < pierwszy || gl.RaportDo > koniec) {
        const seams::Answer a = seams::messageBox(
            "Plan pracy nie obejmuje wybranego przedziału raportowania.\rWybrany przedział raportu :" + okres()
                + "\rPrzedział planu pracy : " + tekstOd + " do " + tekstDo
                + "\rCzy utworzyć raport obejmujący przedział planu pracy?",
            seams::Buttons::YesNo, seams::Icon::Exclamation, gl.TytulProgramu, this);
        if (a != seams::Answer::Yes) {
            wyjscie(false);
            return;
        }
        if (gl.RaportOd < pierwszy)
            gl.RaportOd = pierwszy;
        if (gl.RaportDo > koniec || gl.RaportDo < gl.RaportOd)
            gl.RaportDo = koniec;
        dtpDo->setDate(DzienMinuty(gl.RaportDo));
        dtpOd->setDate(DzienMinuty(gl.RaportOd));
        lblOkres->setText(okres());
        seams::pump();
    }
    // Aligns the chosen period to the plan, writing straight into the globals that the engine call
    // uses.
    wynik = libbind::AlignPlanRange(planSys, &gl.RaportOd, &gl.RaportDo);
    if (g().PokazBladBiblioteki(wynik, true)) {
        wyjscie(true);
        return;
    }

    // The base is drawn only now, so an exit before the engine leaves no file.
    if (!NowaBazaRaportu()) {
        wyjscie(true);
        return;
    }
    frmProgress& postep = okna.get<frmProgress>();
    const VelProgress* uchwyt = postep.pokaz(this);
    // The engine reports progress through the progress window's handle; the window is hidden
    // whatever the result.
    wynik = libbind::PersonalReport(gl.BazaRaportu.toStdString(), card, planSys, gl.RaportOd, gl.RaportDo,
                                    gl.MaskaCzytnikow.data(), uchwyt);
    postep.hide();
    if (g().PokazBladBiblioteki(wynik, true)) {
        wyjscie(true);
        return;
    }

    // Only the reported card is marked, after the marks of another period go.
    if (gl.OkresZmieniony)
        gl.Raportowani.fill(0);
    gl.Raportowani[static_cast<size_t>(card - 1)] = -1;
    CzyscTagiTEMP(gl.OkresZmieniony);
    lblOkres->setText(okres());
    lista.lblOkres->setText(okres());
    // Fills this employee's hidden row from the .SUM and .spc files of the new base.
    Click(gl.BazaRaportu, card);
    gl.ListaWypelniona = false;
    hide();
    lista.lstListaObecnosci->clear();
    lista.show();
    gl.OkresZmieniony = false;
    seams::pump();

    // With DELTEMP 2 only the plan copy is deleted here.
    if (gl.ust.delTemp == 2)
        ::unlink(planSys.c_str());
    CzyscListe(0);
    FiltrujPracownikow(*this, -1, true);
    Invert2();
    lstListaPracownikow->clearSelection();
    setEnabled(true);
    // After the list is rebuilt, the row the run started on is selected again.
    if (QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(row - 1)) {
        lstListaPracownikow->setCurrentItem(it);
        it->setSelected(true);
    }
}

// Writes one employee's sums into a hidden row. A wiersz of 0 means the row is found by card, and
// the last matching row is taken; a card with no row does nothing.
void frmListaPracownikow::Click(const QString& base, int16_t card, int16_t wiersz)
{
    Globalne& gl = g();
    const std::string dane = platform::resolvePath((gl.SciezkaDanych + "/" + gl.KatalogDanych).toStdString());
    libbind::SetDir(dane);

    if (wiersz == 0)
        for (int16_t i = 1; i <= liczbaWierszyTemp(); ++i)
            if (ListReadTemp(1, i).trimmed().toInt() == card)
                wiersz = i;
    if (wiersz == 0)
        return;

    platform::FileError e = platform::FileError::None;
    platform::File sum = platform::File::openForReading(platform::resolvePath((base + ".SUM").toStdString()), &e);
    if (!sum.isOpen()) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), "raportu ", kKontakt, true);
        return;
    }
    RekordRaportu f{};
    // Only the first record of the file is read.
    czytajRekord(sum, f);
    sum.close();
    const auto& uklad = gl.UkladListyPracownikow;
    // Layout positions are scanned up to the first empty one. Columns 1–3 and the element column
    // are unmarked before the value is written.
    for (int k = 1; k <= 26; ++k) {
        const uint8_t code = uklad[static_cast<size_t>(k)];
        if (code == 0)
            break;
        if (code == kKodGrupy)
            continue;
        const auto kolumna = static_cast<int16_t>(k + 3);
        for (int16_t c : {int16_t(1), int16_t(2), int16_t(3), kolumna})
            ListColorTemp(c, wiersz, false);
        const int pole = poleElementu(code);
        if (pole < 0)
            continue;
        const int32_t v = f[static_cast<size_t>(pole)];
        ListWriteTemp(kolumna, wiersz, code == kKodEdycji ? ZnakEdycji(v) : MinutyNaCzas(v));
    }
    UstawStanWyniku(wiersz, 1);

    platform::File spc = platform::File::openForReading(platform::resolvePath((base + ".spc").toStdString()), &e);
    if (!spc.isOpen()) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), "zdarzeń podejrzanych ", kKontakt, true);
        return;
    }
    char rec[kRekordPodejrzanych];
    // Only whether one whole suspect record exists is tested, not its content; with none, the row
    // keeps state 1 and no message is shown.
    if (!spc.readExact(rec, sizeof rec))
        return;
    // Marks every non-group element column and adds 2 to the state, as the group reader does once
    // per card.
    for (int k = 1; k <= 26; ++k) {
        const uint8_t code = uklad[static_cast<size_t>(k)];
        if (code != 0 && code != kKodGrupy)
            ListColorTemp(static_cast<int16_t>(k + 3), wiersz, true);
    }
    UstawStanWyniku(wiersz, static_cast<int16_t>(StanWyniku(wiersz) + 2));
}

} // namespace duvuvedu
