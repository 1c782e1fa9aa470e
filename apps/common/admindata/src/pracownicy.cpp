/*
 * Reads the PERSONEL folder into the UI lists, into a card table for the readers and into
 * single-name lookups, and rewrites single fields of an employee file. Every reader opens each
 * listed file by full path, reads it whole and passes it to ocenPlikPracownika. Sound files feed
 * the normal list or the group table; damaged files feed the damaged list or are skipped. File
 * errors go through Kontekst::zglosBlad, and a true answer stops the run. Both rewriters go
 * through przepiszPlikPracownika, which finds the file, refuses unsound content and writes the
 * re-encoded image over it.
 */
#include "admindata/pracownicy.h"

#include "admindata/czytniki.h"
#include "admindata/personel.h"
#include "files/files.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <algorithm>

namespace admindata {
namespace {

const QString kBrakKatalogu = QStringLiteral("Nie odnazliono katalogu z danymi pracowników");

QString przyciete(std::string_view bytes) { return z1250(textcode::trimSpaces(bytes)); }

// Cuts to width or pads with spaces, so the result is exactly width bytes; for example, "7" at
// width 4 becomes "7" followed by three spaces.
std::string dopelnij(std::string text, size_t width)
{
    if (text.size() > width)
        text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

// Opens an employee file for reading with writing by others denied.
platform::File otworzDoOdczytu(const std::string& path, int attempts, platform::FileError& e)
{
    return files::OtworzZPonowieniami(path, platform::Access::Read, platform::Share::Read,
                                      platform::Disposition::OpenExisting, &e, seams::pump, attempts);
}

} // namespace

// Returns false when the run stops on a locked or reported file. A missing folder ends the program
// after the startup lock is released. An empty folder returns true before the lists are cleared.
bool WczytajPracownikow(const Kontekst& k, uint8_t selector, ListyPracownikow& listy,
                        PostepWczytywania& postep, TabelePracownikow& tabele,
                        const std::function<void()>& zwolnijBlokadeStartowa)
{
    postep.wyczyscPrzerwanie();
    const std::string dir = k.wDanych("PERSONEL");
    // Every file below is named by its full path: the folder is checked, not entered.
    if (!platform::canEnterDir(dir)) {
        seams::messageBox(kBrakKatalogu, seams::Buttons::Ok, seams::Icon::None, k.tytul);
        if (zwolnijBlokadeStartowa)
            zwolnijBlokadeStartowa();
        seams::endProgram(1);
        return false;
    }
    const std::vector<std::string> names = PlikiPracownikow(dir);
    if (names.empty())
        return true;
    // Each file advances the bar by an equal share: with 3 files each adds 33.33 and the total
    // reaches 99, and std::min keeps rounding from passing 100.
    const float step = 100.0f / static_cast<float>(names.size());

    listy.wyczysc(kListaPracownikow);
    listy.wyczysc(kListaUszkodzonych);
    // Filled before any file is judged, so rule 2 can flag files whose card number is repeated.
    ZnajdzPowtorzoneNumery(k, tabele.RepeatedCardTable);

    postep.pokaz(QStringLiteral("Trwa odczyt plików pracowników"));
    postep.ustaw(0);
    seams::pump();

    const std::string plany = k.wDanych("PLANY");
    int16_t row = 1;
    int16_t damagedRow = 1;
    bool anyDamaged = false;
    float sum = 0;
    for (const std::string& name : names) {
        platform::FileError e = platform::FileError::None;
        // Up to six attempts; other programs may still read the file meanwhile.
        platform::File f = otworzDoOdczytu(platform::entryPath(dir, name), 6, e);
        std::string bytes;
        bool readable = f.isOpen() && detail::czytajCaly(f, bytes);
        if (!readable) {
            // A file that opened but could not be read reports its own error, or Io when it has
            // none.
            if (f.isOpen())
                e = f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError();
            // A file locked by another program aborts the whole load instead of being skipped.
            if (e == platform::FileError::SharingViolation) {
                seams::messageBox(QStringLiteral("Dane pracowników są zablokowane przez inny program.") +
                                      "\r" + QStringLiteral("Poczekaj chwilę i powtórz operację."),
                                  seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
                return false;
            }
            // Other errors skip the file unless the reporter asks to stop.
            if (k.zglosBlad(files::numerBleduPliku(e))) {
                postep.ukryj();
                return false;
            }
        } else {
            const std::string name1250 = platform::utf8ToCp1250(name);
            const OcenaPliku o = ocenPlikPracownika(name1250, bytes, tabele.RepeatedCardTable);
            const EmployeeFile& p = o.odczyt.plik;
            // The no-plan marker is replaced by its list text.
            const std::string plan = p.plan == kBrakPlanu ? std::string(kBrakPlanuNaLiscie) : p.plan;
            const std::string group = p.group.value_or(std::string());
            // Column 1 holds the card as NumerTrzycyfrowy. In the group selector the row number is
            // not advanced and the card's slot in TabelaGrup receives the group. Other selectors
            // store the file name and plan on the row and move to the next row.
            if (!o.uszkodzony()) {
                const int card = *o.karta;
                listy.wpisz(1, row, QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(card))),
                            selector);
                listy.wpisz(2, row, przyciete(p.surname), selector);
                listy.wpisz(3, row, przyciete(p.firstName), selector);
                listy.wpisz(4, row, przyciete(group), selector);
                if (selector == kListaGrupy) {
                    tabele.TabelaGrup[card - 1] = z1250(group);
                } else {
                    // The row keeps its file's name as listed, never as a text.
                    listy.ustawNazwePliku(row, name, selector);
                    listy.ustawZnacznikPodpozycji(row, z1250(plan), selector);
                    ++row;
                }
            } else {
                anyDamaged = true;
                const uint8_t l = kListaUszkodzonych;
                // The column shows the name; the row keeps its bytes, which a
                // text need not hold, for the repair and the deletion.
                listy.wpisz(1, damagedRow, QString::fromStdString(name), l);
                listy.ustawNazwePliku(damagedRow, name, l);
                // Each column is filled only when its value can be shown: a card in 1..999, and
                // names made of allowed bytes.
                listy.wpisz(2, damagedRow,
                            o.karta && *o.karta >= 1 && *o.karta <= 999 ? QString::number(*o.karta) : QString(),
                            l);
                listy.wpisz(3, damagedRow, PoprawneZnaki(p.surname) ? przyciete(p.surname) : QString(), l);
                listy.wpisz(4, damagedRow, PoprawneZnaki(p.firstName) ? przyciete(p.firstName) : QString(), l);
                QString planColumn, groupColumn;
                if (PoprawneZnaki(plan)) {
                    // The plan name comes from inside the file: a literal name
                    // in PLANY, never a pattern or a path.
                    if (files::PlikIstniejeDoslownie(plany, platform::cp1250ToUtf8(plan) + ".PLN"))
                        planColumn = przyciete(plan);
                    // The group is shown only when the plan has also passed the byte check.
                    if (PoprawneZnaki(group))
                        groupColumn = przyciete(group);
                }
                listy.wpisz(5, damagedRow, planColumn, l);
                listy.wpisz(6, damagedRow, groupColumn, l);
                // "1" marks a file that was rejected for a repeated card number.
                listy.ustawZnacznik(damagedRow, o.powtorzony ? QStringLiteral("1") : QStringLiteral("0"), l);
                ++damagedRow;
            }
        }
        sum += step;
        postep.ustaw(std::min(100, static_cast<int>(sum)));
        seams::pump();
        f.close();
        // An interruption is checked only after the current file has been counted and closed.
        if (postep.przerwano())
            break;
    }

