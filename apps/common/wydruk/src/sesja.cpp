/*
 * Opens, writes through and closes the text outputs of a printout: a printer port, or a file
 * chosen in a save dialog. OtworzKanalTekstowy asks first, through the port window or the save
 * dialog, and returns a channel without a sink when the user backs out. DrukujNaKanale then does
 * nothing; otherwise it wraps the sink in a DrukarzTekstowy, runs the body and closes the sink.
 * Each open or close failure goes to the reporter. A port failure carries a message with the
 * trimmed port name and an empty path; a file failure carries the file's path and an empty
 * message.
 */
#include "wydruk/sesja.h"

#include "platform/paths.h"
#include "wydruk/drukarz.h"
#include "wydruk/frm_wybor_drukarki.h"

#include <filesystem>

namespace wydruk {

QString KatalogRaportow(const QString& sciezkaDanych)
{
    const std::string raporty =
        platform::resolvePath(platform::joinPath(sciezkaDanych.toStdString(), "RAPORTY.TXT"));
    std::error_code ec;
    // A RAPORTY.TXT directory under the data path becomes the dialog's start folder, with a
    // trailing slash. Otherwise the data path itself is used, and that includes the case where the
    // check fails, since the error code absorbs the failure.
    if (std::filesystem::is_directory(raporty, ec))
        return QString::fromStdString(raporty) + "/";
    return sciezkaDanych;
}

seams::ZapisPliku ZapisRaportu(const QString& sciezkaDanych, const QString& nazwa)
{
    seams::ZapisPliku z;
    z.katalog = KatalogRaportow(sciezkaDanych);
    z.filtry = QStringList{"Plik raportu (*.txt)", "Wszystkie pliki (*)"};
    z.nazwa = nazwa;
    return z;
}

QString TekstBleduPortu(const QString& nazwaPortu)
{
    return "Błąd zapisu do urządzenia :" + nazwaPortu;
}

std::unique_ptr<Ujscie> OtworzPortWydruku(const QString& nazwaPortu, const files::ReporterBledu& raport)
{
    Otwarcie o = OtworzPort(nazwaPortu.toStdString());
    if (!o.ujscie) {
        raport(o.blad, "", TekstBleduPortu(nazwaPortu.trimmed()).toStdString(), true);
        return nullptr;
    }
    // Only ports get the printer start-up sequence; files opened below receive just the printout's
    // bytes.
    InicjujDrukarkeTekstowa(*o.ujscie);
    return std::move(o.ujscie);
}

std::unique_ptr<Ujscie> OtworzPlikWydruku(const QString& plik, TrybPliku tryb,
                                          const files::ReporterBledu& raport)
{
    Otwarcie o = OtworzPlik(plik.toStdString(), tryb);
    if (!o.ujscie) {
        raport(o.blad, plik.toStdString(), "", true);
        return nullptr;
    }
    return std::move(o.ujscie);
}

bool ZamknijKanal(std::unique_ptr<Ujscie>& ujscie, bool port, const QString& nazwa,
                  const files::ReporterBledu& raport)
{
    if (!ujscie)
        return true;
    const int blad = ujscie->zamknij();
    // The sink is released even when closing failed, so a second call finds no sink and returns
    // true.
    ujscie.reset();
    if (blad == 0)
        return true;
    if (port)
        raport(blad, "", TekstBleduPortu(nazwa.trimmed()).toStdString(), true);
    else
        raport(blad, nazwa.toStdString(), "", true);
    return false;
}

KanalTekstowy OtworzKanalTekstowy(uint8_t kanal, const std::function<frmWyborDrukarki&()>& oknoPortu,
                                  const std::function<QString()>& nazwaPortu, const seams::ZapisPliku& zapis,
                                  const files::ReporterBledu& raport)
{
    KanalTekstowy k;
    if (kanal == KanalPort) {
        // Only a window answer of KanalPort goes on. With no window factory, or with any other
        // answer, the channel is left without a sink, which DrukujNaKanale treats as nothing to
        // print.
        if (!oknoPortu || oknoPortu().Pokaz() != KanalPort)
            return k;
        k.nazwa = nazwaPortu ? nazwaPortu().trimmed() : QString();
        k.ujscie = OtworzPortWydruku(k.nazwa, raport);
        k.port = true;
    } else if (kanal == KanalPlik) {
        std::optional<QString> plik = seams::zapiszPlik(zapis);
        if (!plik)
            return k;
        k.nazwa = *plik;
        k.ujscie = OtworzPlikWydruku(k.nazwa, TrybPliku::Zastap, raport);
    }
    return k;
}

void DrukujNaKanale(KanalTekstowy& kanal, uint8_t tabela, const std::function<void(DrukarzTekstowy&)>& tresc,
                    const files::ReporterBledu& raport)
{
    if (!kanal.ujscie)
        return;
    {
        // Only a port gets the caller's recoding table; a file is written with table 0.
        DrukarzTekstowy d(*kanal.ujscie, kanal.port ? tabela : 0);
        tresc(d);
    }
    // The drawer's scope ends above, so it never outlives the sink that is closed here.
    ZamknijKanal(kanal.ujscie, kanal.port, kanal.nazwa, raport);
}

} // namespace wydruk
