/*
 * Runs the group report for employees selected in both lists and reads its results back into the
 * hidden list. cmdWyswietl_Click collects the selected cards and gives each distinct work plan a
 * slot. It copies the plans, narrows the period to what every plan covers (asking through the
 * mismatch list), builds the engine's plan list and runs the report. CzytajWynikiGrupy then fills
 * the hidden rows from the .RPT and .spc files. BladPrzeliczenia is set at the start and cleared
 * only at the end; the printouts, hooked up by PodlaczRaportGrupowy, read it as the run's success.
 */
#include "raport_grupowy.h"

#include "drukuj_liste.h"
#include "frm_lista_obecnosci.h"
#include "frm_niezgodnosc.h"
#include "grupy.h"
#include "libbind/libbind.h"
#include "files/files.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "plany_raportu.h"
#include "rekord_raportu.h"
#include "seams/seams.h"
#include "textcode/minuty.h"

#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

namespace duvuvedu {
namespace {

// Cards outside 1..kKarty give row 0, the same as a card not in the run, so callers index by card
// - 1 only after the row check passes.
int16_t wierszKarty(const WierszeKart& wiersze, int64_t card)
{
    if (card < 1 || card > kKarty)
        return 0;
    return wiersze[static_cast<size_t>(card - 1)];
}

} // namespace

// Layout position i lands in hidden column i + 3, after the three leading columns. The wait window
// shown here stays up on success, and the caller hides it.
bool CzytajWynikiGrupy(frmListaPracownikow& okno, const QString& base, const WierszeKart& WierszeTemp,
                       ZnacznikiKart& PodejrzaneOznaczone)
{
    Globalne& gl = g();
    const auto& uklad = gl.UkladListyPracownikow;

    platform::FileError e = platform::FileError::None;
    platform::File rpt = platform::File::openForReading(platform::resolvePath((base + ".RPT").toStdString()), &e);
    if (!rpt.isOpen()) {
        // Any error of the open ends the run, also one without a text.
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), "raportu ", QString(), true);
        return false;
    }
    RekordRaportu r{};
    // Each record is one employee with the card in field 0; the loop ends at the first record that
    // cannot be read whole.
    while (czytajRekord(rpt, r)) {
        const int16_t wiersz = wierszKarty(WierszeTemp, r[0]);
        if (wiersz < 1 || wiersz > okno.liczbaWierszyTemp())
            continue;
        // Group-name positions and codes with no record field keep their cells; an empty position
        // is skipped here rather than ending the scan.
        for (int i = 1; i <= 26; ++i) {
            const uint8_t code = uklad[static_cast<size_t>(i)];
            if (code == 0 || code == kKodGrupy)
                continue;
            const int pole = poleElementu(code);
            if (pole < 0)
                continue;
            const auto kolumna = static_cast<int16_t>(i + 3);
            okno.ListColorTemp(kolumna, wiersz, false);
            const int32_t v = r[static_cast<size_t>(pole)];
            // The edit element becomes a marker character, and every other element turns its
            // minutes into a time.
            okno.ListWriteTemp(kolumna, wiersz, code == kKodEdycji ? ZnakEdycji(v) : MinutyNaCzas(v));
        }
        // State 1 means the row has results; suspect marking below adds 2 to it.
        okno.UstawStanWyniku(wiersz, 1);
    }
    rpt.close();

    platform::File spc = platform::File::openForReading(platform::resolvePath((base + ".spc").toStdString()), &e);
    if (!spc.isOpen()) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), "zdzrzeń podejrzanych ", QString(), true);
        return false;
    }
    frmProgress2& czekaj = okno.okna.get<frmProgress2>();
    czekaj.lblOpis->setText("Weryfikacja zdarzeń podejrzanych");
    if (czekaj.parentWidget() != &okno)
        czekaj.setParent(&okno, czekaj.windowFlags() | Qt::Dialog);
    czekaj.show();
    czekaj.Timer->start();
    seams::pump();

    const int64_t dlugosc = spc.size();
    // A size that is not a whole number of records is taken as a damaged file, and none of it is
    // applied.
    if (dlugosc < 0 || dlugosc % kRekordPodejrzanych != 0) {
        seams::messageBox("Plik zdarzeń podejrzanych zawiera błędy.", seams::Buttons::Ok, seams::Icon::Critical,
                          gl.TytulProgramu, &okno);
        czekaj.hide();
        return false;
    }
    std::string bajty;
    if (!spc.readAll(bajty) || static_cast<int64_t>(bajty.size()) != dlugosc) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(spc.lastError())), "zdzrzeń podejrzanych ",
                       QString(), true);
        czekaj.hide();
        return false;
    }
    spc.close();
    // The card is the 16-bit little-endian value in bytes 8 and 9 of each record; for example,
    // bytes 0x2A and 0x01 give card 298.
    for (size_t k = 0; k + kRekordPodejrzanych <= bajty.size(); k += kRekordPodejrzanych) {
        const auto card = static_cast<uint16_t>(static_cast<uint8_t>(bajty[k + 8])
                                                | (static_cast<uint8_t>(bajty[k + 9]) << 8));
        // A card of 0 gives row 0 and is skipped, which keeps the card - 1 index below in range.
        const int16_t wiersz = wierszKarty(WierszeTemp, card);
        if (wiersz < 1 || wiersz > okno.liczbaWierszyTemp())
            continue;
        // A card with several suspect events colours its row and adds 2 only once, since the mark
        // persists in the caller's array for the whole run.
        bool& oznaczony = PodejrzaneOznaczone[static_cast<size_t>(card - 1)];
        if (oznaczony)
            continue;
        // Columns are marked up to the first empty layout position, group columns included.
        for (int i = 1; i <= 26; ++i) {
            if (uklad[static_cast<size_t>(i)] == 0)
                break;
            okno.ListColorTemp(static_cast<int16_t>(i + 3), wiersz, true);
        }
        oznaczony = true;
        okno.UstawStanWyniku(wiersz, static_cast<int16_t>(okno.StanWyniku(wiersz) + 2));
    }
    return true;
}

