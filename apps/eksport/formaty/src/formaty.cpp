/*
 * Implements the format list and the format editor over the shared in-memory format table. The
 * list shows one row for each live record, and each row carries its table index under
 * kRolaIndeksu. The editor, opened from Dodaj or Edytuj, writes the table and then replaces or
 * appends the list row itself; the list re-sorts after the editor closes. Deleting only marks
 * table records as deleted. The list's OK, Anuluj and Escape write FORMAT.DAT through
 * ZapiszFormaty; the editor itself never writes the file.
 */
#include "formaty/formaty.h"
#include "textcode/qtext.h"

#include "listy/porzadek.h"
#include "platform/cp1250.h"
#include "seams/seams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "textcode/textcode.h"

namespace formaty {

namespace {

using textcode::z1250;
using textcode::do1250;
// The name comparison key trims spaces and then upper-cases in code page 1250, so " Abc" and "ABC"
// give the same key.
std::string klucz(std::string_view tekst) { return exportfile::upper1250(textcode::trimSpaces(tekst)); }

// Both the main Return key and the keypad Enter count.
bool jestEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }


} // namespace

// ---- the format list ---------------------------------------------------------

frmListaFormatow::frmListaFormatow(Formaty& formaty, QWidget* parent) : QDialog(parent), formaty_(formaty)
{
    setObjectName("frmListaFormatow");
    setWindowTitle(formaty_.tytul + " - lista formatów");
    okna::OferujMaksymalizacje(*this);
    auto* uklad = new QVBoxLayout(this);
    lstFormat = new okna::ListaKolumn(this);
    lstFormat->setObjectName("lstFormat");
    lstFormat->setColumnCount(3);
    lstFormat->setHeaderLabels({"Nazwa formatu", "Definicja formatu", "Uzupełnianie"});
    lstFormat->setRootIsDecorated(false);
    lstFormat->setSelectionMode(QAbstractItemView::SingleSelection);
    // Header clicks choose the sort column; see the sectionClicked connection below.
    lstFormat->header()->setSectionsClickable(true);
    // A definition may be 1000 characters long: its column holds a usual one
    // and cuts a longer one rather than push "Uzupełnianie" out of sight.
    okna::UstawKolumny(lstFormat, {{"Format kadrowo-płacowy RCP"},
                                   {"RRRR$-$MM$-$DD$;$gg$:$mm$;$KKK$;$O", false},
                                   {"TAK"}});
    uklad->addWidget(lstFormat);
    auto* przyciski = new QHBoxLayout;
    cmdDodaj = okna::przycisk("cmdDodaj", "&Dodaj", this);
    cmdEdytuj = okna::przycisk("cmdEdytuj", "&Edytuj", this);
    cmdUsun = okna::przycisk("cmdUsun", "&Usuń", this);
    cmdWybierz = okna::przycisk("cmdWybierz", "&OK", this);
    cmdWyjdz = okna::przycisk("cmdWyjdz", "&Anuluj", this);
    // Every button, and the list below, goes through eventFilter, so Enter on the list edits the
    // row wherever focus is.
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdWybierz, cmdWyjdz}) {
        przyciski->addWidget(b);
        b->installEventFilter(this);
    }
    uklad->addLayout(przyciski);
    lstFormat->installEventFilter(this);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmListaFormatow::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmListaFormatow::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmListaFormatow::cmdUsun_Click);
    connect(cmdWybierz, &QPushButton::clicked, this, &frmListaFormatow::cmdWybierz_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmListaFormatow::cmdWyjdz_Click);
    // A double click does the same as Edytuj, including its check that the row is selected.
    connect(lstFormat, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdytuj_Click(); });
    // The clicked column becomes the key for this sort and every later one. The order is always
    // ascending, so clicking the same column again does not reverse it.
    connect(lstFormat->header(), &QHeaderView::sectionClicked, this, [this](int kolumna) {
        kluczSortowania_ = kolumna;
        sortuj();
    });
    // Applies column 0 before any row exists; WypelnijListeFormatow sorts again after filling.
    sortuj();
}

