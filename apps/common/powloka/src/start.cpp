#include "powloka/start.h"

#include "instancja/instancja.h"
#include "katalogi/katalogi.h"
#include "libcheck/libcheck.h"
#include "seams/seams_core.h"
#include "tlumaczenia/tlumaczenia.h"

#include <QCoreApplication>
#include <QLocale>

namespace powloka {

void PrzygotujAplikacje(QCoreApplication& app, const QString& nazwa)
{
    QCoreApplication::setApplicationName(nazwa);
    // Calendars, and what else Qt forms with its default locale, in Polish
    // whatever the machine's locale: windows take the default locale when
    // they are made, so before any is. Nothing the programs write follows it
    // (their dates and numbers have fixed forms), and the C library's locale
    // is left as the system set it.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    tlumaczenia::ZaladujTlumaczenieQt(app);
}

bool JednaKopia(const Kontekst& k, const QString& program, const QString& komunikat)
{
    if (instancja::Zajmij(program, seams::userName()))
        return true;
    seams::messageBox(komunikat, seams::Buttons::Ok, seams::Icon::Critical, k.TytulProgramu);
    seams::endProgram(1);
    return false;
}

void UstalSciezkeDanych(Kontekst& k, inifile::RegulaSciezki regula)
{
    k.SciezkaDanych = QString::fromStdString(
        inifile::SciezkaDanychProgramu(KatalogProgramu().toStdString(), k.SciezkaDanych.toStdString(), regula));
}

bool SprawdzKatalogi(const Kontekst& k, const QString& folderProgramu, const QString& folderDanych)
{
    katalogi::KatalogiProgramu kat;
    kat.tytul = k.TytulProgramu;
    kat.katalogProgramu = KatalogProgramu();
    kat.sciezkaDanych = k.SciezkaDanych;
    kat.katalogDanych = k.KatalogDanych;
    kat.folderProgramu = folderProgramu;
    kat.folderDanych = folderDanych;
    kat.raportujBlad = k.reporterBledu();
    return katalogi::SprawdzKatalogiDanych(kat);
}

bool OtworzDane(Kontekst& k, const Dane& dane)
{
    UstalSciezkeDanych(k, dane.regula);
    if (!libcheck::SprawdzBiblioteki(k.TytulProgramu, dane.biblioteki))
        return false;
    return SprawdzKatalogi(k, dane.folderProgramu, dane.folderDanych);
}

} // namespace powloka