void BladKopiiPlanu(const QString& nazwa, QWidget* okno)
{
    const QString tekst = nazwa == "****"
        ? QStringLiteral("Wykonanie rapotu niemożliwe.\rUruchom edytor planu pracy i sprawdź czy wszyscy "
                         "pracownicy mają przydzielony plan pracy.")
        : "Wystąpił błąd podczas tworzenia plików tymczasowych. Plan pracy: " + nazwa + " nie istnieje.";
    seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Critical, g().TytulProgramu, okno);
}

void UsunPlikiRaportu(const QString& base)
{
    // Nothing is deleted unless DELTEMP is 2. A blank base is refused, because its prefix would be
    // only the dot.
    if (g().ust.delTemp != 2 || base.trimmed().isEmpty())
        return;
    namespace fs = std::filesystem;
    const fs::path sciezka(platform::resolvePath(base.trimmed().toStdString()));
    // Files match on the stem plus a dot: for base R12 the files R12.RPT, R12.SUM and R12.spc go,
    // but R120.RPT and a bare "R12." stay.
    const std::string przedrostek = sciezka.filename().string() + ".";
    std::error_code ec;
    // A directory error ends the scan quietly, and each failed removal is ignored.
    for (fs::directory_iterator it(sciezka.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string nazwa = it->path().filename().string();
        if (nazwa.size() > przedrostek.size() && nazwa.compare(0, przedrostek.size(), przedrostek) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void PodlaczRaportGrupowy(frmListaPracownikow& okno)
{
    okno.okna.get<frmniezgodnosc>();
    // The attendance list window prints through the same module.
    drukowanieList().listaObecnosci = zrodloListyObecnosci(okno.okna.get<frmListaObecnosci>());
    // The printouts rerun the report and see success only when cmdWyswietl_Click reached its end.
    // okno is captured by reference, so it has to outlive the print hook.
    drukowanieList().raportGrupowy = [&okno] {
        okno.cmdWyswietl_Click();
        return !g().BladPrzeliczenia;
    };
}

namespace {

// The most plan slots per run: slot numbers are kept per card as uint8_t, with 0 meaning no plan,
// which leaves 1..255.
constexpr int kSloty = 255;

} // namespace

void frmListaPracownikow::cmdWyswietl_Click()
{
    Globalne& gl = g();
    // Cleared only by a run that reaches its end: a failed or cancelled run
    // must never be printed from.
    gl.BladPrzeliczenia = true;

    frmProgress2& czekaj = okna.get<frmProgress2>();
    czekaj.lblOpis->setText("Trwa przygotowanie danych do raportu");
    if (czekaj.parentWidget() != this)
        czekaj.setParent(this, czekaj.windowFlags() | Qt::Dialog);
    czekaj.show();
    czekaj.Timer->start();
    seams::pump();

    // Per-card suspect marks for this run start cleared, so each employee is marked at most once.
    ZnacznikiKart podejrzaneOznaczone{};
    DopiszRaportowanych(gl.OkresZmieniony);
    ZaznaczWybranychPracownikow();

    auto koniecCzekania = [&czekaj] {
        czekaj.Timer->stop();
        czekaj.hide();
    };
    auto odblokuj = [this] {
        lstListaPracownikow->setEnabled(true);
        setEnabled(true);
    };

    const std::string dane =
        platform::resolvePath((gl.SciezkaDanych + "/" + gl.KatalogDanych + "/").toStdString());
    if (libbind::SetDir(dane) != 0) {
        koniecCzekania();
        seams::messageBox("Nieprawidłowa ścieżka dostępu do danych", seams::Buttons::Ok, seams::Icon::Critical,
                          gl.TytulProgramu, this);
        odblokuj();
        return;
    }

    WierszeKart wierszeTemp{};
    // Only the cards of this run get a plan number; the zero left elsewhere keeps the other cards
    // out of the slot table.
    gl.NumeryPlanowKart.fill(0);
    ZaznaczNaLiscieTemp();
    lstListaPracownikowTemp->setEnabled(true);

    // The cards selected in the visible list, so each hidden row finds its
    // twin without a scan of the other list.
    std::array<bool, kKarty> wybraneWidoczne{};
    // Both selection vectors are indexed from 1, like the rows.
    const std::vector<bool> zaznaczone = zaznaczoneWiersze();
    for (int16_t j = 1; j <= liczbaWierszy(); ++j) {
        const int karta = ListRead(1, j).trimmed().toInt();
        if (zaznaczone[static_cast<size_t>(j)] && karta >= 1 && karta <= kKarty)
            wybraneWidoczne[static_cast<size_t>(karta - 1)] = true;
    }
    const std::vector<bool> zaznaczoneTemp = zaznaczoneWierszeTemp();
    // A hidden row counts only when its card is also selected in the visible list. When one card
    // sits on two hidden rows, the first row wins.
    for (int16_t i = 1; i <= liczbaWierszyTemp(); ++i) {
        if (!zaznaczoneTemp[static_cast<size_t>(i)])
            continue;
        const int karta = ListReadTemp(1, i).trimmed().toInt();
        if (karta < 1 || karta > kKarty || !wybraneWidoczne[static_cast<size_t>(karta - 1)])
            continue;
        const auto k = static_cast<size_t>(karta - 1);
        if (wierszeTemp[k] != 0)
            continue;
        gl.NumeryPlanowKart[k] = gl.PlanPracownika[k];
        wierszeTemp[k] = i;
    }

    // One slot per distinct plan, in the order of the lowest card of each.
    std::vector<QString> sloty{QString()};
    std::array<uint8_t, kKarty + 1> tablicaKart{};
    QHash<QString, int> slotPlanu;
    for (int karta = 1; karta <= kKarty; ++karta) {
        const int32_t v = gl.NumeryPlanowKart[static_cast<size_t>(karta - 1)];
        if (v <= 0)
            continue;
        // A plan number with no name becomes "****", so all such cards share one slot;
        // BladKopiiPlanu reports that slot as employees without a plan if its copy fails.
        const QString nazwa = static_cast<size_t>(v) < gl.NazwyPlanow.size() ? gl.NazwyPlanow[static_cast<size_t>(v)]
                                                                               : QString("****");
        auto it = slotPlanu.find(nazwa);
        if (it == slotPlanu.end()) {
            // Once 255 slots are taken, sloty holds 256 entries, so the 256th distinct plan ends
            // the run with library error 6.
            if (static_cast<int>(sloty.size()) > kSloty) {
                // The engine takes no more plans: stop before any copy.
                koniecCzekania();
                g().PokazBladBiblioteki(6, true);
                odblokuj();
                return;
            }
            it = slotPlanu.insert(nazwa, static_cast<int>(sloty.size()));
            sloty.push_back(nazwa);
        }
        tablicaKart[static_cast<size_t>(karta)] = static_cast<uint8_t>(*it);
    }
    const int liczbaSlotow = static_cast<int>(sloty.size()) - 1;

    int32_t od = textcode::minutyDnia(dtpOd->date());
    int32_t do_ = textcode::minutyDnia(dtpDo->date());
    // The report base is drawn before any plan is copied, so a failure here leaves nothing to
    // remove.
    if (!NowaBazaRaportu()) {
        koniecCzekania();
        odblokuj();
        return;
    }
    koniecCzekania();
    setEnabled(false);
    // The plan names are kept by slot here, because sloty is overwritten below with the copy
    // numbers.
    gl.KopiePlanowRaportu = sloty;

    int skopiowane = 0;
    // Deletes only the copies made so far, as counted by skopiowane, so an abort halfway through
    // copying leaves no stray copy.
    auto usunKopie = [&] {
        for (int i = 1; i <= skopiowane; ++i)
            ::unlink(SciezkaKopiiPlanu(sloty[static_cast<size_t>(i)]).c_str());
    };
    auto przerwij = [&] {
        usunKopie();
        odblokuj();
    };

    for (int i = 1; i <= liczbaSlotow; ++i) {
        const QString nazwa = sloty[static_cast<size_t>(i)];
        const int32_t r = KopiujPlan(nazwa);
        if (r < 0) {
            BladKopiiPlanu(nazwa, this);
            przerwij();
            return;
        }
        // From here on sloty[i] holds the copy number, which SciezkaKopiiPlanu turns into the
        // copy's path.
        sloty[static_cast<size_t>(i)] = QString::number(r);
        skopiowane = i;
    }

    od = textcode::minutyDnia(dtpOd->date());
    do_ = textcode::minutyDnia(dtpDo->date());
    const int32_t zadaneOd = od;
    const int32_t zadaneDo = do_;
    std::vector<std::pair<int32_t, int32_t>> zakresy(static_cast<size_t>(liczbaSlotow) + 1);
    // The period is narrowed to the latest plan start and the earliest plan end. For example, a
    // request for 1–31 Jan, with plan A from 10 Jan and plan B ending 20 Jan, gives 10–20 Jan.
    for (int i = 1; i <= liczbaSlotow; ++i) {
        int32_t pierwszy = 0, koniec = -1;
        const std::string sciezka = SciezkaKopiiPlanu(sloty[static_cast<size_t>(i)]);
        if (g().PokazBladBiblioteki(libbind::GetPlanRange(sciezka, &pierwszy, &koniec), true)) {
            przerwij();
            return;
        }
        zakresy[static_cast<size_t>(i)] = {pierwszy, koniec};
        od = std::max(od, pierwszy);
        do_ = std::min(do_, koniec);
    }

    if (od != zadaneOd || do_ != zadaneDo) {
        frmniezgodnosc& lista = okna.get<frmniezgodnosc>();
        // Values are minutes, so fewer than 1440 between the ends means less than one day in
        // common: the label shows dashes and generating is disabled.
        if (od > do_ - 1440) {
            lista.lblOkres->setText(QString(43, '-'));
            lista.cmdGeneruj->setEnabled(false);
        } else {
            lista.lblOkres->setText(MinutyNaDate(od) + " do " + MinutyNaDate(do_));
            lista.cmdGeneruj->setEnabled(true);
        }
        lista.Czysc();
        int32_t wiersz = 1;
        bool niezgodnosc = false;
        // Only slots whose plan starts late or ends early are listed. Each listed slot shows every
        // selected visible employee on it, with the late-start or early-end cell marked.
        for (int i = 1; i <= liczbaSlotow; ++i) {
            const auto [pierwszy, koniec] = zakresy[static_cast<size_t>(i)];
            const bool pozno = pierwszy > zadaneOd;
            const bool wczesnie = koniec < zadaneDo;
            if (!pozno && !wczesnie)
                continue;
            for (int16_t j = 1; j <= liczbaWierszy(); ++j) {
                const int karta = ListRead(1, j).trimmed().toInt();
                if (karta < 1 || karta > kKarty || gl.Zaznaczeni[static_cast<size_t>(karta - 1)] == 0
                    || tablicaKart[static_cast<size_t>(karta)] != i)
                    continue;
                lista.ListWrite(1, wiersz, QString::number(karta));
                lista.ListWrite(2, wiersz, ListRead(2, j));
                lista.ListWrite(3, wiersz, ListRead(3, j));
                lista.ListWrite(4, wiersz, gl.KopiePlanowRaportu[static_cast<size_t>(i)]);
                lista.ListWrite(5, wiersz, MinutyNaDate(pierwszy));
                lista.ListWrite(6, wiersz, MinutyNaDate(koniec));
                lista.ListColor(5, wiersz, pozno);
                lista.ListColor(6, wiersz, wczesnie);
                ++wiersz;
                niezgodnosc = true;
            }
        }
        // Declining the list cancels the run, while accepting moves both dates to the common
        // range. When nobody is listed, the run goes on over the narrowed period without asking.
        if (niezgodnosc) {
            if (!lista.PokazModalnie()) {
                przerwij();
                return;
            }
            dtpOd->setDate(DzienMinuty(od));
            dtpDo->setDate(DzienMinuty(do_));
            gl.OkresZmieniony = true;
        }
    }

    CzyscTagiTEMP(gl.OkresZmieniony);
    ZGRR_PlanList listaPlanow = nullptr;
    // The engine's plan list takes the card-to-slot table, and every later exit closes it.
    if (g().PokazBladBiblioteki(libbind::velrprt().ZGRR_CreatePlanList(&listaPlanow, tablicaKart.data()), true)) {
        przerwij();
        return;
    }
    auto zamknijListe = [&] {
        libbind::velrprt().ZGRR_ClosePlanList(listaPlanow);
        listaPlanow = nullptr;
    };
    // Plans are added in slot order, each with the common period aligned to that plan; AddPlan
    // runs only when the alignment returned 0.
    for (int i = 1; i <= liczbaSlotow; ++i) {
        int32_t a = od, b = do_;
        const std::string sciezka = SciezkaKopiiPlanu(sloty[static_cast<size_t>(i)]);
        uint8_t wynik = libbind::AlignPlanRange(sciezka, &a, &b);
        if (wynik == 0)
            wynik = libbind::AddPlan(listaPlanow, sciezka, a, b);
        if (g().PokazBladBiblioteki(wynik, true)) {
            zamknijListe();
            przerwij();
            return;
        }
    }

    const QString poprzedniOkres = lblOkres->text();
    auto okres = [this] {
        return dtpOd->date().toString("dd-MM-yyyy") + " do " + dtpDo->date().toString("dd-MM-yyyy");
    };
    // The label shows the new period while the engine runs; only result 63 puts the previous text
    // back, and that happens before the error check.
    lblOkres->setText(okres());
    frmProgress& postep = okna.get<frmProgress>();
    const VelProgress* uchwyt = postep.pokaz(this);
    const uint8_t wynik = libbind::Report(gl.BazaRaportu.toStdString(), listaPlanow, gl.MaskaCzytnikow.data(), uchwyt);
    if (wynik == 63)
        lblOkres->setText(poprzedniOkres);
    postep.hide();
    // The plan list is closed before the result is checked, so it is freed on success and on
    // failure alike.
    zamknijListe();
    if (g().PokazBladBiblioteki(wynik, true)) {
        przerwij();
        return;
    }
    seams::pump();

    // The reader shows the wait window again; the end of the run below hides it.
    if (!CzytajWynikiGrupy(*this, gl.BazaRaportu, wierszeTemp, podejrzaneOznaczone)) {
        przerwij();
        return;
    }

    lblOkres->setText(okres());
    gl.OkresZmieniony = false;
    // With DELTEMP 2, the exchange files and the plan copies are deleted once their results have
    // been read.
    if (gl.ust.delTemp == 2) {
        UsunPlikiRaportu(gl.BazaRaportu);
        usunKopie();
    }
    CzyscListe(0);
    FiltrujPracownikow(*this, -1, true);
    Invert2();
    koniecCzekania();
    setEnabled(true);
    lstListaPracownikow->setEnabled(true);
    lstListaPracownikow->setFocus();
    // Cleared last, so a printout started through the hook sees success only after a run that
    // passed every step.
    gl.BladPrzeliczenia = false;
    seams::pump();
}

} // namespace duvuvedu
