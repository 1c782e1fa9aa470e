// Filling the attendance list from a personal report's exchange files.
#include "files/files.h"
#include "frm_lista_obecnosci.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "plany_raportu.h"
#include "pozostale.h"
#include "rekord_raportu.h"
#include "seams/seams.h"

#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace duvuvedu {
namespace {

// The kind of list row a cell is written for; tekstKomorki blanks some elements in the average and
// sum rows.
enum class Wiersz { Dzien, Srednia, Suma };

// The text of an element's cell in a day, average or sum row.
QString tekstKomorki(uint8_t code, const RekordRaportu& r, Wiersz wiersz)
{
    // A negative field means the code has no value in the record, so its cell stays empty.
    const int pole = poleElementu(code);
    if (pole < 0)
        return QString();
    // Codes 23 to 25 are shown only in day rows.
    if (wiersz != Wiersz::Dzien && code >= 23 && code <= 25)
        return QString();
    // Codes 1 and 2 show an average but no sum.
    if (wiersz == Wiersz::Suma && (code == 1 || code == 2))
        return QString();
    // The edit element shows a mark from ZnakEdycji; every other field is a minute count shown as
    // time, so 75 gives "01:15".
    if (code == kKodEdycji)
        return ZnakEdycji(r[static_cast<size_t>(pole)]);
    return MinutyNaCzas(r[static_cast<size_t>(pole)]);
}

// The file-system path of the base name plus an extension such as ".SPC".
std::string sciezka(const QString& base, const char* ext)
{
    return platform::resolvePath((base + ext).toStdString());
}

// A file error naming the file, also where the table's text has no room for it.
void bladPliku(platform::FileError e, const QString& path)
{
    const auto number = static_cast<int16_t>(files::numerBleduPliku(e));
    // For these four numbers the path also goes in as the message's extra text; other numbers pass
    // an empty one.
    const bool bezNazwy = number == 57 || number == 68 || number == 70 || number == 71;
    g().PokazBladPliku(number, path, bezNazwy ? path : QString(), true);
}

} // namespace

