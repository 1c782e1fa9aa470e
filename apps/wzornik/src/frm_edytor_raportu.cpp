/*
 * Runs the report layout editor window, where a layout is a list of columns: the fixed ones first,
 * in bold, then movable ones taken from the element list. New, through the type dialog, or Load,
 * from a file, fills both lists and enables editing. The << and >> buttons move an element between
 * the lists, the up and down buttons swap a movable column with its neighbour, and Save rebuilds
 * the record from the column texts and writes it. WybranyElement and WybranaKolumna carry the last
 * click to the buttons. The shared Zmiana mark makes New, Load, Exit and closing the window ask
 * about unsaved work first.
 */
#include "frm_edytor_raportu.h"

#include "frm_typ.h"
#include "globalne.h"

#include <libcheck/libcheck.h>
#include <listy/listy.h>
#include <okna/frm_about.h>
#include <okna/frm_okno_poczatkowe.h>
#include <okna/widzety.h>
#include <platform/clock.h>
#include <platform/paths.h>
#include <powloka/start.h>
#include <rejestr/rejestr.h>
#include <seams/seams.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzornik {
namespace {

// The single-instance lock is keyed by this name and the user.
const QString kProgram = QStringLiteral("Wzornik");
// Shown by the about window together with the package name read at start-up.
constexpr okna::WersjaProgramu kWersjaProgramu{1, 0, 0};

// Texts of lblTyp for the two list types.
const QString kListaPracownikow = QStringLiteral("Lista pracowników");
const QString kListaObecnosci = QStringLiteral("Lista obecności");

// The one column title of both lists.
const QStringList kTytulyList{QStringLiteral("Nazwy kolumn")};

// Whether the list shows its selection while another control has the focus.
void zaznaczenieBezFokusu(QTreeWidget* lista, bool widoczne)
{
    QPalette p = lista->palette();
    const QPalette::ColorRole tlo = QPalette::Highlight;
    const QPalette::ColorRole tekst = QPalette::HighlightedText;
    // Visible: the inactive highlight copies the active one, so the chosen column stays marked
    // after focus moves to a button. Hidden: the inactive highlight takes the base and text
    // colours, so a selected row looks plain.
    if (widoczne) {
        p.setColor(QPalette::Inactive, tlo, p.color(QPalette::Active, tlo));
        p.setColor(QPalette::Inactive, tekst, p.color(QPalette::Active, tekst));
    } else {
        p.setColor(QPalette::Inactive, tlo, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, tekst, p.color(QPalette::Inactive, QPalette::Text));
    }
    lista->setPalette(p);
}

QString opisDla(const QString& tekst)
{
    // Maps a shown short name back to its element code; code 0 means no element has that text, and
    // the empty result then empties the description label.
    const int kod = uklad::KodElementu(tekst.toStdString());
    if (kod == 0)
        return {};
    const std::string_view opis = uklad::OpisElementu(kod);
    return QString::fromUtf8(opis.data(), static_cast<qsizetype>(opis.size()));
}

QString skrot(int kod)
{
    // The lists show elements by this short name, and opisDla and ZapiszRaport both work from the
    // shown text.
    const std::string_view s = uklad::SkrotElementu(kod);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

frmEdytorRaportu::frmEdytorRaportu(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmEdytorRaportu");
    // The globals' constructor gives this title before Form_Load sets it again.
    setWindowTitle(globalne().TytulProgramu);

    fraRaport = new QGroupBox("Lista raportu", this);
    fraRaport->setObjectName("fraRaport");
    lstRaport = listy::ListaRaportu("lstRaport", kTytulyList, fraRaport);
    (new QVBoxLayout(fraRaport))->addWidget(lstRaport);

    fraElementy = new QGroupBox("Elementy raportu", this);
    fraElementy->setObjectName("fraElementy");
    lstElementy = listy::ListaRaportu("lstElementy", kTytulyList, fraElementy);
    (new QVBoxLayout(fraElementy))->addWidget(lstElementy);

    fraOpis = new QGroupBox("Opis", this);
    fraOpis->setObjectName("fraOpis");
    lblInformacje = new QLabel(fraOpis);
    lblInformacje->setObjectName("lblInformacje");
    lblInformacje->setWordWrap(true);
    lblInformacje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(fraOpis))->addWidget(lblInformacje);

    cmdGora = okna::przycisk("cmdGora", "W &górę", this);
    cmdL = okna::przycisk("cmdL", "<<", this);
    cmdP = okna::przycisk("cmdP", ">>", this);
    cmdDol = okna::przycisk("cmdDol", "W &dół", this);
    auto* srodek = new QVBoxLayout;
    srodek->addStretch();
    // Stretches above and below keep the four move buttons centred between the lists.
    for (QPushButton* b : {cmdGora, cmdL, cmdP, cmdDol})
        srodek->addWidget(b);
    srodek->addStretch();

    cmdNowy = okna::przycisk("cmdNowy", "&Nowy", this);
    cmdNowy->setToolTip("Utwórz nowy raport");
    cmdWczytaj = okna::przycisk("cmdWczytaj", "W&czytaj", this);
    cmdWczytaj->setToolTip("Wczytaj istniejący raport");
    cmdZapisz = okna::przycisk("cmdZapisz", "&Zapisz", this);
    cmdZapisz->setToolTip("Zapisz edytowany raport");
    cmdOProgramie = okna::przycisk("cmdOProgramie", "&O programie", this);
    cmdWyjdz = okna::przycisk("cmdWyjdz", "&Wyjdź", this);
    auto* dol = new QHBoxLayout;
    for (QPushButton* b : {cmdNowy, cmdWczytaj, cmdZapisz, cmdOProgramie, cmdWyjdz})
        dol->addWidget(b);

    lblNazwa = new QLabel(this);
    lblNazwa->setObjectName("lblNazwa");
    lblTyp = new QLabel(this);
    lblTyp->setObjectName("lblTyp");
    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel("Nazwa raportu :", this), 0, 0);
    gora->addWidget(lblNazwa, 0, 1);
    gora->addWidget(new QLabel("Typ raportu :", this), 1, 0);
    gora->addWidget(lblTyp, 1, 1);
    gora->setColumnStretch(1, 1);

