/*
 * Binds the shared message helpers to this program. Every call passes the global program title
 * read at that moment, and the file-error calls also pass kZablokowanyWTymMomencie. The
 * library-code wrapper turns the helper's numeric result into a bool, where non-zero means true.
 */
#include "bledy.h"

#include "globalne.h"
#include "komunikaty/komunikaty.h"

namespace duvuvedu {

bool PokazBladPliku(int16_t number, const QString& fileName, const QString& extra, bool show)
{
    return komunikaty::PokazBladPliku(g().TytulProgramu, komunikaty::kZablokowanyWTymMomencie, number, fileName,
                                      extra, show);
}

bool PokazBladBiblioteki(uint8_t code, bool show)
{
    return komunikaty::PokazBladBiblioteki(g().TytulProgramu, code, show, komunikaty::Kod13::Ogolny) != 0;
}

bool reporterBleduPliku(int number, const std::string& fileName, const std::string& extra, bool show)
{
    return komunikaty::reporterPliku(g().TytulProgramu, komunikaty::kZablokowanyWTymMomencie)(number, fileName, extra,
                                                                                              show);
}

} // namespace duvuvedu
