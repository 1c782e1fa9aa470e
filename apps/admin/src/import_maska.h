#pragma once
// Import masks: the text whose characters stand column for column under the
// columns of a foreign event line and name the event field each column
// belongs to, its check, the mask file (*.if), and the cutting of lines into
// readout lines. Lines are code page 1250 bytes, so mask columns match bytes.
#include "platform/file.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace admin {

// The mask the import window starts with: reader in columns 1-3, day 5-6,
// month 8-9, year 10-13, hour 14-15, minute 16-17, card 18-20, type 21-23.
inline const QString kMaskaPoczatkowa = QStringLiteral("CCC DD MMRRRRggmmKKKOOO");

// The data part of a readout line: reader, day, month, year, hour, minute,
// card and event type.
inline constexpr int kDlugoscLiniiOdczytu = 21;

// What the mask check says: whether the mask is refused and, when it is,
// the one message and whether it is a critical box (an invalid character)
// or an information box (too many letters of one kind).
struct OcenaMaski {
    bool odrzucona = false;
    QString komunikat;
    bool krytyczny = false;
};
OcenaMaski OcenMaske(const QString& maska);

// The check every import makes first: shows the message of a refused mask
// (title: the program title). True when the mask is accepted.
bool Sprawdz_format(const QString& maska);

// Cuts one line by the mask: the line's byte under each mask letter is
// appended to that letter's field, left to right; columns past the shorter
// of the two are not looked at; a blank in the mask skips the column. The
// fields, each padded with zeros in front to its width (Dopisz_zera), make
// the converted line. A field longer than its width is left as it is.
std::string KonwertujLinie(std::string_view linia, const QString& maska);

// Each field padded with "0" in front to its width; longer ones unchanged.
void Dopisz_zera(std::string (&pola)[8]);

// True when a converted line is at most 21 characters, all digits.
bool Sprawdz_znaki(std::string_view linia);

// The lines of a file's bytes, line ends (CR LF or LF) removed, nothing
// trimmed; an empty line at the very end is not a line.
std::vector<std::string> PodzielNaLinie(std::string_view bajty);

// How many converted lines the conversion into the event store will skip
// because their date and time are no moment it can store. A line that does
// not read as a readout line at all is not counted: the conversion refuses
// the whole file for it.
size_t LiczbaPominietychLinii(const std::vector<std::string>& wynik);

// The readers the converted lines name, in the order they first appear, as
// the conversion sees them: lines before the first one with a reader
// (reader 000) name none. More than one means the conversion would refuse
// the whole file.
std::vector<uint32_t> CzytnikiLinii(const std::vector<std::string>& wynik);

// The mask file: line 1 the mask as the field holds it (1250 bytes), CR LF,
// nothing else. The file is created or replaced whole. False on a file error
// (*blad says which).
bool ZapiszPlikFormatu(const std::string& sciezka, const QString& maska,
                       platform::FileError* blad = nullptr);
// Line 1 of a mask file, blanks included (a file without any line gives the
// empty mask); std::nullopt on a file error.
std::optional<QString> CzytajPlikFormatu(const std::string& sciezka,
                                         platform::FileError* blad = nullptr);

} // namespace admin