// Fills the list for one card from the .SPC, .RPT and .SUM files of BazaRaportu. It picks the
// run's plan copy, loads its day table and reads the suspect events. It then writes one row per
// report record, a separator, the average row and the sum row. Returns false when the SPC file or
// the plan cannot be read. When RPT or SUM will not open, it returns false only in automatic
// printing.
bool frmListaObecnosci::Pracownik(int16_t card)
{
    Globalne& gl = g();
    // Both lists are cleared first, so a failed fill leaves them empty instead of showing the
    // previous worker.
    lstListaObecnosci->clear();
    LstListaObecnosciTemp->clear();
    const QString base = gl.BazaRaportu;

    if (!PlikIstnieje(base + ".SPC")) {
        g().Komunikat("Nieudana próba odczytu pliku raportu listy obecności.");
        return false;
    }
    // A missing .SUM is reported here and the fill goes on; its open error below is then not shown
    // a second time.
    const bool brakSumy = !PlikIstnieje(base + ".SUM");
    if (brakSumy)
        g().Komunikat("Nieudana próba odczytu pliku podsumowania raportu listy obecności.");

    // The plan copy of the run that wrote the files.
    QString kopia;
    // A card outside 1..kKarty, or an index past the list, leaves kopia empty, so the path becomes
    // the temp folder plus ".PLN".
    if (card >= 1 && card <= kKarty) {
        const auto i = static_cast<size_t>(gl.PlanPracownika[static_cast<size_t>(card - 1)]);
        // In run kind 2 the main window supplies the plan copy by plan name; otherwise it comes
        // from KopiePlanowRaportu, filled by PrzygotujKopiePlanow.
        if (gl.RodzajPrzebiegu == 2) {
            if (i < gl.NazwyPlanow.size() && oknoGlowne())
                kopia = oknoGlowne()->PlanPracyTemp(gl.NazwyPlanow[i]);
        } else if (i < gl.KopiePlanowRaportu.size()) {
            kopia = gl.KopiePlanowRaportu[i];
        }
    }
    const QString plan = gl.katalogTemp() + kopia + ".PLN";
    const uint8_t typ = SprawdzTypPlanu(plan);
    // Type 5 means SprawdzTypPlanu has already shown the file error; this message follows it.
    if (typ == 5) {
        g().Komunikat("Nieudana próba odczytu planu pracy.");
        return false;
    }
    if (!WczytajDniPlanu(plan, typ)) {
        g().Komunikat("Nieudana próba odczytu planu pracy.", seams::Icon::None);
        return false;
    }

    // The suspect events, kept for the event editor.
    frmKomunikat* czekaj = nullptr;
    size_t podejrzane = 0;
    {
        int64_t size = 0;
        platform::File spc = platform::File::openForReading(sciezka(base, ".SPC"), nullptr, &size);
        // Records are counted at 12 bytes each, rounded to the nearest: 250 bytes gives 21, and
        // the loop then stops at the first short record. The arrays are 1-based, and index 0 is
        // unused.
        const auto c = static_cast<size_t>(std::nearbyint(static_cast<double>(std::max<int64_t>(size, 0)) / 12.0));
        gl.MinutyPodejrzanych.assign(c + 1, 0);
        gl.KodyPodejrzanych.assign(c + 1, 0);
        // The wait window appears only when printing is not automatic; pump lets it paint before
        // the read.
        if (!gl.DrukAutomatyczny && oknoGlowne()) {
            czekaj = &oknoGlowne()->okna.get<frmKomunikat>();
            czekaj->show();
            seams::pump();
        }
        size_t k = 1;
        podejrzane = 0;
        char rec[kRekordPodejrzanych];
        // When the file did not open, podejrzane stays 0 and no day is marked suspect.
        while (spc.isOpen() && k <= c) {
            if (!spc.readExact(rec, sizeof rec))
                break;
            gl.KodyPodejrzanych[k] = static_cast<int32_t>(platform::getU32(rec));
            gl.MinutyPodejrzanych[k] = platform::getI32(rec + 4);
            // podejrzane ends as the number of whole records read.
            podejrzane = k++;
        }
    }
    // Every exit from here on must hide the wait window, so both the failure path and the success
    // path call this.
    auto ukryjCzekanie = [&] {
        if (czekaj)
            czekaj->hide();
    };

    platform::FileError eRpt = platform::FileError::None, eSum = platform::FileError::None;
    platform::File rpt = platform::File::openForReading(sciezka(base, ".RPT"), &eRpt);
    platform::File sum = platform::File::openForReading(sciezka(base, ".SUM"), &eSum);
    // Both files are closed and printing is disabled before any message is shown.
    if (!rpt.isOpen() || !sum.isOpen()) {
        cmdDrukuj->setEnabled(false);
        rpt.close();
        sum.close();
        ukryjCzekanie();
        // A missing summary has had its message; any other failure is named.
        if (eRpt != platform::FileError::None)
            bladPliku(eRpt, base + ".RPT");
        if (eSum != platform::FileError::None && !brakSumy)
            bladPliku(eSum, base + ".SUM");
        // Interactively the form stays usable with printing off, so true; automatic printing gets
        // false.
        return !gl.DrukAutomatyczny;
    }

    const auto& uklad = gl.UkladListyObecnosci;
    int16_t r = 1;
    QString ostatni;
    RekordRaportu f{};
    while (czytajRekord(rpt, f)) {
        // The date text comes from fields 0, 1 and 2 as day, month and year: 5, 3, 2021 gives
        // "05-03-2021".
        const QString data = QString("%1-%2-%3").arg(f[0], 2, 10, QChar('0')).arg(f[1], 2, 10, QChar('0')).arg(f[2]);
        const int32_t m = libbind::velbase().ZGRB_DateToLong(f[2], static_cast<uint8_t>(f[1]),
                                                             static_cast<uint8_t>(f[0]), 0, 0);
        int32_t q = m;
        bool znaleziony = false;
        // Only for plan type 0, q moves to the start of the plan interval holding m: with DniPlanu
        // {…, 1000, 2440, …} and m 1500, q becomes 1000.
        if (typ == 0)
            for (size_t k = 1; k < gl.DniPlanu.size(); ++k)
                if (gl.DniPlanu[k - 1] <= m && m <= gl.DniPlanu[k]) {
                    q = gl.DniPlanu[k - 1];
                    znaleziony = true;
                    break;
                }
        bool podejrzany = false;
        // A day is suspect when any event falls strictly inside the 1440 minutes after q.
        for (size_t j = 1; j <= podejrzane && !podejrzany; ++j)
            podejrzany = gl.MinutyPodejrzanych[j] > q && gl.MinutyPodejrzanych[j] < q + 1440;
        // The remainder is made non-negative, so a negative m still indexes 0..6.
        const QString dzien = gl.DniTygodnia[static_cast<size_t>(((m % 7) + 7) % 7)];
        ListWrite(1, r, data + " " + dzien);
        int16_t stan = 0;
        const QChar litera = dzien.isEmpty() ? QChar() : dzien[0].toUpper();
        // Days beginning with N get colour 1 and state 3, or 5 if suspect; S gets colour 2 and
        // state 2 or 4; any other day gets colour 0 and state 0 or 1.
        if (litera == 'N') {
            KolorKomorki(1, r, 1);
            stan = podejrzany ? 5 : 3;
        } else if (litera == 'S') {
            KolorKomorki(1, r, 2);
            stan = podejrzany ? 4 : 2;
        } else {
            KolorKomorki(1, r, 0);
            stan = podejrzany ? 1 : 0;
        }
        // Field 21 at 0 marks a free day: its cells get colour 2 unless the day is suspect, and
        // kDzienWolny is added to its state.
        const bool wolny = f[21] == 0;
        // Columns follow UkladListyObecnosci from slot 1 and stop at the first 0 or after 26.
        // Element p goes in column p + 1, since column 1 holds the date.
        for (int p = 1; p <= 26 && uklad[p] != 0; ++p) {
            const auto c = static_cast<int16_t>(p + 1);
            ListWrite(c, r, tekstKomorki(uklad[p], f, Wiersz::Dzien));
            if (podejrzany)
                KolorKomorki(c, znaleziony ? static_cast<int16_t>(r - 1) : r, 1);
            else if (wolny)
                KolorKomorki(c, r, 2);
        }
        UstawStanDnia(r, static_cast<int16_t>(wolny ? stan + kDzienWolny : stan));
        ostatni = data;
        ++r;
    }
    rpt.close();
    // This stays empty when RPT held no records.
    gl.OstatniDzien = ostatni;

    ListWrite(1, r, QString(90, '-'));
    UstawStanDnia(r, 0);
    ++r;

    RekordRaportu suma{};
    RekordRaportu srednia{};
    // SUM holds the sum record first and then the average; the average is read only after a sum
    // was read.
    const bool jestSuma = czytajRekord(sum, suma);
    const bool jestSrednia = jestSuma && czytajRekord(sum, srednia);
    QString etykieta = "Średnia :";
    // For automatic printing of kind 1, the label passes through code page 1250, is rewritten by
    // ZGRB_WinToOgonki for StandardOgonkow, and is converted back.
    if (gl.DrukAutomatyczny && gl.RodzajWydruku == 1) {
        std::string bajty = platform::utf8ToCp1250(etykieta.toStdString());
        libbind::velbase().ZGRB_WinToOgonki(bajty.data(), gl.StandardOgonkow);
        etykieta = QString::fromStdString(platform::cp1250ToUtf8(bajty));
    }
    ListWrite(1, r, etykieta);
    UstawStanDnia(r, 0);
    // Without an average record the row holds only its label.
    for (int p = 1; p <= 26 && uklad[p] != 0 && jestSrednia; ++p)
        ListWrite(static_cast<int16_t>(p + 1), r, tekstKomorki(uklad[p], srednia, Wiersz::Srednia));
    ++r;
    ListWrite(1, r, "Suma :");
    UstawStanDnia(r, 0);
    for (int p = 1; p <= 26 && uklad[p] != 0 && jestSuma; ++p)
        ListWrite(static_cast<int16_t>(p + 1), r, tekstKomorki(uklad[p], suma, Wiersz::Suma));
    sum.close();

    // With delTemp 2, all of this run's exchange files are deleted without messages.
    if (gl.ust.delTemp == 2)
        UsunPlik(base + ".*", false);
    ukryjCzekanie();
    // Automatic printing closes the form through cmdWyjdz_Click; otherwise the form is enabled
    // again.
    if (gl.DrukAutomatyczny) {
        cmdWyjdz_Click();
        return true;
    }
    setEnabled(true);
    return true;
}

} // namespace duvuvedu
