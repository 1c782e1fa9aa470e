#pragma once
// The steps every printout run takes on the text channels: where the save
// dialog opens, opening the port or the report file with the file-error box
// on failure, and closing the channel.
#include "files/files.h"
#include "seams/drukowanie.h"
#include "wydruk/kanal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace wydruk {

// The folder the save dialog opens in: RAPORTY.TXT under the data root when
// that folder exists, else the data root itself.
QString KatalogRaportow(const QString& sciezkaDanych);
// The save dialog of a report file: that folder, the report filters and the
// proposed name.
seams::ZapisPliku ZapisRaportu(const QString& sciezkaDanych, const QString& nazwa = "Raport.txt");

// The extra text of a port's file error.
QString TekstBleduPortu(const QString& nazwaPortu);

// Opens the port and sends the printer set-up codes. On failure the
// file-error box with no file name and "Błąd zapisu do urządzenia :" and the
// port name; null then.
std::unique_ptr<Ujscie> OtworzPortWydruku(const QString& nazwaPortu, const files::ReporterBledu& raport);
// Opens the report file. On failure the file-error box with the file name;
// null then.
std::unique_ptr<Ujscie> OtworzPlikWydruku(const QString& plik, TrybPliku tryb,
                                          const files::ReporterBledu& raport);
// Closes the channel (when open). A failed write or close shows the
// file-error box as the open would have; false then.
bool ZamknijKanal(std::unique_ptr<Ujscie>& ujscie, bool port, const QString& nazwa,
                  const files::ReporterBledu& raport);

class frmWyborDrukarki;
class DrukarzTekstowy;

// A text channel of a printout that asks every time: for the port, the port
// window (printing goes on only when it answers the port) and the port named
// then, opened with its set-up codes; for the file, the save dialog and the
// chosen file replaced.
struct KanalTekstowy {
    std::unique_ptr<Ujscie> ujscie;  // null: cancelled, or the open failed (its box shown)
    QString nazwa;                   // the port's or the file's
    bool port = false;
};
KanalTekstowy OtworzKanalTekstowy(uint8_t kanal, const std::function<frmWyborDrukarki&()>& oknoPortu,
                                  const std::function<QString()>& nazwaPortu, const seams::ZapisPliku& zapis,
                                  const files::ReporterBledu& raport);
// Runs `tresc` on a text printer over the open channel (`tabela` the letter
// table of the port; 0 in a file), then closes the channel as ZamknijKanal.
void DrukujNaKanale(KanalTekstowy& kanal, uint8_t tabela, const std::function<void(DrukarzTekstowy&)>& tresc,
                    const files::ReporterBledu& raport);

} // namespace wydruk
