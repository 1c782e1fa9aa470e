#pragma once
// The administrator program's readers and rewriter of the employee files:
// the loader of the employee list (and of the group window's list), the card
// table of the access-rights grid, one card's names, and the rewrite of an
// employee's group.
#include "admindata/kontekst.h"
#include "admindata/plik_pracownika.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace admindata {

// List selectors the loader writes: 1 the employee window's list, 4 the
// damaged-files list, 6 the group window's employee list.
inline constexpr uint8_t kListaPracownikow = 1;
inline constexpr uint8_t kListaUszkodzonych = 4;
inline constexpr uint8_t kListaGrupy = 6;

// The windows' lists as the loader sees them (the program's list helpers).
// Rows and columns count from 1; texts arrive trimmed.
class ListyPracownikow {
public:
    virtual ~ListyPracownikow() = default;
    virtual void wyczysc(uint8_t selector) = 0;
    // Column 1 inserts a row at `row` (later rows move down) with the text;
    // a column from 2 on sets that column of the existing row `row`.
    virtual void wpisz(int16_t column, int16_t row, const QString& text, uint8_t selector) = 0;
    // The row's own tag, and the tag of its first sub-item.
    virtual void ustawZnacznik(int16_t row, const QString& tag, uint8_t selector) = 0;
    virtual void ustawZnacznikPodpozycji(int16_t row, const QString& tag, uint8_t selector) = 0;
    // The name on disk of the file of the row `row` of the employee list or
    // the damaged-files list, byte for byte (the damaged-files list's column
    // 1 shows it): a text cannot hold every name a folder does, and the
    // row's file is read, deleted or replaced by this name alone.
    virtual void ustawNazwePliku(int16_t row, const std::string& name, uint8_t selector) = 0;
    virtual int32_t liczbaWierszy(uint8_t selector) = 0;
    // Shows the damaged-files window modally over the filled list; returns
    // when it is closed.
    virtual void pokazUszkodzone() = 0;
};

// The progress window frmProgress and its stop request PrzerwanieWczytywania.
class PostepWczytywania {
public:
    virtual ~PostepWczytywania() = default;
    // Shown without waiting: reader labels hidden, the description bold, bar 0.
    virtual void pokaz(const QString& opis) = 0;
    virtual void ustaw(int pozycja) = 0;  // 0..100
    virtual void ukryj() = 0;
    virtual void wyczyscPrzerwanie() = 0;
    virtual bool przerwano() const = 0;
};

// The program-wide values the loader fills.
struct TabelePracownikow {
    std::array<bool, 999>& RepeatedCardTable;
    std::array<QString, 999>& TabelaGrup;  // group of card c at c - 1 (selector 6)
    std::vector<bool>& WybraniPracownicy;  // 0..rows of the target list (other selectors)
    uint8_t& ListaNaprawionych;            // the selector of the last load with damaged files
};

// Loads every employee file of DANE/PERSONEL into the list of `selector` (1
// or 6) and every damaged file into the damaged-files list, then shows that
// list when it holds any. True when the folder was read to its end or the
// user stopped the load; false after a file error (the lists keep what was
// loaded). A missing folder: the message, `zwolnijBlokadeStartowa`, and the
// program ends. The current folder is left as it was.
bool WczytajPracownikow(const Kontekst& k, uint8_t selector, ListyPracownikow& listy,
                        PostepWczytywania& postep, TabelePracownikow& tabele,
                        const std::function<void()>& zwolnijBlokadeStartowa);

// One entry of the access-rights grid's card table, fixed widths.
struct PozycjaTabeliKart {
    QString karta;     // 4: the current card, digits padded with spaces
    QString imie;      // 20: first name, padded or cut
    QString nazwisko;  // 30: surname, padded or cut
};

enum class UszkodzonePliki {
    Zatrzymaj,  // the first damaged file stops the table with a warning (result -1)
    Pomin,      // damaged and unreadable files are left out silently; the table is partial
};

// Fills `tabela` (element 0 empty, entries 1..n in directory order) and
// returns 0 (no folder, no files, a file error), -1 (stopped at a damaged
// file) or n + 1. A card that several files claim is taken from the first
// of them, with one warning. With UszkodzonePliki::Pomin no file stops the
// table; `czesciowa` then tells whether any was left out.
int16_t ZbudujListeKart(const Kontekst& k, std::vector<PozycjaTabeliKart>& tabela,
                        std::array<bool, 999>& RepeatedCardTable,
                        UszkodzonePliki tryb = UszkodzonePliki::Zatrzymaj, bool* czesciowa = nullptr);

// The surname and first name of the first file whose extension is the card
// as three digits. False when there is none or it cannot be read.
bool CzytajNazwiskoKarty(const Kontekst& k, int16_t karta, QString& imie, QString& nazwisko);

// Rewrites the group field of DANE/PERSONEL/<stem>.<extension> (".*": the
// first file of the stem): the header value, the names, the plan name and
// the card history stay as read, the group becomes `grupa` trimmed. The file
// is held exclusively (six attempts a second apart) and is either replaced
// whole or left untouched. False when it is missing, stays busy, fails the
// identity check (the surname's stem against the file name), is damaged, or
// the new content could not be committed.
bool ZapiszGrupePracownika(const Kontekst& k, const QString& stem, const QString& rozszerzenie,
                           const QString& grupa);

// Rewrites the plan field of DANE/PERSONEL/<stem>.<numer> the same way:
// the names, the reserved value, a non-empty group and the card history
// stay as read, an empty group field is dropped, the plan becomes `plan`
// trimmed ("****" for none). False when the file is missing, stays busy,
// fails the identity check, is damaged or holds no whole history record, or
// the new content could not be committed; the file is then untouched.
bool ZapiszPlanPracownika(const Kontekst& k, const QString& stem, const QString& numer, const QString& plan);

} // namespace admindata
