// The batch of attendance lists: one personal report per selected employee,
// each list printed through the attendance list window to one output chosen
// at the start.
#include "drukuj_liste.h"
#include "files/files.h"
#include "frm_lista_obecnosci.h"
#include "frm_lista_pracownikow.h"
#include "frm_load.h"
#include "frm_niezgodnosc.h"
#include "globalne.h"
#include "grupy.h"
#include "libbind/libbind.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "plany_raportu.h"
#include "raport_grupowy.h"
#include "seams/drukowanie.h"
#include "seams/seams.h"
#include "textcode/minuty.h"
#include "textcode/qtext.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/kanal.h"
#include "wydruk/sesja.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <unistd.h>

namespace duvuvedu {
namespace {

// One employee of the run: the row in the visible list, the card number, and the plan index, which
// stays 0 until the plans are grouped.
struct Pracownik {
    int16_t wiersz;
    int card;
    int plan;  // index into NazwyPlanowRaportu
};

} // namespace

// Adds the attendance window's header labels to the generic source. The lambdas hold the window by
// reference, so the window must outlive the returned source.
ZrodloListy zrodloListyObecnosci(frmListaObecnosci& okno)
{
    ZrodloListy z = zrodloListy(okno);
    z.lblNrKarty = [&okno] { return okno.lblNrKarty->text(); };
    z.lblImie = [&okno] { return okno.lblImie->text(); };
    z.lblGrupa = [&okno] { return okno.lblGrupa->text(); };
    return z;
}

// Runs in stages: collect the selected employees, copy each distinct plan once, check the plan
// ranges against the period, pick the output once, then generate and print one report per
// employee. Every exit after DrukAutomatyczny is set clears that flag again.
void frmListaPracownikow::cmdAutomatycznie_Click()
{
    Globalne& gl = g();
    if (gl.NumerPracownika.isEmpty())
        return;
    gl.RodzajPrzebiegu = 2;
    ZaznaczWybranychPracownikow();

    // The employees of the run in the order of the visible list.
    std::vector<Pracownik> run;
    // Rows are 1-based and hold the card in column 1. A card outside 1..kKarty is skipped, and
    // Zaznaczeni is indexed by card - 1.
    for (int16_t i = 1; i <= liczbaWierszy(); ++i) {
        const int card = ListRead(1, i).trimmed().toInt();
        if (card >= 1 && card <= kKarty && gl.Zaznaczeni[static_cast<size_t>(card - 1)] != 0)
            run.push_back({i, card, 0});
    }
    // Nothing to print: no dialog, nothing touched.
    if (run.empty())
        return;

    if (gl.OkresZmieniony)
        DopiszRaportowanych(true);
    CzyscTagiTEMP(gl.OkresZmieniony);
    gl.PlikWydruku.clear();
    seams::pump();
    gl.PrzerwijGeneracje = false;
    gl.DrukAutomatyczny = true;

    const int32_t od = textcode::minutyDnia(dtpOd->date());
    const int32_t do_ = textcode::minutyDnia(dtpDo->date());
    int32_t wspolneOd = od, wspolneDo = do_;
    frmniezgodnosc& niezgodnosc = okna.get<frmniezgodnosc>();
    niezgodnosc.Czysc();

    const std::string dane =
        platform::resolvePath((gl.SciezkaDanych + "/" + gl.KatalogDanych + "/").toStdString());
    // A non-zero result means the data folder cannot be used, so the run stops before the window
    // is disabled.
    if (libbind::SetDir(dane) != 0) {
        seams::messageBox("Nieprawidłowa ścieżka dostępu do danych", seams::Buttons::Ok, seams::Icon::Critical,
                          gl.TytulProgramu, this);
        gl.DrukAutomatyczny = false;
        return;
    }
    setEnabled(false);

    // Index 0 stays unused and the last entry is always a free slot. A new name fills that slot
    // and a fresh empty entry is appended. For plans A, B, A the indices are 1, 2, 1, the vector
    // becomes {"", A, B, ""}, and planow is 2.
    gl.NazwyPlanowRaportu = {QString(), QString()};
    QHash<QString, int> indeks;
    for (Pracownik& p : run) {
        const auto v = static_cast<size_t>(gl.PlanPracownika[static_cast<size_t>(p.card - 1)]);
        // A plan number outside NazwyPlanow becomes "****", which is then grouped like any other
        // name.
        const QString nazwa = v < gl.NazwyPlanow.size() ? gl.NazwyPlanow[v] : QString("****");
        auto it = indeks.find(nazwa);
        if (it == indeks.end()) {
            const int n = static_cast<int>(gl.NazwyPlanowRaportu.size()) - 1;
            gl.NazwyPlanowRaportu[static_cast<size_t>(n)] = nazwa;
            gl.NazwyPlanowRaportu.emplace_back();
            it = indeks.insert(nazwa, n);
        }
        p.plan = *it;
    }
    const int planow = static_cast<int>(gl.NazwyPlanowRaportu.size()) - 2;
    // Each plan's copy id sits at the same index as its name, and an empty entry means no copy was
    // made yet.
    gl.KopiePlanowRaportu.assign(static_cast<size_t>(planow) + 2, QString());

    // Empty entries are skipped, so this works after a partial copy loop too.
    auto usunKopie = [&gl, planow] {
        for (int j = 1; j <= planow; ++j)
            if (!gl.KopiePlanowRaportu[static_cast<size_t>(j)].isEmpty())
                ::unlink(SciezkaKopiiPlanu(gl.KopiePlanowRaportu[static_cast<size_t>(j)]).c_str());
    };
    auto wczesneWyjscie = [&] {
        usunKopie();
        lstListaPracownikow->setEnabled(true);
        setEnabled(true);
        gl.DrukAutomatyczny = false;
    };

    for (int j = 1; j <= planow; ++j) {
        const QString nazwa = gl.NazwyPlanowRaportu[static_cast<size_t>(j)];
        // -1 means the copy failed. Any other value is the id that SciezkaKopiiPlanu turns into
        // the copy's path.
        const int32_t r = KopiujPlan(nazwa);
        if (r == -1) {
            BladKopiiPlanu(nazwa, this);
            wczesneWyjscie();
            return;
        }
        gl.KopiePlanowRaportu[static_cast<size_t>(j)] = QString::number(r);
    }

    // The range of each plan, read once.
    std::vector<std::pair<int32_t, int32_t>> zakres(static_cast<size_t>(planow) + 1);
    // The common range is the intersection of the chosen period and the range of every plan. For
    // example, a period of 100..500 with plans covering 150..600 and 50..400 gives 150..400.
    for (int j = 1; j <= planow; ++j) {
        int32_t pierwszy = 0, koniec = -1;
        const std::string sciezka = SciezkaKopiiPlanu(gl.KopiePlanowRaportu[static_cast<size_t>(j)]);
        if (g().PokazBladBiblioteki(libbind::GetPlanRange(sciezka, &pierwszy, &koniec), true)) {
            wczesneWyjscie();
            return;
        }
        zakres[static_cast<size_t>(j)] = {pierwszy, koniec};
        wspolneOd = std::max(wspolneOd, pierwszy);
        wspolneDo = std::min(wspolneDo, koniec);
    }
    int32_t wiersz = 1;
    bool niezgodne = false;
    for (const Pracownik& p : run) {
        const auto [pierwszy, koniec] = zakres[static_cast<size_t>(p.plan)];
        // An employee is listed when the plan starts after the period does or ends before it. The
        // colour of column 5 or 6 marks the side that falls short.
        const bool pozno = pierwszy > od;
        const bool wczesnie = koniec < do_;
        if (!pozno && !wczesnie)
            continue;
        niezgodnosc.ListWrite(1, wiersz, ListRead(1, p.wiersz));
        niezgodnosc.ListWrite(2, wiersz, ListRead(2, p.wiersz));
        niezgodnosc.ListWrite(3, wiersz, ListRead(3, p.wiersz));
        niezgodnosc.ListWrite(4, wiersz, gl.NazwyPlanowRaportu[static_cast<size_t>(p.plan)]);
        niezgodnosc.ListWrite(5, wiersz, MinutyNaDate(pierwszy));
        niezgodnosc.ListWrite(6, wiersz, MinutyNaDate(koniec));
        niezgodnosc.ListColor(5, wiersz, pozno);
        niezgodnosc.ListColor(6, wiersz, wczesnie);
        ++wiersz;
        niezgodne = true;
    }
    // An empty intersection blocks generation: dashes are shown and the generate button is
    // disabled.
    if (wspolneOd > wspolneDo) {
        niezgodnosc.lblOkres->setText(QString(35, '-'));
        niezgodnosc.cmdGeneruj->setEnabled(false);
    } else {
        niezgodnosc.lblOkres->setText(MinutyNaDate(wspolneOd) + " do " + MinutyNaDate(wspolneDo));
        niezgodnosc.cmdGeneruj->setEnabled(true);
    }
    if (niezgodne) {
        // A rejected window aborts the run. Without mismatches the common range equals the chosen
        // period, so setting the dates below changes nothing.
        if (!niezgodnosc.PokazModalnie()) {
            wczesneWyjscie();
            return;
        }
        gl.OkresZmieniony = true;
    }

    // The output is chosen once, from the main window's printer box.
    DrukowanieList& druk = drukowanieList();
    const uint8_t kanal = wydruk::KanalZPozycji(cboDrukarka->currentIndex(), cboDrukarka->count());
    // Only choosing the port continues. The marker in PlikWydruku then makes DrukujListe skip the
    // port window for every list of the run.
    if (kanal == wydruk::KanalPort) {
        gl.RodzajWydruku = wydruk::KanalPort;
        if (!druk.oknoPortu || druk.oknoPortu().Pokaz() != wydruk::KanalPort) {
            wczesneWyjscie();
            show();
            return;
        }
        gl.PlikWydruku = "wybrano drukarke";
    }

    frmLoad& load = okna.get<frmLoad>();
    // The shared ending once the output is chosen. przebudowa is true only after the report loop,
    // when the employee list is rebuilt and the progress window is reset. The plan copies are
    // removed here only when delTemp is 2.
    auto koniec = [&](bool przebudowa) {
        if (przebudowa) {
            CzyscListe(0);
            FiltrujPracownikow(*this, -1, true);
            Invert2();
            load.hide();
            load.prgBarLis->setValue(0);
            load.cmdPrzerwij->setVisible(false);
            show();
        }
        if (!gl.BazaRaportu.trimmed().isEmpty())
            UsunPlikiRaportu(gl.BazaRaportu);
        if (gl.ust.delTemp == 2)
            usunKopie();
        setEnabled(true);
        gl.DrukAutomatyczny = false;
        lstListaPracownikow->setEnabled(true);
        lstListaPracownikow->setFocus();
        seams::pump();
    };

    // The file is asked for once. A non-empty PlikWydruku makes each list of the run append to it
    // instead of asking again.
    if (kanal == wydruk::KanalPlik) {
        std::optional<QString> plik = seams::zapiszPlik(wydruk::ZapisRaportu(gl.SciezkaDanych), this);
        if (!plik) {
            koniec(false);
            return;
        }
        gl.PlikWydruku = *plik;
        // Emptied, not deleted: the first list never lands behind old content.
        platform::FileError e = platform::FileError::None;
        platform::File f = platform::File::open(platform::resolvePath(plik->toStdString()),
                                                platform::Access::Write, platform::Share::None,
                                                platform::Disposition::CreateAlways, &e);
        if (!f.isOpen()) {
            // The platform error is mapped to the program's file-error number before the box is
            // shown.
            g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), *plik, QString(), true);
            koniec(false);
            return;
        }
    }

    dtpOd->setDate(DzienMinuty(wspolneOd));
    dtpDo->setDate(DzienMinuty(wspolneDo));
    // The dates are read back from the editors, so the reports use the range as the date widgets
    // hold it.
    const int32_t raportOd = textcode::minutyDnia(dtpOd->date());
    const int32_t raportDo = textcode::minutyDnia(dtpDo->date());

    // The run is never empty here, so this cannot divide by zero. With 3 employees each step is
    // about 33.3, and the cast truncates, so the bar can end just below 100.
    const float krok = 100.0F / static_cast<float>(run.size());
    float postep = 0.0F;
    load.hide();
    load.cmdPrzerwij->setVisible(true);
    load.cmdPrzerwij->setEnabled(true);
    const VelProgress* uchwyt = load.pokaz(this);
    load.lblLadowanie->setText("Zaawansowanie");
    seams::pump();

    // The last hidden row of each card, as Click would find it: the rows
    // stay put during the run, so one pass serves every employee.
    std::array<int16_t, kKarty + 1> wierszeTemp{};
    for (int16_t t = 1; t <= liczbaWierszyTemp(); ++t) {
        const int karta = ListReadTemp(1, t).trimmed().toInt();
        if (karta >= 1 && karta <= kKarty)
            wierszeTemp[static_cast<size_t>(karta)] = t;
    }

    frmListaObecnosci& lista = okna.get<frmListaObecnosci>();
    // The attendance window's labels are filled before the report, because the printed header
    // reads them through zrodloListyObecnosci.
    for (const Pracownik& p : run) {
        const QString okres =
            dtpOd->date().toString("dd-MM-yyyy") + " do " + dtpDo->date().toString("dd-MM-yyyy");
        lista.lblOkres->setText(okres);
        lista.lblImie->setText(ListRead(3, p.wiersz) + " " + ListRead(2, p.wiersz));
        lista.lblNrKarty->setText(textcode::zeroPadded(p.card, 3));
        lista.lblGrupa->setText(gl.GrupaPracownika[static_cast<size_t>(p.card - 1)]);
        // A failure ends the loop, but the ending below still runs.
        if (!NowaBazaRaportu(100'000'000)) {
            load.hide();
            break;
        }
        lblOkres->setText(okres);
        libbind::SetDir(dane);
        load.lblLis->setText("Postęp w gerowaniu raportu dla pracownika : " + ListRead(2, p.wiersz) + " "
                             + ListRead(3, p.wiersz));
        load.prgBar->setValue(0);
        int32_t a = raportOd, b = raportDo;
        const std::string sciezka = SciezkaKopiiPlanu(gl.KopiePlanowRaportu[static_cast<size_t>(p.plan)]);
        // The plan range is aligned first, and the report runs only when that returns 0. A
        // non-zero code from either call shows its box and stops the run.
        uint8_t wynik = libbind::AlignPlanRange(sciezka, &a, &b);
        if (wynik == 0)
            wynik = libbind::PersonalReport(gl.BazaRaportu.toStdString(), static_cast<int32_t>(p.card), sciezka, a,
                                            b, gl.MaskaCzytnikow.data(), uchwyt);
        if (g().PokazBladBiblioteki(wynik, true)) {
            load.hide();
            break;
        }
        // The report is loaded into the lists with the hidden row found above, and the card is
        // marked as reported.
        Click(gl.BazaRaportu, static_cast<int16_t>(p.card), wierszeTemp[static_cast<size_t>(p.card)]);
        gl.Raportowani[static_cast<size_t>(p.card - 1)] = -1;
        gl.NumerPracownika = ListRead(1, p.wiersz);
        gl.ListaWypelniona = false;
        // Clearing the list and ListaWypelniona before Form_Activate makes the attendance window
        // fill itself again from the new report.
        lista.lstListaObecnosci->clear();
        lista.Form_Activate();
        gl.OkresZmieniony = false;
        postep += krok;
        load.prgBarLis->setValue(std::min(static_cast<int>(postep), 100));
        // The abort flag is checked only after an employee is finished, so a report is never cut
        // in half.
        if (gl.PrzerwijGeneracje) {
            if (p.wiersz == 1)
                lblOkres->setText(QString());
            break;
        }
    }
    koniec(true);
}

} // namespace duvuvedu
