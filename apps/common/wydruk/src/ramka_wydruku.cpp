/*
 * Runs a printout body against the output picked in a combo box, which is either a graphical
 * printer or a text channel (port or file). NaDrukarce and NaKanale point the frame's drawer
 * pointers at the given drawer only while the body runs, then clear them, so the body must print
 * through the frame during that call. DrukujNaWybranym turns the combo position into a channel and
 * passes it to the optional setter. It then either hands the selected printer's name to
 * DrukujNaDrukarce, or opens a text channel and writes through DrukujNaKanale.
 */
#include "wydruk/ramka_wydruku.h"

#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/kanal.h"
#include "wydruk/powierzchnie.h"
#include "wydruk/sesja.h"

#include <QComboBox>

namespace wydruk {

RamkaStron NowaRamka(const QString& program)
{
    RamkaStron r;
    r.data = DataWydruku();
    r.notka = NotkaWydruku(program);
    return r;
}

bool RamkaWydruku::NaDrukarce(DrukarzDrukarki& d, const std::function<bool()>& tresc)
{
    d_ = &d;
    dp_ = &d;
    dt_ = nullptr;
    const bool ok = tresc();
    d_ = nullptr;
    dp_ = nullptr;
    return ok;
}

bool RamkaWydruku::NaKanale(DrukarzTekstowy& d, const std::function<bool()>& tresc)
{
    d_ = &d;
    dt_ = &d;
    dp_ = nullptr;
    const bool ok = tresc();
    d_ = nullptr;
    dt_ = nullptr;
    return ok;
}

void RamkaWydruku::DrukujNaWybranym(RamkaStron& ramka, const Kanaly& k, const std::function<bool()>& tresc)
{
    // Without a combo box there is no choice to read, so nothing is printed and the channel setter
    // is not called.
    if (!k.cbo)
        return;
    const int pozycja = k.cbo->currentIndex();
    const uint8_t kanal = KanalZPozycji(pozycja, k.cbo->count());
    if (k.ustawKanal)
        k.ustawKanal(kanal);
    if (kanal == KanalDrukarka) {
        DrukujNaDrukarce(k.cbo->itemText(pozycja), k.czcionka, k.tytul, ramka,
                         [&](DrukarzDrukarki& d) { return NaDrukarce(d, tresc); });
        return;
    }
    KanalTekstowy tekstowy = OtworzKanalTekstowy(kanal, k.oknoPortu, k.nazwaPortu, k.zapis, k.raport);
    DrukujNaKanale(tekstowy, k.tabela ? k.tabela() : 0, [&](DrukarzTekstowy& d) { NaKanale(d, tresc); }, k.raport);
}

} // namespace wydruk
