/*
 * Joins the export program's main window to the format windows and the export run. The save dialog
 * picks an output file, and the two table builders turn the program's globals into the run's
 * format view and its code page 1250 tables. UruchomEksport gathers the selected row, the date
 * range, the progress window and those tables into one formaty::Uruchomienie and hands it to
 * formaty::Eksportuj.
 */
#include "eksportuj.h"

#include "eksporty.h"
#include "formaty/eksport_do_pliku.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_root.h"
#include "globalne.h"
#include "listy/listy.h"
#include "rejestr_okien.h"
#include "platform/paths.h"
#include "seams/seams.h"
#include "textcode/qtext.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QTreeWidget>

namespace eksport {

std::optional<QString> WybierzPlikEksportu(QWidget* parent, const QString& caption)
{
    QFileDialog Plik(parent, caption);
    Plik.setObjectName("Plik");
    Plik.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog asks no overwrite question; what happens to an existing file is left to the run.
    Plik.setOption(QFileDialog::DontConfirmOverwrite);
    Plik.setNameFilters({"Plik eksportu (*.txt)", " Wszystkie pliki (*)"});
    Plik.setDefaultSuffix("txt");
    const std::string folder = platform::resolvePath(
        platform::joinPath(powloka::KatalogProgramu().toStdString(), "EKSPORTY.TXT"));
    Plik.setDirectory(QString::fromStdString(folder));
    const int wynik = seams::execDialog(Plik);
    // Cancelling, or accepting with no file selected, both give no file.
    if (wynik != QDialog::Accepted || Plik.selectedFiles().isEmpty())
        return std::nullopt;
    return textcode::trimSpaces(Plik.selectedFiles().front());
}

formaty::Formaty formatyProgramu()
{
    EksportGlobals& g = globalne();
    formaty::Formaty f;
    f.tabela = &g.TabelaFormatow;
    // Only a failed read counts as an error. A missing FORMAT.DAT (BrakPliku) does not.
    f.bladWczytania = g.wczytanieFormatow == WczytanieFormatow::Nieudane;
    f.sciezka = platform::resolvePath(platform::joinPath(katalogEksportow(), "FORMAT.DAT"));
    f.tytul = g.TytulProgramu;
    return f;
}

przebieg::Tabele tabeleUruchomienia()
{
    const EksportGlobals& g = globalne();
    // Trimmed first, then converted to code page 1250.
    const auto przyciety1250 = [](const QString& tekst) { return admindata::do1250(textcode::trimSpaces(tekst)); };
    przebieg::Tabele t;
    // Rows are copied by index up to the shorter of the two tables. Rows not marked present stay
    // default in the run's table.
    for (size_t c = 0; c < g.pracownicy.size() && c < t.pracownicy.size(); ++c) {
        const auto& p = g.pracownicy[c];
        if (!p.present)
            continue;
        t.pracownicy[c] = {przyciety1250(p.imie), przyciety1250(p.nazwisko), przyciety1250(p.grupa),
                           przyciety1250(p.plan)};
    }
    for (size_t r = 0; r < g.czytniki.size() && r < t.czytniki.size(); ++r) {
        const auto& c = g.czytniki[r];
        if (!c.present)
            continue;
        // The reader's flag is true only when its trimmed text, upper-cased, is exactly "TAK".
        t.czytniki[r] = {przyciety1250(c.nazwa), textcode::trimSpaces(c.rcp).toUpper() == "TAK"};
    }
    return t;
}

void UruchomEksport(frmRoot& okno)
{
    // With an empty list there is nothing to run.
    if (okno.lstEksport->topLevelItemCount() == 0)
        return;
    EksportGlobals& g = globalne();
    std::optional<formaty::WybranyEksport> wiersz;
    const QList<QTreeWidgetItem*> wybrane = okno.lstEksport->selectedItems();
    // With no selection, `wiersz` stays empty and Eksportuj receives no row.
    if (!wybrane.isEmpty())
        wiersz = formaty::WybranyEksport{textcode::trimSpaces(wybrane.front()->text(1)),
                                         listy::PlikWiersza(wybrane.front())};
    // u.tabele holds this local's address, so it is valid only while Eksportuj runs below.
    const przebieg::Tabele tabele = tabeleUruchomienia();
    frm_eksportuj::frmEksportuj& postep = seams::programWindows().get<frm_eksportuj::frmEksportuj>();
    postep.ustawGlowneOkno(&okno);

    formaty::Uruchomienie u;
    u.tytul = g.TytulProgramu;
    u.katalogProgramu = powloka::KatalogProgramu();
    u.katalogDanych = QString::fromStdString(g.kontekstDanych().dane());
    const QDate od = okno.dtpOd->date();
    const QDate do_ = okno.dtpDo->date();
    u.od = {od.year(), od.month(), od.day()};
    u.do_ = {do_.year(), do_.month(), do_.day()};
    u.glowneOkno = &okno;
    u.okno = &postep;
    u.tabelaFormatow = &g.TabelaFormatow;
    u.tabele = &tabele;
    u.czytajEksport = CzytajEksport;
    // Captures the window and the globals by reference. It must not be called after this function
    // returns.
    u.wybierzPlik = [&okno, &g] { return WybierzPlikEksportu(&okno, g.TytulProgramu); };
    formaty::Eksportuj(u, wiersz, g.BiezacyEksport);
}

} // namespace eksport
