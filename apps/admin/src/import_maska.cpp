/*
 * Checks import masks, cuts foreign event lines into fixed-width readout lines by a mask, and
 * reads and writes the one-line mask file. Each mask character picks one of eight fields through
 * poleZnaku. OcenMaske and Sprawdz_format vet a mask before KonwertujLinie uses it, Dopisz_zera
 * pads the result and Sprawdz_znaki checks it. PodzielNaLinie supplies the raw lines, while
 * LiczbaPominietychLinii and CzytnikiLinii preview how the readout parser will take the converted
 * lines.
 */
#include "import_maska.h"

#include "globalne.h"
#include "platform/cp1250.h"
#include "velcomm/readout_file.h"

#include <algorithm>
#include <array>

namespace admin {
namespace {

// The eight fields in the order of a readout line.
enum Pole { Czytnik, Dzien, Miesiac, Rok, Godzina, Minuta, Karta, Operacja };

// Widths are in enum order and add up to 21, which is kDlugoscLiniiOdczytu, so a line whose fields
// all fit pads out to exactly one readout line.
constexpr std::array<size_t, 8> kSzerokosci = {3, 2, 2, 4, 2, 2, 3, 3};

// The field a mask character names; -1 for a blank and for anything else.
int poleZnaku(QChar c)
{
    switch (c.unicode()) {
    case 'C': return Czytnik;
    case 'D': return Dzien;
    case 'M': return Miesiac;
    case 'R': return Rok;
    case 'g': return Godzina;
    case 'm': return Minuta;
    case 'K': return Karta;
    case 'O': return Operacja;
    default: return -1;
    }
}

} // namespace

OcenaMaski OcenMaske(const QString& maska)
{
    std::array<int, 8> ile{};
    // The first character that is neither a table letter nor a blank ends the check at once with a
    // critical refusal naming that character. An empty mask passes with all counts at zero.
    for (QChar c : maska) {
        const int pole = poleZnaku(c);
        if (pole < 0 && c != QChar(' '))
            return {true, "Nieprawidłowy znak: " + QString(c) + " w poleceniu filtru. Import niemożliwy",
                    true};
        if (pole >= 0)
            ++ile[pole];
    }
    // The counts in this order; the first one too high is the one reported.
    struct Limit {
        Pole pole;
        int najwiecej;
        const char* komunikat;
    };
    // For example, a mask with five R and three D is refused for the year only, because Rok is
    // checked first. A letter may appear fewer times than its width, or not at all.
    static const Limit limity[] = {
        {Rok, 4, "Przekroczono liczbę znaków (R) dla roku."},
        {Miesiac, 2, "Przekroczono liczbę znaków (M) dla miesiąca."},
        {Dzien, 2, "Przekroczono liczbę znaków (D) dla dni."},
        {Godzina, 2, "Przekroczono liczbę znaków (g) dla godzin."},
        {Minuta, 2, "Przekroczono liczbę znaków (m) dla minut."},
        {Operacja, 3, "Przekroczono liczbę znaków (O) dla operacji."},
        {Karta, 3, "Przekroczono liczbę znaków (K) dla karty."},
        {Czytnik, 3, "Przekroczono liczbę znaków (C) dla numeru rejestratora."},
    };
    for (const Limit& l : limity) {
        if (ile[l.pole] > l.najwiecej)
            return {true, QString::fromUtf8(l.komunikat), false};
    }
    return {};
}

bool Sprawdz_format(const QString& maska)
{
    const OcenaMaski ocena = OcenMaske(maska);
    if (ocena.odrzucona)
        seams::messageBox(ocena.komunikat, seams::Buttons::Ok,
                          ocena.krytyczny ? seams::Icon::Critical : seams::Icon::Information,
                          globalne().TytulProgramu);
    return !ocena.odrzucona;
}

void Dopisz_zera(std::string (&pola)[8])
{
    for (size_t i = 0; i < 8; ++i) {
        // For example, a day of 7 becomes 07 and a year of 24 becomes 0024. A field that no mask
        // letter named becomes all zeros of its width.
        if (pola[i].size() < kSzerokosci[i])
            pola[i].insert(0, kSzerokosci[i] - pola[i].size(), '0');
    }
}

std::string KonwertujLinie(std::string_view linia, const QString& maska)
{
    std::string pola[8];
    // Line bytes past the end of the mask are dropped. A mask longer than the line leaves later
    // fields short, and they are then zero-padded.
    const size_t n = std::min(linia.size(), static_cast<size_t>(maska.size()));
    for (size_t j = 0; j < n; ++j) {
        const int pole = poleZnaku(maska[static_cast<qsizetype>(j)]);
        if (pole >= 0)
            pola[pole] += linia[j];
    }
    Dopisz_zera(pola);
    std::string wynik;
    for (const std::string& p : pola)
        wynik += p;
    return wynik;
}

bool Sprawdz_znaki(std::string_view linia)
{
    if (linia.size() > static_cast<size_t>(kDlugoscLiniiOdczytu))
        return false;
    for (char c : linia) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::vector<std::string> PodzielNaLinie(std::string_view bajty)
{
    std::vector<std::string> linie;
    size_t poczatek = 0;
    while (poczatek < bajty.size()) {
        size_t koniec = bajty.find('\n', poczatek);
        const bool ostatnia = koniec == std::string_view::npos;
        if (ostatnia)
            koniec = bajty.size();
        std::string_view linia = bajty.substr(poczatek, koniec - poczatek);
        // A CR is stripped only when it comes before an LF, so a last line without an LF keeps a
        // trailing CR. For example, a CR LF b LF gives a and b, and a LF LF gives a and one empty
        // line.
        if (!ostatnia && !linia.empty() && linia.back() == '\r')
            linia.remove_suffix(1);
        linie.emplace_back(linia);
        poczatek = koniec + 1;
    }
    return linie;
}

size_t LiczbaPominietychLinii(const std::vector<std::string>& wynik)
{
    size_t ile = 0;
    for (const std::string& linia : wynik) {
        const auto odczyt = velcomm::readout::parseLine(linia);
        if (odczyt && !velcomm::readout::isStorableMoment(*odczyt))
            ++ile;
    }
    return ile;
}

std::vector<uint32_t> CzytnikiLinii(const std::vector<std::string>& wynik)
{
    std::vector<uint32_t> czytniki;
    for (const std::string& linia : wynik) {
        const auto odczyt = velcomm::readout::parseLine(linia);
        if (!odczyt)
            continue;
        // A low byte of zero skips a line only until the first reader is found. After that, such a
        // reader is added like any other, by its full value.
        if (czytniki.empty() && (odczyt->reader & 0xFF) == 0)
            continue;
        if (std::find(czytniki.begin(), czytniki.end(), odczyt->reader) == czytniki.end())
            czytniki.push_back(odczyt->reader);
    }
    return czytniki;
}

bool ZapiszPlikFormatu(const std::string& sciezka, const QString& maska, platform::FileError* blad)
{
    const std::string tresc = platform::utf8ToCp1250(maska.toStdString()) + "\r\n";
    // Held while its content is replaced whole, so nobody reads half a mask.
    platform::File plik = platform::File::open(sciezka, platform::Access::Write,
                                               platform::Share::None,
                                               platform::Disposition::OpenAlways, blad);
    if (!plik.isOpen())
        return false;
    // The rewrite goes by path while plik stays open. The handle is then released whether or not
    // the rewrite succeeded.
    const bool zapisany = platform::rewriteFile(sciezka, tresc, blad, platform::Leftovers::Any);
    plik.close();
    return zapisany;
}

std::optional<QString> CzytajPlikFormatu(const std::string& sciezka, platform::FileError* blad)
{
    platform::File plik = platform::File::open(sciezka, platform::Access::Read,
                                               platform::Share::Read,
                                               platform::Disposition::OpenExisting, blad);
    if (!plik.isOpen())
        return std::nullopt;
    std::string tresc;
    if (!plik.readAll(tresc)) {
        // A failed read with no recorded error still reports Io, so a caller never sees None
        // alongside a nullopt.
        if (blad)
            *blad = plik.lastError() == platform::FileError::None ? platform::FileError::Io
                                                                  : plik.lastError();
        return std::nullopt;
    }
    const size_t koniec = tresc.find_first_of("\r\n");
    if (koniec != std::string::npos)
        tresc.resize(koniec);
    return QString::fromStdString(platform::cp1250ToUtf8(tresc));
}

} // namespace admin
