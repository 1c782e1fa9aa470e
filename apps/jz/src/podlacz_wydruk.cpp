/*
 * Wires the passage-list printout to the main window and the program's values. The source
 * callbacks read the window's labels and rows at print time, and the settings point at the
 * globals. The shared printout state lives as long as the window's print hook that captures it.
 */
#include "podlacz_wydruk.h"

#include "frm_root.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "jz_wydruk/drukuj_raport.h"
#include "textcode/qtext.h"
#include "wydruk/frm_wybor_drukarki.h"

#include <QLabel>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace jz {

wydruk::frmWyborDrukarki& OknoPortu()
{
    JzGlobals& g = globalne();
    // The check must come before get(), which loads the window. This way binding and applying the
    // settings happen only on the first call.
    const bool zaladowane = seams::programWindows().isLoaded<wydruk::frmWyborDrukarki>();
    wydruk::frmWyborDrukarki& okno = seams::programWindows().get<wydruk::frmWyborDrukarki>();
    if (!zaladowane) {
        okno.Powiaz({&g.NazwaPortu, &g.WyborPortu, &g.StandardOgonkow, &g.InnyPort, &g.KanalWydruku});
        okno.ZastosujUstawienia();
    }
    return okno;
}

void PodlaczWydruk(frmRoot& okno)
{
    JzGlobals& g = globalne();
    auto d = std::make_shared<DrukowanieRaportu>();
    ZrodloRaportu& z = d->zrodlo;
    z.cboDrukarka = okno.cboDrukarka;
    z.lblRaport = [&okno] { return okno.lblRaport->text(); };
    z.lblOkres = [&okno] { return okno.lblOkres->text(); };
    z.wierszy = [&okno] { return okno.lstRaport->topLevelItemCount(); };
    // A cell as the list helpers read it: without its outer spaces, empty past the rows.
    z.CzytajZListy = [&okno](int kolumna, int wiersz) {
        const QTreeWidgetItem* item = wiersz >= 1 ? okno.lstRaport->topLevelItem(wiersz - 1) : nullptr;
        return item ? textcode::trimSpaces(item->text(std::max(kolumna - 1, 0))) : QString();
    };
    d->ustawienia = {&g.KanalWydruku, &g.NazwaPortu, &g.StandardOgonkow,
                     &g.SciezkaDanych, &g.CzcionkaDrukarki, g.TytulProgramu};
    d->oknoPortu = []() -> wydruk::frmWyborDrukarki& { return OknoPortu(); };
    d->raportBledu = g.reporterBledu();
    // Loading the port window here binds it with the values already in place, so this call must
    // follow the JZ.INI read.
    OknoPortu();
    okno.drukujRaport = [d] { d->DrukujRaport(); };
}

} // namespace jz
