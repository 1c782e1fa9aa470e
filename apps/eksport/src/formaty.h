#pragma once
// The read side of FORMAT.DAT: the format table in memory and its look-up.
#include <QString>
#include <cstdint>

namespace eksport {

// Fills the format table from DANE/EKSPORTY/FORMAT.DAT: the placeholder
// alone when the file is missing or under 230 bytes (no message), or when it
// stays held by another program (six tries, then the lock message) or cannot
// be opened ("Błąd otwarcia pliku formatów." / "Poczekaj chwilę i uruchom
// program ponownie."); otherwise every whole record. The outcome is kept in
// globalne().wczytanieFormatow.
void WczytajFormaty();

// Index of the first record, live or deleted, whose name equals `nazwa`
// without outer spaces and letter case aside; -1 when none.
int16_t ZnajdzFormat(const QString& nazwa);

// Index of the first live record of that name; -1 when none.
int16_t ZnajdzZywyFormat(const QString& nazwa);

} // namespace eksport
