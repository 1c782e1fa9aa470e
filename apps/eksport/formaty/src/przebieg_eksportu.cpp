/*
 * Runs one export from an order. It checks the period, reads the definition, settles the output
 * path (asking for a file when the definition has none), fills the core's task and hooks, runs it,
 * and turns the result into the program's messages. Progress, cancelling and stage texts are
 * hooked in only when the order carries a progress object. Eksportuj uses the main-window switch
 * around the whole run.
 */
#include "formaty/przebieg_eksportu.h"

#include "files/files.h"
#include "komunikaty/komunikaty.h"
#include "libbind/libbind.h"
#include "platform/cp1250.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"

#include <QDir>

#include <cerrno>

namespace formaty {

namespace {

void blad(const Zlecenie& u, const QString& tekst, seams::Icon ikona = seams::Icon::Critical)
{
    seams::messageBox(tekst, seams::Buttons::Ok, ikona, u.tytul);
}

QString komunikatWyniku(przebieg::Wynik w, seams::Icon& ikona)
{
    // Every message is critical except the information one for no data; results with no case here
    // give an empty text.
    ikona = seams::Icon::Critical;
    switch (w) {
    case przebieg::Wynik::BladPrzygotowania: return "Nieudana próba przygotowania danych do konwersji.";
    case przebieg::Wynik::BrakDanych:
        ikona = seams::Icon::Information;
        return "Brak danych do konwersji dla ustawionych parametrów eksportu.";
    case przebieg::Wynik::BlednyFormat: return "Błędy w definicji formatu lub format nie posiada definicji.";
    case przebieg::Wynik::BladOtwarcia:
    case przebieg::Wynik::BladZapisu:
        return "Nieudany zapis do pliku.\rSprawdź czy ustawiona ścieżka i nazwa pliku eksportu jest poprawna i "
               "spróbuj ponownie.";
    default: return {};
    }
}

} // namespace

void EksportDoPliku(const Zlecenie& u, const std::string& plik, const przebieg::BiezacyFormat& format,
                    exportfile::ExportDefinition& definicja)
{
    const QString katalogTemp = QDir(u.katalogProgramu).filePath("TEMP");
    const auto okres = przebieg::okresEksportu(u.od, u.do_, libbind::velbase().ZGRB_DateToLong);
    // No period means okresEksportu rejected the dates. Nothing is read and no file is asked for.
    if (!okres) {
        blad(u, "Niepoprawny zakres eksportowania.", seams::Icon::Information);
        return;
    }
    // The definition is read first because the path comes from it. A failed read is reported only
    // after the file question, so cancelling the save dialog returns with no read error.
    const bool odczytano = u.czytajEksport && u.czytajEksport(plik, definicja);

    // An empty path asks for a file each time: the choice lives in memory only.
    QString wyjscie = QString::fromStdString(platform::cp1250ToUtf8(textcode::trimSpaces(definicja.path)));
    if (wyjscie.isEmpty()) {
        const std::optional<QString> wybrany = u.wybierzPlik ? u.wybierzPlik() : std::nullopt;
        if (!wybrany || wybrany->trimmed().isEmpty())
            return;
        wyjscie = wybrany->trimmed();
        // The chosen path is stored back in the definition in code page 1250, so the task's copy
        // below carries it.
        definicja.path = platform::utf8ToCp1250(wyjscie.toStdString());
    }
    if (!odczytano) {
        blad(u, "Nieudana próba odczytania informacji o eksporcie.");
        return;
    }

    przebieg::Zadanie z;
    z.definicja = definicja;
    z.format = format;
    z.tabele = u.tabele;
    z.od = okres->od;
    z.do_ = okres->do_;
    z.katalogTemp = katalogTemp.toStdString();
    z.katalogDanych = u.katalogDanych.toStdString();
    z.plikWyjsciowy = wyjscie.toStdString();

    frm_eksportuj::Postep* postep = u.postep;
    przebieg::Otoczenie o;
    o.pompa = [] { seams::pump(); };
    if (postep) {
        o.pasek = [postep](int v) { postep->ustawPasek(v); };
        o.anulowano = [postep] { return postep->przerwano(); };
        o.etap = [postep](przebieg::Etap e) { postep->ustawStatus(QString::fromUtf8(przebieg::tekstEtapu(e))); };
    }
    o.ustawKatalog = [](const std::string& k) { return libbind::SetDir(k); };
    VelProgress* pasek = postep ? postep->pasekBiblioteki() : nullptr;
    o.eksportuj = [pasek](const std::string& p, int32_t od, int32_t do_, const uint8_t* karty,
                          const uint8_t* czytniki) {
        return libbind::ExportEvents(p, od, do_, karty, czytniki, pasek);
    };
    o.naDate = libbind::velbase().ZGRB_LongToDate;

    // The window shows the sorting stage, and events are pumped once so it is painted before the
    // core starts.
    if (postep) {
        postep->pokaz(QString::fromUtf8(przebieg::tekstEtapu(przebieg::Etap::Sortowanie)));
        seams::pump();
    }
    const przebieg::WynikPrzebiegu w = przebieg::Uruchom(z, o);
    if (postep)
        postep->ukryj();

    switch (w.wynik) {
    // Finished and cancelled runs end with no message.
    case przebieg::Wynik::Gotowe:
    case przebieg::Wynik::Przerwano:
        return;
    case przebieg::Wynik::BladPlikuTymczasowego:
        komunikaty::PokazBladPliku(u.tytul, komunikaty::kZablokowany,
                                   static_cast<int16_t>(files::numerBleduPliku(static_cast<platform::FileError>(w.kod))),
                                   katalogTemp, QString(), true);
        return;
    case przebieg::Wynik::BladKatalogu:
        // A folder that is not there is a path not found, not a missing file.
        komunikaty::PokazBladPliku(u.tytul, komunikaty::kZablokowany,
                                   static_cast<int16_t>(w.kod == ENOENT ? 76 : files::numerBleduPliku(w.kod)),
                                   u.katalogDanych, QString(), true);
        return;
    case przebieg::Wynik::BladBiblioteki:
        komunikaty::PokazBladBiblioteki(u.tytul, static_cast<uint8_t>(w.kod), true, komunikaty::Kod13::Ogolny);
        return;
    default: {
        seams::Icon ikona;
        const QString tekst = komunikatWyniku(w.wynik, ikona);
        blad(u, tekst, ikona);
        return;
    }
    }
}

void Eksportuj(const Zlecenie& u, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja)
{
    const exportfile::ExportFormat* format = nullptr;
    // The row's format name is encoded to code page 1250 and looked up. No row, no table, or no
    // live match all lead to the same message.
    if (wiersz && u.tabelaFormatow)
        format = przebieg::znajdzFormatUruchomienia(*u.tabelaFormatow,
                                                   platform::utf8ToCp1250(wiersz->nazwaFormatu.toStdString()));
    if (!format) {
        seams::messageBox("Brak definicji formatu eksportu.\rPrzydzielony format został usunięty, proszę przydzielić "
                          "nowy.",
                          seams::Buttons::Ok, seams::Icon::Information, u.tytul);
        return;
    }
    const przebieg::BiezacyFormat biezacy = przebieg::biezacyFormat(*format);
    // The main window stays off for the whole run and is switched back on afterwards, whatever the
    // result, because EksportDoPliku reports through messages and returns nothing.
    if (u.wlaczGlowneOkno)
        u.wlaczGlowneOkno(false);
    // The cancel flag is cleared before each run, so a cancel left from an earlier run cannot stop
    // this one.
    if (u.postep)
        u.postep->wyczyscPrzerwanie();
    EksportDoPliku(u, wiersz->plik, biezacy, definicja);
    if (u.wlaczGlowneOkno)
        u.wlaczGlowneOkno(true);
}

} // namespace formaty
