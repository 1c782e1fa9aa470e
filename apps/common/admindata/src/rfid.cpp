/*
 * Loads and saves the RFID assignment file RFID.DAT in the GRP directory. Each record is a 16-bit
 * card number followed by five doubles, each holding one byte of the RFID number. WczytajRFID
 * turns the records into list rows, with names looked up by card. ZapiszRFID writes the list back
 * in reverse row order, copying the raw bytes of rows that carry them. KonwertujRFID and
 * rekordRFID provide the text-to-record direction used when saving.
 */
#include "admindata/rfid.h"

#include "admindata/pracownicy.h"
#include "files/files.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <bit>
#include <cmath>
#include <optional>
#include <unistd.h>

namespace admindata {
namespace {

// Shown in place of both names when the card is invalid or its employee file cannot be read.
const QString kNieznany = QStringLiteral("??????????????");
// Shown for a card or RFID text that could not be interpreted.
const QString kNieprzeliczony = QStringLiteral("???");

std::optional<std::string> znajdzPlik(const std::string& dir) { return detail::pierwszyPlik(dir, "RFID.DAT"); }

void zablokowany(const Kontekst& k)
{
    seams::messageBox(QStringLiteral("Dane RFID są zablokowane przez inny program.") + "\r" +
                          QStringLiteral("Poczekaj chwilę i powtórz operację."),
                      seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
}

// Takes eight bytes, lowest first, and reinterprets them as a double; offset + 8 must not exceed
// the record size.
double doubleAt(std::string_view record, size_t offset)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(static_cast<uint8_t>(record[offset + i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

// Only finite whole values from 0 to 255 count as a byte; NaN, infinities, fractions and values
// out of range do not.
bool calyBajt(double v) { return std::isfinite(v) && v >= 0 && v <= 255 && v == std::floor(v); }

// Reads the card at offset 0 and the doubles at offsets 2, 10, 18, 26 and 34, so a record must
// hold at least 42 bytes. A record with a bad card or any bad byte keeps its raw bytes in surowy,
// so saving writes it back unchanged.
WierszRFID wierszZRekordu(const Kontekst& k, std::string_view record)
{
    WierszRFID w;
    const int16_t card = platform::getI16(record.data());
    const bool cardOk = card >= 1 && card <= 999;
    bool bytesOk = true;
    QStringList parts;
    for (int i = 0; i < 5; ++i) {
        const double v = doubleAt(record, 2 + 8 * static_cast<size_t>(i));
        bytesOk = bytesOk && calyBajt(v);
        if (calyBajt(v))
            parts << QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(v)));
    }
    w.karta = cardOk ? QString::fromStdString(textcode::NumerTrzycyfrowy(card)) : kNieprzeliczony;
    w.rfid = bytesOk ? parts.join('.') : kNieprzeliczony;
    // The name lookup is skipped for an invalid card, and a failed lookup leaves the placeholders.
    if (!cardOk || !CzytajNazwiskoKarty(k, card, w.imie, w.nazwisko)) {
        w.imie = kNieznany;
        w.nazwisko = kNieznany;
    }
    if (!cardOk || !bytesOk)
        w.surowy = QByteArray(record.data(), static_cast<qsizetype>(record.size()));
    return w;
}

// The leading digits of a text without its outer spaces, as a number.
int16_t numerKarty(const QString& text)
{
    const QString t = text.trimmed();
    int value = 0;
    for (QChar c : t) {
        if (c < '0' || c > '9')
            break;
        value = std::min(32767, value * 10 + (c.unicode() - '0'));
    }
    return static_cast<int16_t>(value);
}

} // namespace

// Inverse of the record reading: the card comes first, then each byte widened to a double and
// stored lowest byte first, 2 + 5 * 8 bytes in all.
std::string rekordRFID(int16_t karta, const std::array<uint8_t, 5>& bytes)
{
    std::string out;
    platform::putI16(out, karta);
    for (uint8_t b : bytes) {
        const auto bits = std::bit_cast<uint64_t>(static_cast<double>(b));
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    return out;
}

// Expects five groups of three characters at offsets 0, 4, 8, 12 and 16, as in
// 001.023.255.004.100; the separators are not checked. A group that is not digits or exceeds 255
// leaves its byte untouched and makes the result false, while the other groups are still
// converted.
bool KonwertujRFID(const QString& text, std::array<uint8_t, 5>& bytes)
{
    const QString s = QString::fromStdString(textcode::trimSpaces(text.toStdString()));
    bool all = true;
    for (int i = 0; i < 5; ++i) {
        const QString group = s.mid(4 * i, 3);
        const std::string digits = textcode::trimSpaces(group.toStdString());
        auto value = detail::liczbaCyfr(digits);
        if (!value || *value > 255) {
            all = false;
            continue;
        }
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(*value);
    }
    return all;
}

WynikRFID WczytajRFID(const Kontekst& k, ListaRFID& lista)
{
    lista.ustawSortowanie(false);
    // Every return goes through wynik, so sorting is switched back on whatever the outcome.
    auto wynik = [&](WynikRFID w) {
        lista.ustawSortowanie(true);
        return w;
    };
    const std::string dir = k.wDanych("GRP");
    // A missing GRP folder counts as an error here, not as an absent file.
    if (!detail::jestKatalogiem(dir))
        return wynik(WynikRFID::Blad);
    auto path = znajdzPlik(dir);
    if (!path)
        return wynik(WynikRFID::BrakPliku);
    platform::FileError e = platform::FileError::None;
    platform::File f = files::OtworzZPonowieniami(*path, platform::Access::Read, platform::Share::Read,
                                                  platform::Disposition::OpenExisting, &e, seams::pump);
    if (!f.isOpen()) {
        if (e == platform::FileError::SharingViolation) {
            zablokowany(k);
            return wynik(WynikRFID::Blad);
        }
        // Gone since the search: no assignments.
        return wynik(e == platform::FileError::NotFound ? WynikRFID::BrakPliku : WynikRFID::Blad);
    }
    std::string content;
    if (!detail::czytajCaly(f, content))
        return wynik(WynikRFID::Blad);
    f.close();

    // All rows are built before the list is cleared, and a trailing partial record is ignored.
    std::vector<WierszRFID> rows;
    for (size_t pos = 0; pos + kRozmiarRekorduRFID <= content.size(); pos += kRozmiarRekorduRFID)
        rows.push_back(wierszZRekordu(k, std::string_view(content).substr(pos, kRozmiarRekorduRFID)));
    lista.wyczysc();
    for (const WierszRFID& w : rows)
        lista.dodaj(w);
    return wynik(WynikRFID::Wczytano);
}

bool ZapiszRFID(const Kontekst& k, ListaRFID& lista, WynikRFID wczytanie)
{
    // A file that could not be loaded is never replaced by what the list
    // holds without it.
    if (wczytanie == WynikRFID::Blad)
        return false;
    const std::string dir = k.wDanych("GRP");
    if (!detail::jestKatalogiem(dir))
        return false;
    const auto existing = znajdzPlik(dir);
    // Held while the new content is prepared and put in place (or the file
    // deleted), so a reader in another program never sees half of it.
    platform::File lock;
    platform::FileError bladBlokady = platform::FileError::None;
    if (!detail::zablokujDoZamiany(existing, lock, bladBlokady)) {
        if (bladBlokady == platform::FileError::SharingViolation)
            zablokowany(k);
        return false;
    }
    const int32_t count = lista.liczbaWierszy();
    // An empty list deletes the file while it is held; success means no RFID.DAT can be found
    // afterwards.
    if (count < 1) {
        if (existing)
            ::unlink(existing->c_str());
        return !znajdzPlik(dir);
    }

    std::string content;
    // Rows are written from last to first.
    for (int32_t row = count; row >= 1; --row) {
        for (;;) {
            const WierszRFID w = lista.wiersz(row);
            if (!w.surowy.isEmpty()) {
                content.append(w.surowy.constData(), static_cast<size_t>(w.surowy.size()));
                break;
            }
            const int16_t card = numerKarty(w.karta);
            std::array<uint8_t, 5> bytes{};
            if (KonwertujRFID(w.rfid, bytes)) {
                content += rekordRFID(card, bytes);
                break;
            }
            // A row that still does not convert is retried for as long as the user answers Yes;
            // any other answer leaves the row out of the file.
            const auto answer = seams::messageBox(
                QStringLiteral("Nieudana konwersja numeru RFID dla karty: ") + QString::number(card) + "\r" +
                    QStringLiteral("Czy powtórzyć próbę konwersji?"),
                seams::Buttons::YesNo, seams::Icon::None, k.tytul);
            if (answer != seams::Answer::Yes)
                break;
        }
    }

    // A new file is created as rfid.dat; an existing file keeps its own spelling.
    const std::string target = existing ? *existing : platform::joinPath(dir, "rfid.dat");
    platform::FileError e = platform::FileError::None;
    // The leftovers mode depends on whether the old file is held, and a failure is reported with
    // its file error number.
    if (!platform::rewriteFile(target, content, &e,
                               lock.isOpen() ? platform::Leftovers::Any : platform::Leftovers::Stale)) {
        k.zglosBlad(files::numerBleduPliku(e));
        return false;
    }
    return true;
}

} // namespace admindata
