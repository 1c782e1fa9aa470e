/*
 * Parses, checks and applies export line formats. A definition is a string of field letters: a run
 * of one letter is one field whose width is the run's length, and text between a pair of '$' is
 * copied as it stands. sprawdzFormat gives the editor's error for a definition. AnalizujFormat
 * splits a trimmed definition into PoleFormatu entries, and dopiszLinie walks those entries for
 * one Zdarzenie, filling each field from the date, card, reader or format texts through
 * FormatujPole. biezacyFormat trims a stored ExportFormat into the form dopiszLinie reads, and
 * znajdzFormatUruchomienia and okresEksportu pick a run's format and minute range.
 */
#include "przebieg/przebieg.h"

#include "textcode/textcode.h"

#include <charconv>

namespace przebieg {

namespace {

// Writes the number in decimal and lays it out as a numeric field: right-aligned, keeping only its
// last szerokosc digits, padded with '0' when zera is set and with blanks otherwise. 24 bytes hold
// any int64_t with its sign. Example: 2004 in a width of 2 gives "04".
void dopiszLiczbe(std::string& wynik, size_t szerokosc, int64_t liczba, bool zera)
{
    char bufor[24];
    const auto r = std::to_chars(bufor, bufor + sizeof bufor, liczba);
    FormatujPole(wynik, szerokosc, std::string_view(bufor, static_cast<size_t>(r.ptr - bufor)), zera, false);
}

} // namespace

// Case matters: 'g' and 'm' are lower case and every other field letter is upper case, so "rrrr"
// is rejected. '$' is not a field letter; callers handle it separately as the literal delimiter.
bool jestLiteraPola(char c)
{
    switch (c) {
    case 'R': case 'M': case 'D': case 'g': case 'm': case 'O': case 'K':
    case 'C': case 'I': case 'N': case 'G': case 'V': case 'T': case 'P':
        return true;
    default:
        return false;
    }
}

// Scans the trimmed definition once, switching in or out of literal text at each '$'. The first
// character outside a literal that is not a field letter ends the scan with ZlyZnak, so "K x $abc"
// reports the blank before the unclosed literal is reached. Blanks inside a definition are allowed
// only within a literal.
BladFormatu sprawdzFormat(std::string_view definicja)
{
    const std::string d = textcode::trimSpaces(definicja);
    if (d.empty())
        return BladFormatu::Pusta;
    bool wTekscie = false;
    for (char c : d) {
        if (c == '$')
            wTekscie = !wTekscie;
        else if (!wTekscie && !jestLiteraPola(c))
            return BladFormatu::ZlyZnak;
    }
    // Ending inside a literal means the definition holds an odd count of '$'.
    return wTekscie ? BladFormatu::NiezamknietyTekst : BladFormatu::Brak;
}

// Brak maps to an empty string, as does any value outside the four listed.
const char* tekstBleduFormatu(BladFormatu blad)
{
    switch (blad) {
    case BladFormatu::Brak: return "";
    case BladFormatu::Pusta: return "Nie wprowadzono definicji formatu";
    case BladFormatu::ZlyZnak:
        return "Błąd definicji formatu. W foramcie występują znaki nie mogądze wchodzić w skład "
               "definicji formatu.";
    case BladFormatu::NiezamknietyTekst: return "Nie zamknięty obszar wpisu tekstu użytkownika $";
    }
    return "";
}

// Returns the width of the field that starts at start, looking no further than ostatni, which is
// first clamped to the definition's size. For '$', start marks the opening delimiter. The width is
// the count of characters up to the next '$', or up to ostatni when none comes first, and that
// text is copied to tekst when tekst is given: "K$abc$" from 1 gives 3 and "abc". For a field
// letter the width is the length of that letter's run, so "KKKKK" from 0 with ostatni 3 gives 3.
size_t DlugoscPola(char litera, size_t start, std::string_view definicja, size_t ostatni, std::string* tekst)
{
    ostatni = std::min(ostatni, definicja.size());
    if (start >= ostatni)
        return 0;
    if (litera == '$') {
        size_t koniec = definicja.find('$', start + 1);
        if (koniec == std::string_view::npos || koniec > ostatni)
            koniec = ostatni;
        const size_t n = koniec - (start + 1);
        if (tekst)
            tekst->assign(definicja.substr(start + 1, n));
        return n;
    }
    size_t p = start;
    while (p < ostatni && definicja[p] == litera)
        ++p;
    return p - start;
}

// Returns false and leaves pola untouched when the trimmed definition is empty; otherwise it
// clears pola and fills it left to right. A field opens only where a character differs from the
// one before it outside a literal, so a run adds one entry. Characters that are neither field
// letters nor '$' add nothing but still break a run, since no syntax is checked here. Cancellation
// is polled after every character and returns false with pola holding the fields found so far.
bool AnalizujFormat(std::string_view definicja, std::vector<PoleFormatu>& pola,
                    const std::function<bool()>& anulowano)
{
    const std::string d = textcode::trimSpaces(definicja);
    if (d.empty())
        return false;
    pola.clear();
    // poprzedni holds the last character as an unsigned char value, so no byte, not even 0xFF
    // where char is signed, can equal the -1 that means none.
    int poprzedni = -1;  // no previous character
    bool wTekscie = false;
    for (size_t p = 0; p < d.size(); ++p) {
        const char c = d[p];
        if (wTekscie) {
            if (c == '$') {
                wTekscie = false;
                // Reset on closing a literal, so the same letter on both sides makes two fields:
                // "RR$-$RR" gives R 2, literal "-", R 2. The reset also lets a '$' right after a
                // closing one open a new literal, so "$-$$/$" gives two literals.
                poprzedni = -1;
            }
        } else if (static_cast<unsigned char>(c) != poprzedni) {
            if (jestLiteraPola(c)) {
                // The width is counted to the end of the definition; the rest of the run is
                // skipped by the poprzedni test.
                pola.push_back(PoleFormatu{c, DlugoscPola(c, p, d, d.size()), {}});
            } else if (c == '$') {
                PoleFormatu pole{'$', 0, {}};
                pole.szerokosc = DlugoscPola('$', p, d, d.size(), &pole.tekst);
                pola.push_back(std::move(pole));
                // Characters up to the closing '$' are then passed over, so a literal left open
                // takes the rest of the definition.
                wTekscie = true;
            }
            poprzedni = static_cast<unsigned char>(c);
        }
        if (anulowano && anulowano())
            return false;
    }
    return true;
}

// Text fields are left-aligned: they are cut to szerokosc or padded with blanks on the right, and
// zera is ignored. Other fields are right-aligned. A longer value keeps its last szerokosc
// characters ("2004" in 2 gives "04"), and a shorter one is padded on the left with '0' when zera
// is set ("7" in 4 gives "0007") or with blanks otherwise. A width of 0 appends nothing.
void FormatujPole(std::string& wynik, size_t szerokosc, std::string_view wartosc, bool zera, bool tekst)
{
    const size_t n = wartosc.size();
    if (tekst) {
        if (n >= szerokosc) {
            wynik.append(wartosc.substr(0, szerokosc));
        } else {
            wynik.append(wartosc);
            wynik.append(szerokosc - n, ' ');
        }
    } else if (n >= szerokosc) {
        wynik.append(wartosc.substr(n - szerokosc));
    } else {
        wynik.append(szerokosc - n, zera ? '0' : ' ');
        wynik.append(wartosc);
    }
}

std::string FormatujPole(size_t szerokosc, std::string_view wartosc, bool zera, bool tekst)
{
    std::string wynik;
    FormatujPole(wynik, szerokosc, wartosc, zera, tekst);
    return wynik;
}

// Names are compared after trimming blanks and applying upper1250 to both sides, and the first
// record in table order that isDeleted does not mark is returned. A name that trims to nothing
// finds no record, not even one with an empty name. The returned pointer points into tabela.
const exportfile::ExportFormat* znajdzFormatUruchomienia(const std::vector<exportfile::ExportFormat>& tabela,
                                                          std::string_view nazwa)
{
    const std::string klucz = exportfile::upper1250(textcode::trimSpaces(nazwa));
    if (klucz.empty())
        return nullptr;
    for (const auto& f : tabela)
        if (!exportfile::isDeleted(f) && exportfile::upper1250(textcode::trimSpaces(f.name)) == klucz)
            return &f;
    return nullptr;
}

// Turns inclusive day bounds into a half-open range of zDaty values: from midnight of the first
// day to midnight after the last, which is the last day's midnight plus 1440, the minutes in a
// day. A first day one day after the last gives od equal to do_, an empty range that is still
// returned; any later first day gives nullopt.
std::optional<Okres> okresEksportu(const Dzien& pierwszy, const Dzien& ostatni, ZDaty zDaty)
{
    Okres o;
    o.od = zDaty(pierwszy.rok, static_cast<uint8_t>(pierwszy.miesiac), static_cast<uint8_t>(pierwszy.dzien), 0, 0);
    o.do_ = zDaty(ostatni.rok, static_cast<uint8_t>(ostatni.miesiac), static_cast<uint8_t>(ostatni.dzien), 0, 0) +
            1440;
    if (o.od > o.do_)
        return std::nullopt;
    return o;
}

// Every text is stored trimmed, and any nonzero zeroFill, negative ones included, turns zero
// padding on.
BiezacyFormat biezacyFormat(const exportfile::ExportFormat& format)
{
    BiezacyFormat f;
    f.definicja = textcode::trimSpaces(format.definition);
    f.uzupelniajZerami = format.zeroFill != 0;
    f.kodWejscia = textcode::trimSpaces(format.entryCode);
    f.kodWyjscia = textcode::trimSpaces(format.exitCode);
    f.kodWyjsciaSluzbowego = textcode::trimSpaces(format.businessExitCode);
    f.tekstRcp = textcode::trimSpaces(format.rcpReaderText);
    f.tekstNieRcp = textcode::trimSpaces(format.otherReaderText);
    return f;
}

// Uses a fresh CzesciDaty, so each call asks naDate for the date again; writing many events should
// use the overload that keeps one CzesciDaty across them.
void dopiszLinie(std::string& wynik, const std::vector<PoleFormatu>& pola, const Zdarzenie& z,
                 const BiezacyFormat& format, const Tabele& tabele, NaDate naDate)
{
    CzesciDaty daty;
    dopiszLinie(wynik, pola, z, format, tabele, naDate, daty);
}

void dopiszLinie(std::string& wynik, const std::vector<PoleFormatu>& pola, const Zdarzenie& z,
                 const BiezacyFormat& format, const Tabele& tabele, NaDate naDate, CzesciDaty& daty)
{
    // Events of one minute follow one another: their date is asked for once.
    if (!daty.znane || daty.dla != z.minuta) {
        // Resetting before naDate is called means an empty naDate leaves every date part as
        // CzesciDaty{} sets it.
        daty = CzesciDaty{};
        if (naDate)
            naDate(z.minuta, &daty.rok, &daty.miesiac, &daty.dzien, &daty.godzina, &daty.minuta);
        daty.dla = z.minuta;
        daty.znane = true;
    }
    const int32_t rok = daty.rok;
    const uint8_t miesiac = daty.miesiac, dzien = daty.dzien, godzina = daty.godzina, minuta = daty.minuta;
    static const PolaPracownika brakPracownika;
    static const PolaCzytnika brakCzytnika;
    // A card or reader number past the end of its table takes a static empty record, so its text
    // fields come out as blanks of the field's width.
    const PolaPracownika& p = z.karta < tabele.pracownicy.size() ? tabele.pracownicy[z.karta] : brakPracownika;
    const PolaCzytnika& c = z.czytnik < tabele.czytniki.size() ? tabele.czytniki[z.czytnik] : brakCzytnika;
    const bool zera = format.uzupelniajZerami;
    for (const PoleFormatu& pole : pola) {
        const size_t w = pole.szerokosc;
        switch (pole.litera) {
        case 'R': dopiszLiczbe(wynik, w, rok, zera); break;
        case 'M': dopiszLiczbe(wynik, w, miesiac, zera); break;
        case 'D': dopiszLiczbe(wynik, w, dzien, zera); break;
        case 'g': dopiszLiczbe(wynik, w, godzina, zera); break;
        case 'm': dopiszLiczbe(wynik, w, minuta, zera); break;
        case 'K': dopiszLiczbe(wynik, w, z.karta, zera); break;
        case 'C': dopiszLiczbe(wynik, w, z.czytnik, zera); break;
        case 'O': {
            static const std::string brakKodu;
            // typ 0, 1 and 2 pick the entry, exit and business exit codes, and any other typ gives
            // an empty code. The code is laid out as a number without zero fill, right-aligned and
            // keeping its last characters, so "WYJSCIE" in "OO" gives "IE".
            const std::string& kod = z.typ == 0   ? format.kodWejscia
                                     : z.typ == 1 ? format.kodWyjscia
                                     : z.typ == 2 ? format.kodWyjsciaSluzbowego
                                                  : brakKodu;
            FormatujPole(wynik, w, kod, false, false);
            break;
        }
        case 'V': FormatujPole(wynik, w, c.nazwa, false, true); break;
        case 'T': FormatujPole(wynik, w, c.rcp ? format.tekstRcp : format.tekstNieRcp, false, true); break;
        case 'I': FormatujPole(wynik, w, p.imie, false, true); break;
        case 'N': FormatujPole(wynik, w, p.nazwisko, false, true); break;
        case 'G': FormatujPole(wynik, w, p.grupa, false, true); break;
        case 'P': FormatujPole(wynik, w, p.plan, false, true); break;
        // Of the entries AnalizujFormat makes, only '$' ones reach here. Their width equals their
        // text's length, so the literal is copied exactly.
        default: FormatujPole(wynik, w, pole.tekst, false, true); break;
        }
    }
}

} // namespace przebieg
