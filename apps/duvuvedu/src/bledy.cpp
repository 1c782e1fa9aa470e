#include "bledy.h"

#include "globalne.h"

namespace duvuvedu {

// The shared message tables take over these three once they live in
// apps/common; until then the program only tells the table's numbers apart.
bool PokazBladPliku(int16_t number, const QString&, const QString&, bool)
{
    switch (number) {
    case 52: case 53: case 55: case 57: case 61: case 68: case 70: case 71: case 75: case 76:
        return true;
    default:
        return false;
    }
}

bool PokazBladBiblioteki(uint8_t code, bool) { return code != 0; }

bool reporterBleduPliku(int number, const std::string& fileName, const std::string& extra, bool show)
{
    return PokazBladPliku(static_cast<int16_t>(number), QString::fromStdString(fileName),
                          QString::fromStdString(extra), show);
}

} // namespace duvuvedu
