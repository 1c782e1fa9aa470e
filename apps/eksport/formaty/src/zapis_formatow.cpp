/*
 * Saves the format table to its file and checks the syntax of a format definition, turning each
 * outcome into the matching message box. ZapiszFormaty hands the table to the window-free writer,
 * passing a callback that pumps events while a locked file is retried. SprawdzFormat converts the
 * UTF-8 text to code page 1250 before the check.
 */
#include "formaty/zapis_formatow.h"

#include "files/files.h"
#include "komunikaty/komunikaty.h"
#include "platform/cp1250.h"
#include "przebieg/plik_formatow.h"
#include "przebieg/przebieg.h"
#include "seams/seams_core.h"

namespace formaty {

bool ZapiszFormaty(const Formaty& f, bool pokaz)
{
    // A table that came from a failed load is never written, so the file keeps its old bytes while
    // the change stays in memory.
    if (f.bladWczytania) {
        seams::messageBox("Błąd otwarcia pliku formatów.\rPoczekaj chwilę i uruchom program ponownie.",
                          seams::Buttons::Ok, seams::Icon::Critical, f.tytul);
        return false;
    }
    const auto w = przebieg::zapiszPlikFormatow(f.sciezka, *f.tabela, [] { seams::pump(); });
    switch (w.wynik) {
    // Usunieto means no live record was left and the file is gone, which also counts as a
    // successful save.
    case przebieg::ZapisFormatow::Zapisano:
    case przebieg::ZapisFormatow::Usunieto:
        return true;
    case przebieg::ZapisFormatow::Zablokowany:
        seams::messageBox("Dane eksporu są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.",
                          seams::Buttons::Ok, seams::Icon::Critical, f.tytul);
        return false;
    case przebieg::ZapisFormatow::BladPliku:
        komunikaty::PokazBladPliku(f.tytul, komunikaty::kZablokowany,
                                   static_cast<int16_t>(files::numerBleduPliku(w.blad)),
                                   QString::fromStdString(f.sciezka), QString(), pokaz);
        return false;
    }
    return false;
}

bool SprawdzFormat(const QString& definicja, bool komunikat, const QString& tytul)
{
    const przebieg::BladFormatu b = przebieg::sprawdzFormat(platform::utf8ToCp1250(definicja.toStdString()));
    if (b != przebieg::BladFormatu::Brak && komunikat)
        seams::messageBox(QString::fromUtf8(przebieg::tekstBleduFormatu(b)), seams::Buttons::Ok,
                          seams::Icon::Information, tytul);
    return b == przebieg::BladFormatu::Brak;
}

} // namespace formaty
