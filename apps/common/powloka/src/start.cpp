#include "powloka/start.h"

#include "instancja/instancja.h"
#include "katalogi/katalogi.h"
#include "libcheck/libcheck.h"
#include "seams/seams_core.h"
#include "tlumaczenia/tlumaczenia.h"

#include <QCoreApplication>

namespace powloka {

void PrzygotujAplikacje(QCoreApplication& app, const QString& nazwa)
{
    QCoreApplication::setApplicationName(nazwa);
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
