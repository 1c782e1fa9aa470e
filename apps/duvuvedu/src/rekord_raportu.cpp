/*
 * Decodes the report engine's fixed-size records into 32-bit fields, and maps layout element codes
 * to those fields and to edit markers.
 */
#include "rekord_raportu.h"

#include "globalne.h"
#include "platform/file.h"
#include "platform/le.h"

namespace duvuvedu {

RekordRaportu dekodujRekord(const char* bytes)
{
    RekordRaportu r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = platform::getI32(bytes + 4 * i);
    return r;
}

bool czytajRekord(platform::File& f, RekordRaportu& out)
{
    char buf[kRekordRaportu];
    if (!f.readExact(buf, sizeof buf))
        return false;
    out = dekodujRekord(buf);
    return true;
}

// Codes 1–21 map to fields 3–23 and codes 23–26 to fields 24–27; code 22 and any other give -1.
int poleElementu(uint8_t code)
{
    if (code >= 1 && code <= 21)
        return code + 2;
    if (code >= 23 && code <= 26)
        return code + 1;
    return -1;
}

// A set low byte gives the added marker, higher bits the removed marker, and both together the
// third marker.
QString ZnakEdycji(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    const bool dodane = (v & 0xFFu) != 0;
    const bool usuniete = (v & ~0xFFu) != 0;
    const auto& znaki = g().ZnakiEdycji;
    if (dodane && usuniete)
        return znaki[2];
    if (dodane)
        return znaki[0];
    if (usuniete)
        return znaki[1];
    return QString();
}

} // namespace duvuvedu
