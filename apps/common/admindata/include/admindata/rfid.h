#pragma once
// The RFID number file DANE/GRP/RFID.DAT: 42-byte records, no header, each
// an int16 card number and five IEEE doubles holding the five bytes of the
// card's RFID number. In the list an RFID number reads ddd.ddd.ddd.ddd.ddd.
#include "admindata/kontekst.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

namespace admindata {

inline constexpr size_t kRozmiarRekorduRFID = 42;

// One row of the RFID list: card ("Nr.krt."), RFID text ("Nr.RFID"), the
// holder's first name and surname. A record whose card is not 1..999 or one
// of whose parts is not a whole number 0..255 shows "???" in that column,
// keeps its 42 bytes in `surowy` and is written back exactly so.
struct WierszRFID {
    QString karta;
    QString rfid;
    QString imie;
    QString nazwisko;
    QByteArray surowy;  // empty for a record that converted
};

// The list view lstRFID as these routines use it; rows count from 1.
class ListaRFID {
public:
    virtual ~ListaRFID() = default;
    virtual void ustawSortowanie(bool wlaczone) = 0;
    virtual void wyczysc() = 0;
    virtual void dodaj(const WierszRFID& wiersz) = 0;  // as the last row
    virtual int32_t liczbaWierszy() = 0;
    virtual WierszRFID wiersz(int32_t row) = 0;
};

enum class WynikRFID {
    Wczytano,   // the file was read into the list
    BrakPliku,  // no file: no assignments, the list untouched
    Blad,       // no folder, the file busy or unreadable: the list untouched
};

// Fills the list from the file, one row per whole record in file order;
// a trailing part under 42 bytes is dropped.
WynikRFID WczytajRFID(const Kontekst& k, ListaRFID& lista);

// Writes the file anew from the list, the last row first; a row whose RFID
// text does not convert is asked about (Yes: try again, No: leave it out).
// An empty list deletes the file. The new content replaces the old file
// whole; on any failure the old file stays. A list whose loading failed is
// never written (`wczytanie`). True when the file was written or deleted.
bool ZapiszRFID(const Kontekst& k, ListaRFID& lista, WynikRFID wczytanie);

// The five groups at positions 1-3, 5-7, 9-11, 13-15, 17-19 of the text
// without its outer spaces, each a decimal number 0..255 (spaces around the
// digits allowed). The separators are not examined. A failed group leaves
// its byte as it was; false when any failed.
bool KonwertujRFID(const QString& text, std::array<uint8_t, 5>& bytes);

// One record's bytes.
std::string rekordRFID(int16_t karta, const std::array<uint8_t, 5>& bytes);

} // namespace admindata