    // One cleared flag per row, plus slot 0, which is not used.
    if (selector != kListaGrupy)
        tabele.WybraniPracownicy.assign(static_cast<size_t>(listy.liczbaWierszy(selector)) + 1, false);
    postep.ukryj();
    if (anyDamaged) {
        // Remembers which list the damaged files came from before the damaged list is shown.
        tabele.ListaNaprawionych = selector;
        listy.pokazUszkodzone();
    }
    return true;
}

// Returns one past the last filled index of tabela, whose slot 0 is a placeholder. It returns 0
// when the folder is missing, holds no files or a reported error stops the run, 1 when no entry
// was added, and -1 when tryb is Zatrzymaj and a damaged file is met. When czesciowa is given, it
// is set if an unreadable file is skipped under Pomin or a damaged file is skipped in another
// mode.
int16_t ZbudujListeKart(const Kontekst& k, std::vector<PozycjaTabeliKart>& tabela,
                        std::array<bool, 999>& RepeatedCardTable, UszkodzonePliki tryb, bool* czesciowa)
{
    if (czesciowa)
        *czesciowa = false;
    seams::pump();
    std::array<bool, 999> seen{};
    bool warned = false;
    ZnajdzPowtorzoneNumery(k, RepeatedCardTable);
    const std::string dir = k.wDanych("PERSONEL");
    // Every file below is named by its full path: the folder is checked, not entered.
    if (!platform::canEnterDir(dir)) {
        seams::messageBox(kBrakKatalogu, seams::Buttons::Ok, seams::Icon::None, k.tytul);
        return 0;
    }
    tabela.assign(1, PozycjaTabeliKart{});
    const std::vector<std::string> names = PlikiPracownikow(dir);
    int16_t next = names.empty() ? 0 : 1;
    // An all-false table is passed to ocenPlikPracownika, so rule 2 never fires here; repeated
    // numbers are handled below instead.
    const std::array<bool, 999> none{};
    for (const std::string& name : names) {
        platform::FileError e = platform::FileError::None;
        // One attempt only, unlike the list load.
        platform::File f = otworzDoOdczytu(platform::entryPath(dir, name), 1, e);
        std::string bytes;
        if (!f.isOpen() || !detail::czytajCaly(f, bytes)) {
            if (f.isOpen())
                e = f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError();
            if (tryb == UszkodzonePliki::Pomin) {
                if (czesciowa)
                    *czesciowa = true;
            } else if (k.zglosBlad(files::numerBleduPliku(e))) {
                return 0;
            }
            seams::pump();
            continue;
        }
        const std::string name1250 = platform::utf8ToCp1250(name);
        const OcenaPliku o = ocenPlikPracownika(name1250, bytes, none);
        // Only numbers marked in the repeated table are tracked. The first file with such a number
        // is kept, and later ones are skipped after one warning for the whole run.
        if (o.rozszerzenie && *o.rozszerzenie >= 1 && *o.rozszerzenie <= 999 &&
            RepeatedCardTable[*o.rozszerzenie - 1]) {
            const int n = *o.rozszerzenie;
            if (seen[n - 1]) {
                if (!warned) {
                    warned = true;
                    seams::messageBox(
                        QStringLiteral("Niektóre numery kart pracowników są zdublowane. Lista uprawnień "
                                       "czytników może wyświetlać nazwiska i imiona pracowników nie "
                                       "uprawnionych.") +
                            "\r" +
                            QStringLiteral("W celu usunięcia problemu proszę wejść w edycję pracowników "
                                           "w oknie głównym aplikacji."),
                        seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
                }
                f.close();
                seams::pump();
                continue;
            }
            seen[n - 1] = true;
        }
        if (o.uszkodzony()) {
            if (tryb == UszkodzonePliki::Zatrzymaj) {
                f.close();
                seams::messageBox(
                    QStringLiteral("Wykryto błędne pliki pracowników. Lista uprawnień czytników może nie "
                                   "wyświetlać wszystkich nazwisk i imion pracowników.") +
                        "\r" +
                        QStringLiteral("W celu usunięcia problemów proszę wejść w edycję pracowników w "
                                       "oknie głównym aplikacji."),
                    seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
                return -1;
            }
            if (czesciowa)
                *czesciowa = true;
        } else {
            const EmployeeFile& p = o.odczyt.plik;
            PozycjaTabeliKart entry;
            // Fixed widths of 4, 20 and 30 bytes, padded or cut before the conversion from CP1250.
            entry.karta = QString::fromStdString(dopelnij(std::to_string(*o.karta), 4));
            entry.imie = z1250(dopelnij(p.firstName, 20));
            entry.nazwisko = z1250(dopelnij(p.surname, 30));
            // Grows by one slot per sound file, so next stays one more than the number of filled
            // slots.
            tabela.resize(static_cast<size_t>(next) + 1);
            tabela[static_cast<size_t>(next)] = entry;
            ++next;
        }
        f.close();
        seams::pump();
    }
    return next;
}

// Looks up the name stored in the file whose extension is the card's NumerTrzycyfrowy form. It
// returns false for a missing folder, a card outside 1..999, no matching file or a read error,
// which is reported. The folder check comes first, so a missing folder is announced even for an
// invalid card.
bool CzytajNazwiskoKarty(const Kontekst& k, int16_t karta, QString& imie, QString& nazwisko)
{
    const std::string dir = k.wDanych("PERSONEL");
    // Every file below is named by its full path: the folder is checked, not entered.
    if (!platform::canEnterDir(dir)) {
        seams::messageBox(kBrakKatalogu, seams::Buttons::Ok, seams::Icon::None, k.tytul);
        return false;
    }
    if (karta < 1 || karta > 999)
        return false;
    const std::string ext = "." + textcode::NumerTrzycyfrowy(karta);
    std::string found;
    for (const std::string& name : PlikiPracownikow(dir, "*" + ext)) {
        // The pattern match is confirmed by comparing the name's tail, and a name made only of the
        // extension is skipped.
        if (name.size() > ext.size() && platform::sameName(name.substr(name.size() - ext.size()), ext)) {
            found = name;
            break;
        }
    }
    if (found.empty())
        return false;
    platform::FileError e = platform::FileError::None;
    platform::File f = otworzDoOdczytu(platform::entryPath(dir, found), 1, e);
    std::string bytes;
    if (!f.isOpen() || !detail::czytajCaly(f, bytes)) {
        if (f.isOpen())
            e = f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError();
        k.zglosBlad(files::numerBleduPliku(e));
        return false;
    }
    // Surname and first name follow the 6-byte header; decoding of a shorter file starts at its
    // end. Nothing else in the file is checked.
    size_t pos = std::min<size_t>(6, bytes.size());
    const std::string surname = textcode::decodeField(bytes, pos);
    const std::string first = textcode::decodeField(bytes, pos);
    nazwisko = z1250(surname);
    imie = z1250(first);
    return true;
}

namespace {

// The rewriters' common path: the file found by stem and extension, held
// exclusively (six attempts), judged whole, changed by `zmien` and replaced
// whole, or left untouched.
bool przepiszPlikPracownika(const Kontekst& k, const QString& stem, const QString& rozszerzenie,
                            const std::function<void(EmployeeFile&)>& zmien)
{
    const std::string dir = k.wDanych("PERSONEL");
    const std::string stemUtf8 = stem.toStdString();
    // The file is the listed entry the stem and extension name, opened as
    // that entry: its name is never read as a path.
    std::string name;
    // With ".*", the first listed file whose folded name starts with the stem and a dot is taken,
    // whatever its extension. Otherwise the full name must satisfy platform::sameName.
    if (rozszerzenie == QStringLiteral(".*")) {
        const std::string prefix = platform::foldName(stemUtf8 + ".");
        for (const std::string& n : PlikiPracownikow(dir)) {
            if (platform::foldName(n).rfind(prefix, 0) == 0) {
                name = n;
                break;
            }
        }
    } else {
        const std::string wanted = stemUtf8 + "." + rozszerzenie.toStdString();
        for (const std::string& n : PlikiPracownikow(dir)) {
            if (platform::sameName(n, wanted)) {
                name = n;
                break;
            }
        }
    }
    if (name.empty())
        return false;

    // Each path below ends with PorzucPlik or ZamknijPlik on this handle.
    const int32_t h = files::OtworzPlikWKatalogu(dir, name);
    if (h < 0)
        return false;
    const uint32_t size = files::RozmiarPliku(h);
    std::string bytes;
    bytes.reserve(size);
    for (uint32_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(files::CzytajBajt(h)));

    // The whole file is judged before anything is written: a file cut inside
    // its names, without a whole history, or not the employee its name says
    // is left as it is.
    const OdczytPliku o = czytajPlikPracownika(bytes);
    const std::string name1250 = platform::utf8ToCp1250(name);
    // Unlike ocenPlikPracownika, a 4-byte name passes here, and the stem is compared with
    // platform::sameName.
    bool sound = !o.obciety && o.historiaPrzeczytana && name1250.size() >= 4;
    if (sound) {
        const size_t stemLength = name1250.size() - 4;
        std::string own = NazwaPlikuZTekstu(o.plik.surname).substr(0, stemLength);
        sound = platform::sameName(own, std::string_view(name1250).substr(0, stemLength));
    }
    if (!sound) {
        files::PorzucPlik(h);
        return false;
    }

    EmployeeFile out = o.plik;
    zmien(out);
    // Re-encoding recomputes the history position, so a longer or shorter plan or group keeps the
    // history readable.
    const std::string content = zapiszPlikPracownika(out);
    files::UstawPozycje(h, 0);
    for (char c : content)
        files::ZapiszBajt(h, static_cast<uint8_t>(c));
    // Cuts off the old bytes past the new end when the content has shrunk.
    files::UstawKoniecPliku(h);
    return files::ZamknijPlik(h);
}

} // namespace

bool ZapiszGrupePracownika(const Kontekst& k, const QString& stem, const QString& rozszerzenie,
                           const QString& grupa)
{
    // The group is always written, even when empty; an empty group adds a field holding only its
    // terminator.
    return przepiszPlikPracownika(k, stem, rozszerzenie,
                                  [&](EmployeeFile& f) { f.group = textcode::trimSpaces(do1250(grupa)); });
}

bool ZapiszPlanPracownika(const Kontekst& k, const QString& stem, const QString& numer, const QString& plan)
{
    return przepiszPlikPracownika(k, stem, numer, [&](EmployeeFile& f) {
        f.plan = textcode::trimSpaces(do1250(plan));
        // An empty group is dropped, so the plan ends where the history begins and no group field
        // is written.
        if (f.group && f.group->empty())
            f.group.reset();
    });
}

} // namespace admindata