// sortItems orders the current rows once, and rows added later stay where they were inserted until
// the next call.
void frmListaFormatow::sortuj() { lstFormat->sortItems(kluczSortowania_, Qt::AscendingOrder); }

QTreeWidgetItem* frmListaFormatow::dodajWiersz(int indeks, bool naKoncu)
{
    // Precondition: indeks is a position in the table. Callers pass either a loop index or the
    // index the editor has just written.
    const exportfile::ExportFormat& f = (*formaty_.tabela)[static_cast<size_t>(indeks)];
    auto* w = new listy::Wiersz;
    w->setText(0, z1250(textcode::trimSpaces(f.name)));
    w->setText(1, z1250(textcode::trimSpaces(f.definition)));
    // Any non-zero fill value shows as TAK.
    w->setText(2, f.zeroFill != 0 ? "TAK" : "NIE");
    // The table index travels with the row, so the row still maps back to its record after sorting
    // reorders the rows.
    w->setData(0, kRolaIndeksu, indeks);
    if (naKoncu)
        lstFormat->addTopLevelItem(w);
    else
        lstFormat->insertTopLevelItem(0, w);
    return w;
}

void WypelnijListeFormatow(frmListaFormatow& okno)
{
    okno.lstFormat->clear();
    const auto& tabela = *okno.formaty().tabela;
    for (size_t i = 0; i < tabela.size(); ++i)
        if (!exportfile::isDeleted(tabela[i]))
            okno.dodajWiersz(static_cast<int>(i), false);
    okno.sortuj();
    okna::DopasujKolumny(okno.lstFormat);
}

// The window is a local modal dialog. wybrano is called only from cmdWybierz_Click during the
// exec, while the window still exists.
void WybierzFormat(Formaty& formaty, QWidget* parent,
                   const std::function<void(const QString& nazwa, const QString& definicja)>& wybrano)
{
    frmListaFormatow okno(formaty, parent);
    okno.wybrano = wybrano;
    WypelnijListeFormatow(okno);
    seams::execDialog(okno);
}

void frmListaFormatow::cmdDodaj_Click()
{
    // Index -1 and no row mean adding. On OK the editor appends the record and its row itself, so
    // only sorting and column widths remain here.
    frmEdycjaFormatu edytor(formaty_, *this, true, -1, nullptr, this);
    seams::execDialog(edytor);
    sortuj();
    okna::DopasujKolumny(lstFormat);
}

void frmListaFormatow::cmdEdytuj_Click()
{
    QTreeWidgetItem* wiersz = lstFormat->currentItem();
    // The current row must also be selected. A current but deselected row opens no editor, though
    // the list is still re-sorted.
    if (lstFormat->topLevelItemCount() > 0 && wiersz && wiersz->isSelected()) {
        const int indeks = wiersz->data(0, kRolaIndeksu).toInt();
        frmEdycjaFormatu edytor(formaty_, *this, false, indeks, wiersz, this);
        seams::execDialog(edytor);
    }
    sortuj();
    okna::DopasujKolumny(lstFormat);
}

