#pragma once
// The service libraries of the build's program folder, bound as the
// programs bind them.
#include "libbind/libbind.h"

#include <cstdlib>
#include <string>

namespace przebieg_test {

inline void zwiazBiblioteki()
{
    const char* bin = std::getenv("ZELVARO_BIN_DIR");
    libbind::setDirectory(bin && *bin ? bin : PRZEBIEG_BIN_DIR);
}

inline int32_t minuta(int rok, int miesiac, int dzien, int godzina = 0, int min = 0)
{
    zwiazBiblioteki();
    return libbind::velbase().ZGRB_DateToLong(rok, static_cast<uint8_t>(miesiac), static_cast<uint8_t>(dzien),
                                              static_cast<uint8_t>(godzina), static_cast<uint8_t>(min));
}

} // namespace przebieg_test
