/*
 * Helpers shared by the employee and group windows: building the number, surname and first-name
 * fields, checking card numbers, finding free numbers from a list's first column, naming and
 * writing employee files, deleting a file while holding it, and turning reader results into
 * messages. Number checks run NiepoprawnyNumer, then sprawdzNumer, then bladNumeruKarty for the
 * message text. File writes hold the target open without sharing for the whole rewrite.
 */
#include "pracownicy_wspolne.h"

#include "bledy.h"
#include "frm_pracownicy.h"
#include "globalne.h"
#include "lista.h"
#include "admindata/personel.h"
#include "files/files.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "textcode/textcode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace admin {

PolaPracownika utworzPolaPracownika(QWidget* rodzic)
{
    auto pole = [rodzic](const char* nazwa, int dlugosc) {
        auto* e = new QLineEdit(rodzic);
        e->setObjectName(nazwa);
        e->setMaxLength(dlugosc);
        return e;
    };
    return {pole("txtNumer", 3), pole("txtNazwisko", 32), pole("txtImię", 16)};
}

void ulozPolaPracownika(QGridLayout* siatka, int wiersz, const PolaPracownika& pola)
{
    QWidget* rodzic = siatka->parentWidget();
    siatka->addWidget(new QLabel("Numer", rodzic), wiersz, 0);
    siatka->addWidget(pola.numer, wiersz, 1);
    siatka->addWidget(new QLabel("Nazwisko", rodzic), wiersz + 1, 0);
    siatka->addWidget(pola.nazwisko, wiersz + 1, 1);
    siatka->addWidget(new QLabel("Imię", rodzic), wiersz + 2, 0);
    siatka->addWidget(pola.imie, wiersz + 2, 1);
}

bool enterWPolachPracownika(QObject* watched, const PolaPracownika& pola, QWidget* ok)
{
    // Enter moves from the number to the surname, then the first name, then the OK button. Any
    // other widget returns false, so the caller handles the key as usual.
    if (watched == pola.numer)
        pola.nazwisko->setFocus();
    else if (watched == pola.nazwisko)
        pola.imie->setFocus();
    else if (watched == pola.imie)
        ok->setFocus();
    else
        return false;
    return true;
}

std::string katalogPracownikow() { return globalne().kontekstDanych().wDanych("PERSONEL"); }

bool NiepoprawnyNumer(const QString& tekst)
{
    // Any non-digit left after trimming makes the text invalid. An empty or all-blank text is not
    // invalid here; sprawdzNumer reports it as empty instead.
    for (QChar c : tekst.trimmed())
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    return false;
}

BladNumeru sprawdzNumer(const QString& tekst, int16_t& numer)
{
    // numer is 0 after every error. For example, 12 gives 12; 0042 has four digits and is refused
    // even though it means 42; 000 reads as 0 and is refused; blanks alone give Pusty.
    numer = 0;
    if (NiepoprawnyNumer(tekst))
        return BladNumeru::Niepoprawny;
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return BladNumeru::Pusty;
    // At most three digits fit the field; anything longer is out of range.
    const int n = t.size() > 3 ? 1000 : t.toInt();
    if (n < 1 || n > 999)
        return BladNumeru::Niepoprawny;
    numer = static_cast<int16_t>(n);
    return BladNumeru::Brak;
}

QString bladNumeruKarty(const QString& tekst, int16_t& numer)
{
    switch (sprawdzNumer(tekst, numer)) {
    case BladNumeru::Niepoprawny:
        return QStringLiteral("Nieprawidłowy wpis w polu kart. Karta może posiadać numer z zakresu 1 do 999.");
    case BladNumeru::Pusty:
        return QStringLiteral("Nie wprowadzono numeru karty dla pracownika.");
    case BladNumeru::Brak:
        break;
    }
    return {};
}

std::array<bool, 1000> numeryZListy(uint8_t selector)
{
    std::array<bool, 1000> zajete{};
    // The employee window's list is not loaded for the group window's repairs.
    if (selector == 1 && !oknoPracownikowZaladowane())
        return zajete;
    if (QTreeWidget* l = lista(selector))
        for (int r = 0; r < l->topLevelItemCount(); ++r) {
            // A cell that is not a number reads as 0 and marks nothing. Only 1 to 999 are marked,
            // so index 0 stays false.
            const int n = l->topLevelItem(r)->text(0).trimmed().toInt();
            if (n >= 1 && n <= 999)
                zajete[static_cast<size_t>(n)] = true;
        }
    return zajete;
}