void frmListaFormatow::cmdUsun_Click()
{
    if (lstFormat->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* wiersz = lstFormat->currentItem();
    if (!wiersz || !wiersz->isSelected())
        return;  // nothing is deleted when no row is selected
    if (seams::messageBox("Czy jesteś pewien, że chcesz usunąć eksport?", seams::Buttons::YesNo,
                          seams::Icon::Question, formaty_.tytul, this) != seams::Answer::Yes)
        return;
    // The position is taken before removal so that the row now in that place can be selected
    // afterwards.
    const int pozycja = lstFormat->indexOfTopLevelItem(wiersz);
    // The key comes from the row text converted back to code page 1250. Every record whose key
    // matches is marked, not only the record at the row's index.
    const std::string nazwa = klucz(do1250(wiersz->text(0)));
    delete lstFormat->takeTopLevelItem(pozycja);
    // Every record of the name stays in the table, marked deleted, so the
    // name stays taken until the program ends.
    for (auto& f : *formaty_.tabela)
        if (klucz(f.name) == nazwa)
            f.definition = std::string(exportfile::kDeletedMark);
    const int zostalo = lstFormat->topLevelItemCount();
    if (zostalo > 0) {
        // Example: deleting position 4 of 5 rows leaves 4, and min(4, 3) = 3 selects the new last
        // row. Deleting position 1 selects the row that moved up into position 1.
        QTreeWidgetItem* nastepny = lstFormat->topLevelItem(std::min(pozycja, zostalo - 1));
        lstFormat->setCurrentItem(nastepny);
        nastepny->setSelected(true);
    }
}

void frmListaFormatow::cmdWybierz_Click()
{
    if (lstFormat->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* wiersz = lstFormat->currentItem();
    if (!wiersz || !wiersz->isSelected())
        return;  // the window stays open and nothing is written
    // wybrano is optional. Without it, OK only writes the file and closes the window.
    if (wybrano)
        wybrano(wiersz->text(0), wiersz->text(1));
    // The window closes whatever the write returns; with pokaz true, any message from
    // ZapiszFormaty is shown first.
    ZapiszFormaty(formaty_, true);
    accept();
}

void frmListaFormatow::cmdWyjdz_Click()
{
    // Anuluj writes the in-memory table too, so deletions and edits made in this window are kept;
    // it only skips wybrano.
    ZapiszFormaty(formaty_, true);
    reject();
}

bool frmListaFormatow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the list edits the current row and is consumed here.
        if (watched == lstFormat && jestEnter(key)) {
            cmdEdytuj_Click();
            return true;
        }
        if (okna::klawiszOknaListy(*this, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmListaFormatow::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the window as Anuluj does (writing the file).
    if (event->key() == Qt::Key_Escape) {
        cmdWyjdz_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the format editor -------------------------------------------------------

frmEdycjaFormatu::frmEdycjaFormatu(Formaty& formaty, frmListaFormatow& lista, bool dodawanie, int indeks,
                                   QTreeWidgetItem* wiersz, QWidget* parent)
    : okna::DialogEscPoZwolnieniu(parent), formaty_(formaty), lista_(lista), dodawanie_(dodawanie),
      indeks_(indeks), wiersz_(wiersz)
{
    setObjectName("frmEdycjaFormatu");
    setWindowTitle("Edycja formatu");
    // Each field gets its maximum length and this dialog as its event filter, which makes Enter
    // move focus in eventFilter.
    auto pole = [this](const char* nazwa, int dlugosc) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromUtf8(nazwa));
        t->setMaxLength(dlugosc);
        t->installEventFilter(this);
        return t;
    };
    // The 30 characters here match the left(30) cut in OKButton_Click.
    txtNazwa = pole("txtNazwa", 30);
    txtNazwa->setToolTip("Pole nazwy formatu eksportu.");
    txtDefinicja = pole("txtDefinicja", 1000);
    txtDefinicja->setToolTip("Pole definicji formatu danych zapisywanych w pliku eksporu.");
    txtWE = pole("txtWE", 7);
    txtWY = pole("txtWY", 7);
    // The object name contains a non-ASCII letter, which is why pole reads names with fromUtf8.
    txtWYsluz = pole("txtWYsłuż", 7);
    txtRcp = pole("txtRcp", 7);
    txtnieRCP = pole("txtnieRCP", 7);
    chkUzupelniaj = new QCheckBox("Uzupełniaj zerami", this);
    chkUzupelniaj->setObjectName("chkUzupelniaj");
    chkUzupelniaj->installEventFilter(this);
    OKButton = okna::przycisk("OKButton", "&OK", this);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);
    OKButton->installEventFilter(this);
    cmdAnuluj->installEventFilter(this);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel("Nazwa:", this), 0, 0);
    gora->addWidget(txtNazwa, 0, 1);
    gora->addWidget(new QLabel("Definicja:", this), 1, 0);
    gora->addWidget(txtDefinicja, 1, 1);
    uklad->addLayout(gora);

    auto* srodek = new QHBoxLayout;
    auto* operacje = new QGroupBox("Operacje", this);
    auto* uo = new QGridLayout(operacje);
    uo->addWidget(new QLabel("WE:", operacje), 0, 0);
    uo->addWidget(txtWE, 0, 1);
    uo->addWidget(new QLabel("WY:", operacje), 1, 0);
    uo->addWidget(txtWY, 1, 1);
    uo->addWidget(new QLabel("WY służ:", operacje), 2, 0);
    uo->addWidget(txtWYsluz, 2, 1);
    srodek->addWidget(operacje);
    auto* typ = new QGroupBox("Typ czytnika", this);
    auto* ut = new QGridLayout(typ);
    ut->addWidget(new QLabel("RCP", typ), 0, 0);
    ut->addWidget(txtRcp, 0, 1);
    ut->addWidget(new QLabel("nieRCP", typ), 1, 0);
    ut->addWidget(txtnieRCP, 1, 1);
    srodek->addWidget(typ);
    uklad->addLayout(srodek);
    uklad->addWidget(chkUzupelniaj);

    auto* opis = new QGroupBox("Opis formatu", this);
    auto* uopis = new QHBoxLayout(opis);
    uopis->addWidget(new QLabel("O - operacja\nK - numer karty\nC - numer rejestratora\nV - nazwa rejestratora\n"
                                "$ dowolny tekst $",
                                opis));
    uopis->addWidget(new QLabel("R - rok\nM - miesiąc\nD - dzień\ng - godzina\nm - minuta", opis));
    uopis->addWidget(new QLabel("I - imię pracownika\nN - nazwisko pracownika\nG - grupa pracownika\n"
                                "T - Typ rejestratora (np. RCP)\nP - Plan pracy",
                                opis));
    uklad->addWidget(opis);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(OKButton);
    przyciski->addWidget(cmdAnuluj);
    uklad->addLayout(przyciski);
    connect(OKButton, &QPushButton::clicked, this, &frmEdycjaFormatu::OKButton_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaFormatu::cmdAnuluj_Click);

    // Load.
    chkUzupelniaj->setChecked(false);
    // Editing loads the record only when its index is inside the table. Otherwise the fields stay
    // empty with fill off, as when adding.
    if (!dodawanie_ && indeks_ >= 0 && static_cast<size_t>(indeks_) < formaty_.tabela->size()) {
        const exportfile::ExportFormat& f = (*formaty_.tabela)[static_cast<size_t>(indeks_)];
        // Stored texts are trimmed and decoded from code page 1250 for display.
        txtNazwa->setText(z1250(textcode::trimSpaces(f.name)));
        txtDefinicja->setText(z1250(textcode::trimSpaces(f.definition)));
        txtWE->setText(z1250(textcode::trimSpaces(f.entryCode)));
        txtWY->setText(z1250(textcode::trimSpaces(f.exitCode)));
        txtWYsluz->setText(z1250(textcode::trimSpaces(f.businessExitCode)));
        txtRcp->setText(z1250(textcode::trimSpaces(f.rcpReaderText)));
        txtnieRCP->setText(z1250(textcode::trimSpaces(f.otherReaderText)));
        chkUzupelniaj->setChecked(f.zeroFill != 0);
    }
}

void frmEdycjaFormatu::OKButton_Click()
{
    // The name is cut to 30 characters, encoded, and then trimmed, so the stored name has no
    // surrounding spaces.
    const std::string nazwa = textcode::trimSpaces(do1250(txtNazwa->text().left(30)));
    const QString definicja = txtDefinicja->text();
    if (nazwa.empty()) {
        seams::messageBox("Nie wprowadzono nazwy formatu.", seams::Buttons::Ok, seams::Icon::Information,
                          formaty_.tytul, this);
        return;
    }
    // SprawdzFormat shows its own message on failure, and the dialog stays open.
    if (!SprawdzFormat(definicja, true, formaty_.tytul))
        return;
    auto& tabela = *formaty_.tabela;
    const std::string kluczNazwy = exportfile::upper1250(nazwa);
    // Every record is compared, deleted ones included, because they keep their names. When
    // editing, the record's own position is skipped, so keeping the same name is allowed.
    for (size_t i = 0; i < tabela.size(); ++i) {
        if (!dodawanie_ && static_cast<int>(i) == indeks_)
            continue;
        if (klucz(tabela[i].name) == kluczNazwy) {
            seams::messageBox("Format o podanej nazwie jest już dodana do listy formatów.", seams::Buttons::Ok,
                              seams::Icon::Information, formaty_.tytul, this);
            return;
        }
    }

    exportfile::ExportFormat f;
    f.name = nazwa;
    f.definition = textcode::trimSpaces(do1250(definicja));
    // Checked is stored as -1 and unchecked as 0.
    f.zeroFill = chkUzupelniaj->isChecked() ? -1 : 0;
    // The five texts as typed: the run trims them.
    f.entryCode = do1250(txtWE->text());
    f.exitCode = do1250(txtWY->text());
    f.businessExitCode = do1250(txtWYsluz->text());
    f.rcpReaderText = do1250(txtRcp->text());
    f.otherReaderText = do1250(txtnieRCP->text());
    int indeks = indeks_;
    // An index outside the table is handled as adding, so the record is appended and never written
    // out of range.
    if (dodawanie_ || indeks < 0 || static_cast<size_t>(indeks) >= tabela.size()) {
        tabela.push_back(std::move(f));
        indeks = static_cast<int>(tabela.size() - 1);
    } else {
        tabela[static_cast<size_t>(indeks)] = std::move(f);
        // The old row is removed, not updated in place, and wiersz_ is cleared because that item
        // no longer exists.
        if (wiersz_)
            delete lista_.lstFormat->takeTopLevelItem(lista_.lstFormat->indexOfTopLevelItem(wiersz_));
        wiersz_ = nullptr;
    }
    // In both cases the new row goes to the end and becomes the only selected row and the current
    // row; the list's handler re-sorts after the dialog closes.
    QTreeWidgetItem* nowy = lista_.dodajWiersz(indeks, true);
    lista_.lstFormat->clearSelection();
    lista_.lstFormat->setCurrentItem(nowy);
    nowy->setSelected(true);
    accept();
}

void frmEdycjaFormatu::cmdAnuluj_Click() { reject(); }

bool frmEdycjaFormatu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves focus from Nazwa to Definicja, and along WE, WY, WY służ, RCP, nieRCP, the
        // checkbox and OK.
        if (jestEnter(key)) {
            QWidget* dalej = nullptr;
            if (watched == txtNazwa)
                dalej = txtDefinicja;
            else if (watched == txtWE)
                dalej = txtWY;
            else if (watched == txtWY)
                dalej = txtWYsluz;
            else if (watched == txtWYsluz)
                dalej = txtRcp;
            else if (watched == txtRcp)
                dalej = txtnieRCP;
            else if (watched == txtnieRCP)
                dalej = chkUzupelniaj;
            else if (watched == chkUzupelniaj)
                dalej = OKButton;
            if (dalej) {
                dalej->setFocus();
                return true;
            }
            if (watched == txtDefinicja)
                return true;  // no line break, nothing else
        }
    }
    // Enter on OK or Anuluj, and every other key, goes to the base filter.
    return okna::DialogEscPoZwolnieniu::eventFilter(watched, event);
}

} // namespace formaty