    auto* listy = new QHBoxLayout;
    // Extra width goes 2:2:3 to the report list, the element list and the description.
    listy->addWidget(fraRaport, 2);
    listy->addLayout(srodek);
    listy->addWidget(fraElementy, 2);
    listy->addWidget(fraOpis, 3);

    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(gora);
    // The lists take all extra height; the labels and the bottom buttons keep theirs.
    calosc->addLayout(listy, 1);
    calosc->addLayout(dol);
    resize(760, 420);
    // Tab follows the screen: the report list, the buttons beside it from
    // top to bottom, the available list, then the row of buttons below.
    QWidget* poprzedni = lstRaport;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGora, cmdL, cmdP, cmdDol, lstElementy, cmdNowy,
                                                      cmdWczytaj, cmdZapisz, cmdOProgramie, cmdWyjdz}) {
        setTabOrder(poprzedni, w);
        poprzedni = w;
    }

    connect(cmdNowy, &QPushButton::clicked, this, &frmEdytorRaportu::cmdNowy_Click);
    connect(cmdWczytaj, &QPushButton::clicked, this, &frmEdytorRaportu::cmdWczytaj_Click);
    connect(cmdZapisz, &QPushButton::clicked, this, &frmEdytorRaportu::cmdZapisz_Click);
    connect(cmdL, &QPushButton::clicked, this, &frmEdytorRaportu::cmdL_Click);
    connect(cmdP, &QPushButton::clicked, this, &frmEdytorRaportu::cmdP_Click);
    connect(cmdGora, &QPushButton::clicked, this, &frmEdytorRaportu::cmdGora_Click);
    connect(cmdDol, &QPushButton::clicked, this, &frmEdytorRaportu::cmdDol_Click);
    connect(cmdOProgramie, &QPushButton::clicked, this, &frmEdytorRaportu::cmdOProgramie_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmEdytorRaportu::cmdWyjdz_Click);
    // itemClicked also passes a column, which the lambdas drop.
    connect(lstElementy, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstElementy_ItemClick(item); });
    connect(lstRaport, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstRaport_ItemClick(item); });
    // Double-clicks ignore the item and act on WybranyElement or WybranaKolumna, set by the click
    // of the same gesture.
    connect(lstElementy, &QTreeWidget::itemDoubleClicked, this, [this] { lstElementy_DblClick(); });
    connect(lstRaport, &QTreeWidget::itemDoubleClicked, this, [this] { lstRaport_DblClick(); });
}