int16_t NajblizszyWolnyNumer(const std::array<bool, 1000>& zajete, int16_t numer)
{
    // The number itself is never checked. For example, with 5, 6 and 7 taken and numer 6, the
    // upward search finds 8 and the downward search finds 4; both are 2 away, and ties go up, so
    // the result is 8.
    int up = -1;
    for (int n = numer + 1; n <= 999; ++n)
        if (n >= 1 && !zajete[static_cast<size_t>(n)]) {
            up = n;
            break;
        }
    int down = -1;
    for (int n = std::min<int>(numer - 1, 999); n >= 1; --n)
        if (!zajete[static_cast<size_t>(n)]) {
            down = n;
            break;
        }
    if (up < 0 && down < 0)
        return -1;
    if (up < 0)
        return static_cast<int16_t>(down);
    if (down < 0)
        return static_cast<int16_t>(up);
    return static_cast<int16_t>(up - numer <= numer - down ? up : down);
}

// True means the number is taken on the employee list. A number out of range returns false before
// the array is indexed.
bool SprawdzKarte(int16_t numer) { return numer >= 1 && numer <= 999 && numeryZListy(1)[numer]; }

bool Rozszerzenie(int16_t numer)
{
    return !admindata::PlikiPracownikow(katalogPracownikow(), "*." + textcode::NumerTrzycyfrowy(numer)).empty();
}

int32_t TimeToLong()
{
    const platform::LocalDateTime t = platform::localNow();
    return libbind::velbase().ZGRB_DateToLong(t.year, static_cast<uint8_t>(t.month),
                                              static_cast<uint8_t>(t.day), static_cast<uint8_t>(t.hour),
                                              static_cast<uint8_t>(t.minute));
}

QString nazwaPlikuPracownika(const QString& nazwisko, int16_t numer)
{
    // Takes at most the first eight surname characters, turns them into a file-name stem through
    // code page 1250, adds the number as the extension, and makes it all upper case.
    const std::string stem = admindata::NazwaPlikuZTekstu(admindata::do1250(nazwisko.left(8)));
    return (admindata::z1250(stem) + "." + QString::fromStdString(textcode::NumerTrzycyfrowy(numer)))
        .toUpper();
}

int zapiszCalyPlikPracownika(const QString& nazwa, const admindata::EmployeeFile& plik)
{
    const std::string bytes = admindata::zapiszPlikPracownika(plik);
    // A new name reuses the spelling of an existing file that differs only
    // in letter case, so such a file is replaced rather than doubled.
    const std::string path =
        platform::resolvePath(platform::joinPath(katalogPracownikow(), nazwa.toStdString()));
    struct stat st{};
    // Whether the file exists decides between OpenExisting and CreateNew. A file created by
    // someone else in between therefore fails the open instead of being overwritten.
    const bool istnieje = ::stat(path.c_str(), &st) == 0;
    platform::FileError e = platform::FileError::None;
    platform::File held = platform::File::open(
        path, platform::Access::Write, platform::Share::None,
        istnieje ? platform::Disposition::OpenExisting : platform::Disposition::CreateNew, &e);
    if (!held.isOpen())
        return files::numerBleduPliku(e == platform::FileError::None ? platform::FileError::Io : e);
    // Every writer of an employee file holds it so: no other save of it is
    // under way, and whatever temporary of it lies there is a leftover.
    if (!platform::rewriteFile(path, bytes, &e, platform::Leftovers::Any)) {
        // Only a file this call created is removed after a failed rewrite, so no new empty file
        // stays behind. An existing file is left as the rewrite left it.
        if (!istnieje)
            ::unlink(path.c_str());
        return files::numerBleduPliku(e == platform::FileError::None ? platform::FileError::Io : e);
    }
    return 0;
}

int usunPlikPodBlokada(const std::string& katalog, const std::string& nazwa)
{
    const std::string path = platform::entryPath(platform::resolvePath(katalog), nazwa);
    // When no usable path is found, 52 is returned without opening anything.
    if (path.empty())
        return 52;
    platform::FileError e = platform::FileError::None;
    // The unshared open fails while anyone else holds the file, and the deletion happens while
    // this handle is still held.
    platform::File held =
        platform::File::open(path, platform::Access::Read, platform::Share::None,
                             platform::Disposition::OpenExisting, &e);
    if (!held.isOpen())
        return files::numerBleduPliku(e == platform::FileError::None ? platform::FileError::Io : e);
    if (::unlink(path.c_str()) != 0)
        return files::numerBleduPliku(errno, path);
    return 0;
}

QString tekstBleduCzytnika(uint8_t wynik, uint8_t czytnik)
{
    if (wynik == 0)
        return {};
    const QString t = PokazBladKomunikacjiCzytnika(wynik, czytnik);
    // 0 means no error and gives an empty text. A result that the reader messages do not know
    // falls back to its number.
    return t.isEmpty() ? QStringLiteral("Błąd numer ") + QString::number(wynik) : t;
}

} // namespace admin
