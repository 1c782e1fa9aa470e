#pragma once
// A plan file of the format up to 1.04, built by hand for the readers' and
// the window's tests.
#include <platform/le.h>

#include <array>
#include <cstdint>
#include <string>

namespace grafikon_test {

inline void patchI32(std::string& b, size_t at, int32_t v)
{
    std::string le;
    platform::putI32(le, v);
    b.replace(at, 4, le);
}

// A plan file of the format up to 1.04, built by hand: the 54-byte header,
// the per-day bytes, a day table and one entry per day.
struct StaryPlan {
    uint8_t flagi = 1;
    int32_t pierwszy = 0;
    int32_t ostatni = 0;
    int32_t normCorrection = 0;
    std::array<std::array<int16_t, 4>, 5> wiersze{};
    std::string dni;  // per-day bytes
    int32_t dniTabeli = -1;  // days of the day table; the header range when -1

    std::string bajty() const
    {
        using platform::putI16;
        using platform::putI32;
        std::string b;
        for (int32_t v : {0, 12, 0, 0, normCorrection})
            putI32(b, v);
        putI32(b, 50 + static_cast<int32_t>(dni.size()));
        for (const auto& w : wiersze)
            for (int16_t v : w)
                putI16(b, v);
        b += '\0';
        b += static_cast<char>(flagi);
        putI32(b, pierwszy);
        putI32(b, ostatni);
        b += dni;
        const int32_t n = dniTabeli >= 0 ? dniTabeli : ostatni - pierwszy + 1;
        putI32(b, 8 + 4 * n);
        putI32(b, pierwszy * 1440);
        for (int32_t d = 0; d < n; ++d)
            putI32(b, (pierwszy + d) * 1440);
        putI32(b, (pierwszy + n - 1) * 1440);
        std::string e = b;
        patchI32(e, 0, static_cast<int32_t>(b.size()));
        for (int32_t d = 0; d < n; ++d)
            platform::putU32(e, static_cast<uint32_t>((pierwszy + d) * 1440) | 2u << 26 | 1u << 29);
        return e;
    }
};

} // namespace grafikon_test