bool frmEdytorRaportu::Form_Load()
{
    WzornikGlobals& g = globalne();
    // Set before the single-instance check so its message and the library check use the program's
    // name.
    g.TytulProgramu = QStringLiteral("Edytor raportów");
    if (!powloka::JednaKopia(g, kProgram, "Program " + g.TytulProgramu + " jest już uruchomiony."))
        return false;
    if (!libcheck::SprawdzBiblioteki(g.TytulProgramu, {libbind::Lib::Velbase}))
        return false;

    okna::frmOknoPoczatkowe powitanie(g.TytulProgramu);
    powitanie.show();
    // Events are pumped so the start-up window paints before the wait.
    seams::pump();
    platform::sleepMs(2000);
    UstawStanPoczatkowy();
    powitanie.hide();

    // Comes before any load or save dialog, which opens in a folder under the data root.
    powloka::UstalSciezkeDanych(g);

    setWindowTitle(g.TytulProgramu);
    // Read for the about window.
    g.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

void frmEdytorRaportu::UstawStanPoczatkowy()
{
    globalne().Zmiana = false;
    WypelnijTabliceElementow();
    for (QPushButton* b : {cmdZapisz, cmdL, cmdP, cmdGora, cmdDol})
        b->setEnabled(false);
    // The report list stays disabled until New or Load enables it.
    lstRaport->setEnabled(false);
}

void frmEdytorRaportu::WypelnijTabliceElementow()
{
    lblNazwa->clear();
    lblTyp->clear();
}

int frmEdytorRaportu::pierwszaRuchoma() const
{
    // With 2 fixed columns for the type, rows 1 and 2 are fixed and row 3 is the first movable
    // one.
    return uklad::LiczbaKolumnStalych(globalne().TypListy) + 1;
}

void frmEdytorRaportu::dodajKolumne(const QString& tekst, bool stala)
{
    auto* item = new QTreeWidgetItem(lstRaport, {tekst});
    // Bold marks fixed columns only to the eye; the buttons tell them apart by position through
    // pierwszaRuchoma.
    if (stala) {
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
    }
}

void frmEdytorRaportu::dodajElement(const QString& tekst) { new QTreeWidgetItem(lstElementy, {tekst}); }

void frmEdytorRaportu::WlaczEdycje()
{
    for (QPushButton* b : {cmdZapisz, cmdL, cmdP, cmdGora, cmdDol})
        b->setEnabled(true);
}

void frmEdytorRaportu::PrzygotujNowyRaport(uklad::TypListy typ)
{
    WlaczEdycje();
    lstRaport->clear();
    lstElementy->clear();
    // Fixed columns go first, in bold; then every element the type offers goes to the element
    // list.
    for (const std::string& s : uklad::KolumnyStale(typ, false))
        dodajKolumne(QString::fromStdString(s), true);
    for (uint8_t kod : uklad::DostepneElementy(typ))
        dodajElement(skrot(kod));
    lblInformacje->clear();
}

bool frmEdytorRaportu::ZapytajOZmiany()
{
    if (!globalne().Zmiana)
        return true;
    // Three outcomes: Cancel stops the asking operation, No lets it go on with the changes
    // dropped, Yes saves first.
    const seams::Answer a = seams::messageBox(
        "Wprowadzone zmiany lub dane edytowanego raportu, nie zostały zapisane do pliku.\r"
        "Czy chcesz je zapisać?",
        seams::Buttons::YesNoCancel, seams::Icon::Exclamation, globalne().TytulProgramu, this);
    if (a == seams::Answer::Cancel)
        return false;
    if (a == seams::Answer::Yes)
        // Going on after a save that wrote nothing would lose the layout.
        return ZapiszRaport();
    return true;
}

QString frmEdytorRaportu::katalogRaportow() const
{
    const WzornikGlobals& g = globalne();
    const QString sciezka = g.SciezkaDanych + "/" + g.KatalogDanych + "/raporty";
    return QString::fromStdString(platform::resolvePath(sciezka.toStdString()));
}

void frmEdytorRaportu::ustawNazwe(const QString& sciezka)
{
    const QString nazwa = QFileInfo(sciezka).fileName();
    // Drops the three-character extension: "raport.lp" shows "raport"; a name shorter than three
    // characters shows nothing.
    lblNazwa->setText(nazwa.size() < 3 ? QString() : nazwa.chopped(3));
}

void frmEdytorRaportu::cmdNowy_Click()
{
    if (!ZapytajOZmiany())
        return;
    WzornikGlobals& g = globalne();
    {
        // Scoped so the dialog is gone before the mark is read; its constructor clears ZnacznikOK,
        // so cancelling or closing it leaves the mark false and the layout unchanged.
        frmTyp typ(this);
        seams::execDialog(typ);
    }
    if (!g.ZnacznikOK)
        return;
    lblNazwa->clear();
    lblTyp->setText(g.TypListy == uklad::TypListy::Obecnosci ? kListaObecnosci : kListaPracownikow);
    WlaczEdycje();
    lstRaport->setEnabled(true);
    PrzygotujNowyRaport(g.TypListy);
    // Indices of the emptied lists mean nothing any more.
    WybranaKolumna = 0;
    WybranyElement = 0;
    // A new layout counts as unsaved from the start, so leaving asks about it even before any
    // column moves.
    g.Zmiana = true;
}

void frmEdytorRaportu::cmdWczytaj_Click()
{
    if (!ZapytajOZmiany())
        return;
    WzornikGlobals& g = globalne();
    QFileDialog dialog(this);
    dialog.setObjectName("cmmDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The patterns after the shown text match the extensions in any letter case.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("Wszystkie pliki (*.[lL][oO] *.[lL][pP])"),
                           QStringLiteral("Plik raportu listy obecności (*.lo) (*.[lL][oO])"),
                           QStringLiteral("Plik raportu listy pracowników (*.lp) (*.[lL][pP])")});
    dialog.setDirectory(katalogRaportow());
    // Cancelling, or accepting with no file, changes nothing; the earlier question may already
    // have saved.
    if (seams::execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString plik = dialog.selectedFiles().front();
    if (plik.isEmpty())
        return;

    const uklad::OdczytUkladu odczyt = uklad::CzytajUklad(plik.toStdString());
    // Two failures are told apart: the read itself, then a record that was read but does not pass
    // UkladPoprawny.
    if (!odczyt.ok) {
        seams::messageBox("Błąd odczytu pliku", seams::Buttons::Ok, seams::Icon::None, g.TytulProgramu, this);
        return;
    }
    if (!uklad::UkladPoprawny(odczyt)) {
        seams::messageBox("Wybrany plik jest uszkodzony\rOdczyt niemożliwy", seams::Buttons::Ok,
                          seams::Icon::Critical, g.TytulProgramu, this);
        return;
    }
    // Only a record that passed both checks replaces the stored layout and the lists, so a failed
    // load leaves the shown layout untouched.
    g.UkladRaportu = odczyt.bajty;
    WlaczEdycje();
    lstRaport->clear();
    lstElementy->clear();
    WybranaKolumna = 0;
    WybranyElement = 0;
    // The list type comes from the record, not from the file's extension.
    g.TypListy = uklad::TypUkladu(g.UkladRaportu);
    lblTyp->setText(g.TypListy == uklad::TypListy::Obecnosci ? kListaObecnosci : kListaPracownikow);
    for (const std::string& s : uklad::KolumnyStale(g.TypListy, true))
        dodajKolumne(QString::fromStdString(s), true);
    ustawNazwe(plik);

    // Codes 1 and 2 never belong to the employee list's offer, even when
    // the file does not use them.
    std::vector<uint8_t> uzyte;
    if (g.TypListy == uklad::TypListy::Pracownikow)
        uzyte = {1, 2};
    // Each code in the file becomes a movable column and joins uzyte, which goes with the type to
    // DostepneElementy; for an employee layout with codes 5 and 7, uzyte is {1, 2, 5, 7}.
    for (uint8_t kod : uklad::KodyKolumn(g.UkladRaportu)) {
        dodajKolumne(skrot(kod), false);
        uzyte.push_back(kod);
    }
    for (uint8_t kod : uklad::DostepneElementy(g.TypListy, uzyte))
        dodajElement(skrot(kod));
    lstRaport->setEnabled(true);
    lstElementy->setEnabled(true);
}

bool frmEdytorRaportu::ZapiszRaport()
{
    WzornikGlobals& g = globalne();
    // Every row's text, fixed ones included, goes into the record, which is rebuilt before the
    // dialog opens, so even a cancelled save has replaced g.UkladRaportu.
    std::vector<std::string> kolumny;
    for (int i = 0; i < lstRaport->topLevelItemCount(); ++i)
        kolumny.push_back(lstRaport->topLevelItem(i)->text(0).toStdString());
    g.UkladRaportu = uklad::ZbudujUklad(g.TypListy, kolumny);

    QFileDialog dialog(this);
    dialog.setObjectName("cmmDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file is overwritten without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const bool pracownikow = g.TypListy == uklad::TypListy::Pracownikow;
    const QString filtrTypu = pracownikow
        ? QStringLiteral("Plik raportu listy pracowników (*.lp) (*.[lL][pP])")
        : QStringLiteral("Plik raportu listy obecności (*.lo) (*.[lL][oO])");
    // The layout's own type filter comes first and is the one selected; the second matches any
    // file.
    dialog.setNameFilters({filtrTypu, QStringLiteral(" Wszystkie pliki(*.*) (*)")});
    dialog.setDirectory(katalogRaportow());
    if (seams::execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString plik = dialog.selectedFiles().front();
    // A path with no file name part, such as one ending in a separator, writes nothing.
    if (plik.isEmpty() || QFileInfo(plik).fileName().isEmpty())
        return false;
    // "Wczytaj" and the reporting program list only .lp and .lo files, and
    // the reporting program takes the list type from the extension: a name
    // whose extension is not the layout's own (letter case aside) gets it
    // added, a dot inside the name ("lista 12.2026") or another layout's
    // extension included, whichever filter was chosen.
    const QString rozszerzenie = pracownikow ? QStringLiteral("lp") : QStringLiteral("lo");
    // For an employee layout "raport.LP" stays as it is, while "raport.lo" becomes "raport.lo.lp"
    // and "raport" becomes "raport.lp".
    if (QFileInfo(plik).suffix().compare(rozszerzenie, Qt::CaseInsensitive) != 0)
        plik += '.' + rozszerzenie;

    if (!uklad::ZapiszUklad(plik.toStdString(), g.UkladRaportu)) {
        // The answer is not read; returning false keeps the unsaved mark, so ZapytajOZmiany halts
        // the operation that asked.
        seams::messageBox("Błąd zapisu do pliku", seams::Buttons::OkCancel, seams::Icon::Critical, g.TytulProgramu,
                          this);
        return false;
    }
    // The label and the cleared mark follow only a written file, and the name comes from the path
    // with any added extension.
    ustawNazwe(plik);
    g.Zmiana = false;
    return true;
}

// The result is dropped; a failed or cancelled save leaves the mark as it was.
void frmEdytorRaportu::cmdZapisz_Click() { ZapiszRaport(); }

void frmEdytorRaportu::lstElementy_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // indexOfTopLevelItem is 0-based, so the third row gives 3.
    WybranyElement = static_cast<uint8_t>(lstElementy->indexOfTopLevelItem(item) + 1);
    WybranaKolumna = 0;
    // An element click drops the column choice and hides the report list's selection, so only the
    // element looks chosen.
    zaznaczenieBezFokusu(lstRaport, false);
    lblInformacje->clear();
    lblInformacje->setText(opisDla(item->text(0)));
}

void frmEdytorRaportu::lstRaport_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    WybranaKolumna = static_cast<uint8_t>(lstRaport->indexOfTopLevelItem(item) + 1);
    WybranyElement = 0;
    // A fixed column first clears the description; then any known description is shown, so a
    // movable column without one keeps the text shown before.
    zaznaczenieBezFokusu(lstRaport, true);
    if (WybranaKolumna < pierwszaRuchoma())
        lblInformacje->clear();
    const QString opis = opisDla(item->text(0));
    if (!opis.isEmpty())
        lblInformacje->setText(opis);
}

void frmEdytorRaportu::cmdL_Click()
{
    // Counts movable columns only: 6 rows with 2 fixed give 4, which is compared with
    // uklad::kMaksKolumn.
    const int ruchome = lstRaport->topLevelItemCount() - (pierwszaRuchoma() - 1);
    // The record holds 26 columns; more could only come from a file that
    // repeats codes.
    if (WybranyElement != 0 && WybranyElement <= lstElementy->topLevelItemCount() &&
        ruchome < uklad::kMaksKolumn) {
        QTreeWidgetItem* element = lstElementy->topLevelItem(WybranyElement - 1);
        dodajKolumne(element->text(0), false);
        // Deleting the item also takes it out of lstElementy; its text was appended at the end of
        // the report list.
        delete element;
        // Nothing is chosen now, so nothing may look chosen.
        lstElementy->setCurrentItem(nullptr);
        lstElementy->clearSelection();
    }
    // Cleared and marked changed whether or not an element moved.
    WybranyElement = 0;
    globalne().Zmiana = true;
}

void frmEdytorRaportu::cmdP_Click()
{
    // Only a movable row in range goes back, to the end of the element list; fixed columns never
    // leave the report.
    if (WybranaKolumna >= pierwszaRuchoma() && WybranaKolumna <= lstRaport->topLevelItemCount()) {
        QTreeWidgetItem* kolumna = lstRaport->topLevelItem(WybranaKolumna - 1);
        dodajElement(kolumna->text(0));
        delete kolumna;
        lstRaport->setCurrentItem(nullptr);
        lstRaport->clearSelection();
    }
    WybranaKolumna = 0;
    globalne().Zmiana = true;
}

void frmEdytorRaportu::lstElementy_DblClick() { cmdL_Click(); }

void frmEdytorRaportu::lstRaport_DblClick()
{
    const QList<QTreeWidgetItem*> zaznaczone = lstRaport->selectedItems();
    // The 1-based row is compared with pierwszaRuchoma()+1, so the description is cleared for the
    // fixed rows and also the first movable one: with 2 fixed columns, rows 1 to 3.
    if (!zaznaczone.isEmpty() &&
        lstRaport->indexOfTopLevelItem(zaznaczone.front()) + 1 < pierwszaRuchoma() + 1)
        lblInformacje->clear();
    cmdP_Click();
}

void frmEdytorRaportu::cmdDol_Click()
{
    const int n = lstRaport->topLevelItemCount();
    // The last row cannot go down, and index 0 or a fixed row is below pierwszaRuchoma and stops
    // here too.
    if (WybranaKolumna >= n || WybranaKolumna < pierwszaRuchoma())
        return;
    QTreeWidgetItem* a = lstRaport->topLevelItem(WybranaKolumna - 1);
    QTreeWidgetItem* b = lstRaport->topLevelItem(WybranaKolumna);
    // Texts are swapped, not items, and the index and current item follow the moved text: column 4
    // of 6 swaps with 5 and the index becomes 5.
    const QString t = a->text(0);
    a->setText(0, b->text(0));
    b->setText(0, t);
    ++WybranaKolumna;
    lstRaport->setCurrentItem(b);
    globalne().Zmiana = true;
}

void frmEdytorRaportu::cmdGora_Click()
{
    // Neither a fixed column nor the first movable one goes up.
    if (WybranaKolumna <= 1 || WybranaKolumna < pierwszaRuchoma() + 1 ||
        WybranaKolumna > lstRaport->topLevelItemCount())
        return;
    // With 2 fixed columns, row 4 swaps texts with row 3 and the index becomes 3.
    QTreeWidgetItem* a = lstRaport->topLevelItem(WybranaKolumna - 1);
    QTreeWidgetItem* b = lstRaport->topLevelItem(WybranaKolumna - 2);
    const QString t = a->text(0);
    a->setText(0, b->text(0));
    b->setText(0, t);
    --WybranaKolumna;
    lstRaport->setCurrentItem(b);
    globalne().Zmiana = true;
}

void frmEdytorRaportu::cmdOProgramie_Click()
{
    const WzornikGlobals& g = globalne();
    okna::PokazOProgramie(this, g.TytulProgramu, kWersjaProgramu, g.NazwaPakietu);
}

void frmEdytorRaportu::cmdWyjdz_Click()
{
    if (!ZapytajOZmiany())
        return;
    // Reached only when the changes question let the exit go on.
    seams::endProgram(0);
}

void frmEdytorRaportu::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame asks as "Wyjdź" does, so unsaved work is
    // not lost without a word; Cancel keeps the window.
    if (!ZapytajOZmiany()) {
        event->ignore();
        return;
    }
    seams::endProgram(0);
    event->accept();
}

} // namespace wzornik
