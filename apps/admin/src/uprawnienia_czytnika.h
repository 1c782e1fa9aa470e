#pragma once
// One reader's card access rights, without windows: the rights' texts, the
// plan of commands that writes the pending rights, and the saved rights file
// UPRAW.DAT (lines "ccc#rrr" ended by CR LF, one per card with a right).
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace admin {

inline constexpr uint8_t kBezZmiany = 10;  // a pending entry that changes nothing
inline constexpr uint8_t kBrak = 0;
inline constexpr uint8_t kKarta = 1;
inline constexpr uint8_t kKlawiatura = 3;

using TabelaUprawnien = std::array<uint8_t, 999>;  // card c at c - 1

// "brak" 0, "klawiatura" 3, "karta" any other value.
QString TekstUprawnienia(uint8_t prawo);

// The pending right where there is one, else the right the reader holds.
inline uint8_t EfektywneUprawnienie(const TabelaUprawnien& czytnika, const TabelaUprawnien& zmiany,
                                    int karta)
{
    const uint8_t z = zmiany[static_cast<size_t>(karta - 1)];
    return z < kBezZmiany ? z : czytnika[static_cast<size_t>(karta - 1)];
}

// The only way a right changes: a right equal to the reader's makes the card
// no longer pending.
inline void UstawUprawnienie(const TabelaUprawnien& czytnika, TabelaUprawnien& zmiany, int karta,
                             uint8_t prawo)
{
    const size_t i = static_cast<size_t>(karta - 1);
    zmiany[i] = prawo == czytnika[i] ? kBezZmiany : prawo;
}

// One command of the write: a card group (ZGRC_SetCardGroup, consecutive
// cards from karty.front()) or a select group (ZGRC_SetCardSelect).
struct PolecenieUprawnien {
    bool grupa = false;
    std::vector<int32_t> karty;
    std::vector<uint8_t> prawa;
    bool operator==(const PolecenieUprawnien&) const = default;
};

// The commands that write every pending right, in sending order: runs of 6
// to 16 consecutive pending cards as card groups (longer runs in pieces of
// 16; a run still open after card 999 is left over), then everything left,
// card by card, in select groups of up to six.
std::vector<PolecenieUprawnien> PlanZapisuUprawnien(const TabelaUprawnien& zmiany);

// The rights of UPRAW.DAT (cards without a line 0), or nothing when the file
// is invalid: a field that is not three digits, "#" and three digits, card
// 000, or a right other than 001 and 003 (the only values the program
// writes). Fields end at a comma or a line end; leading spaces and quotes
// around a field are dropped; empty fields are passed over.
std::optional<TabelaUprawnien> CzytajPlikUprawnien(std::string_view zawartosc);

// The content of UPRAW.DAT: one line per card of `karty` (in that order)
// whose right is 1 or 3.
std::string TrescPlikuUprawnien(const std::vector<int>& karty, const TabelaUprawnien& czytnika,
                                const TabelaUprawnien& zmiany);

} // namespace admin
