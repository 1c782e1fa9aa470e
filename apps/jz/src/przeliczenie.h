#pragma once
// The passage list's run without windows: the period and the masks, the
// period's events exported into an exchange file in TEMP and read back into
// the program's event table, and what becomes of the exchange file. The
// rows are the window's; it hands in its progress window.
#include "eksport_zdarzen/eksport_zdarzen.h"
#include "frm_eksportuj/postep.h"
#include "platform/progress.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace jz {

struct JzGlobals;

// The masks of the ticked numbers of the employee and reader lists; nothing
// ticked (or no number in range) means every card, or every reader with the
// events added by hand. Reader 0 is always asked for: the library applies
// the user's deletions only then, and with a reader ticked its records are
// dropped while the file is read.
eksport_zdarzen::Maski MaskiWyboru(const std::vector<int>& karty, const std::vector<int>& czytniki);

// The service library as the run reaches it: through the binder unless a
// test stands in.
class OtoczenieRaportu {
public:
    virtual ~OtoczenieRaportu() = default;
    // Makes the data directory current: 0 or the system's error number.
    virtual int32_t ustawKatalog(const std::string& katalog);
    // The library's export of the live events into `plik`, driving `pasek`;
    // its result code.
    virtual uint8_t eksportuj(const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                              const uint8_t* czytniki, VelProgress* pasek);
};

struct ZadanieRaportu {
    QDate od, do_;                 // the first and the last day
    eksport_zdarzen::Maski maski;  // see MaskiWyboru
    std::string katalogTemp;       // the program's TEMP folder
};

struct WynikRaportu {
    bool niepoprawnyOkres = false;  // the first day after the last: nothing exported
    eksport_zdarzen::WynikEtapu etap;
    // True when the rows can be made from the program's event table.
    bool gotowe() const { return !niepoprawnyOkres && etap.wynik == eksport_zdarzen::Wynik::Gotowe; }
};

// The run up to the rows, its progress in `postep`: the period texts, the
// masks and the event table of `g` set, the exchange file deleted once its
// records were read (and when the data directory cannot be reached), left
// otherwise.
WynikRaportu PrzygotujRaport(JzGlobals& g, const ZadanieRaportu& zadanie, frm_eksportuj::Postep& postep,
                             OtoczenieRaportu& o);

// The run's message under the program's title; none for a finished or
// cancelled run (nor for the library's code 63).
void PokazKomunikatRaportu(const JzGlobals& g, const WynikRaportu& w, QWidget* rodzic = nullptr);

} // namespace jz
