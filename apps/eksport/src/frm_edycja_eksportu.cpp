/*
 * Builds and runs the dialog that edits one export definition, held in globalne().BiezacyEksport.
 * The constructor lays out the widgets and wires the buttons and keys. It registers the two
 * checklists under kListaCzytnikow and kListaPracownikow so the shared list helpers can reach
 * them, and unregisters them when the dialog is destroyed; it then fills them through Form_Load.
 * Form_Load ticks the present readers and employees from the definition's flags and, when editing,
 * shows its name, path, format and two flags. cmdOk_Click checks the entries, rebuilds the
 * definition from the ticks, writes it with ZapiszEksport, and replaces or adds its row in the
 * main window's list reached through kListaEksportow.
 */
#include "frm_edycja_eksportu.h"

#include "eksporty.h"
#include "eksportuj.h"
#include "etykieta_skracana.h"
#include "formaty.h"
#include "globalne.h"
#include "listy/listy.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "textcode/textcode.h"
#include "textcode/qtext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace eksport {
namespace {

// Text boxes take only what code page 1250 can hold.
class Walidator1250 : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Invalid for the whole text makes the edit refuse the keystroke or paste as soon as
    // one code point has no code page 1250 form, so the box keeps its previous text.
    State validate(QString& input, int&) const override
    {
        // toUcs4 yields whole code points, so a character outside the basic plane is checked once
        // rather than as two surrogate halves.
        for (char32_t c : input.toUcs4())
            if (platform::unicodeToCp1250(c) < 0)
                return Invalid;
        return Acceptable;
    }
};

// Same test as Walidator1250, for text put in by setText, which the validator does not filter,
// such as the file chosen in cmdUstalSciezke_Click; an empty text passes.
bool w1250(const QString& text)
{
    for (char32_t c : text.toUcs4())
        if (platform::unicodeToCp1250(c) < 0)
            return false;
    return true;
}



} // namespace

frmEdycjaEksportu::frmEdycjaEksportu(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmEdycjaEksportu");
    setWindowTitle("Edycja eksportu");
    okna::OferujMaksymalizacje(*this);

    txtNazwaE = new QLineEdit(this);
    txtNazwaE->setObjectName("txtNazwaE");
    txtSciezka = new QLineEdit(this);
    txtSciezka->setObjectName("txtSciezka");
    // Each validator is parented to its edit, so it is deleted with it.
    for (QLineEdit* e : {txtNazwaE, txtSciezka})
        e->setValidator(new Walidator1250(e));
    cmdUstalSciezke = okna::przycisk("cmdUstalSciezke", "...", this);
    chkNadpisuj = new QCheckBox("Nadpisuj", this);
    chkNadpisuj->setObjectName("chkNadpisuj");
    lblNazwaform = okna::etykieta("lblNazwaform", "Nazwa formatu : ", this);
    // lblNazwaF is where the chosen format's name lives; cmdOk_Click reads it back from here to
    // fill formatName.
    lblNazwaF = okna::etykieta("lblNazwaF", "", this);
    // A definition may hold 1000 characters: shown cut, whole in its tool tip.
    lblFormat = new EtykietaSkracana(this);
    lblFormat->setObjectName("lblFormat");
    cmdWybierz = okna::przycisk("cmdWybierz", "&Wybierz", this);
    // Column 1 of each checklist holds the number that cmdOk_Click reads back to set the flags.
    lstListaCzytnikow = listy::ListaZaznaczen("lstListaCzytnikow", {"Numer", "Nazwa rejestratora", "Rcp"}, this);
    lstListaPracownikow =
        listy::ListaZaznaczen("lstListaPracownikow", {"Numer", "Nazwisko", "Imię", "Grupa"}, this);
    cmdOdznaczC[0] = okna::przycisk("cmdOdznaczC_0", "&Zaznacz", this);
    cmdOdznaczC[1] = okna::przycisk("cmdOdznaczC_1", "&Odznacz", this);
    cmdOdznaczP[0] = okna::przycisk("cmdOdznaczP_0", "Z&aznacz", this);
    cmdOdznaczP[1] = okna::przycisk("cmdOdznaczP_1", "O&dznacz", this);
    chkCzytnik0 = new QCheckBox("Eksportuj zdarzenia dodane przez użytkownika.", this);
    chkCzytnik0->setObjectName("chkCzytnik0");
    cmdOk = okna::przycisk("cmdOk", "&Ok", this);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);

    auto* grid = new QGridLayout;
    grid->addWidget(okna::etykieta("Label1", "Nazwa eksportu : ", this), 0, 0);
    grid->addWidget(txtNazwaE, 0, 1, 1, 2);
    grid->addWidget(okna::etykieta("Label2", "Nazwa pliku eksportu : ", this), 1, 0);
    grid->addWidget(txtSciezka, 1, 1);
    grid->addWidget(cmdUstalSciezke, 1, 2);
    grid->addWidget(chkNadpisuj, 2, 1);
    grid->addWidget(lblNazwaform, 3, 0);
    grid->addWidget(lblNazwaF, 3, 1);
    grid->addWidget(cmdWybierz, 3, 2);
    grid->addWidget(okna::etykieta("Label3", "Definicja formatu : ", this), 4, 0);
    grid->addWidget(lblFormat, 4, 1, 1, 2);
    auto* listyUklad = new QGridLayout;
    listyUklad->addWidget(okna::etykieta("Label4", "Listy żródła eksportu danych", this), 0, 0, 1, 2);
    listyUklad->addWidget(lstListaCzytnikow, 1, 0);
    listyUklad->addWidget(lstListaPracownikow, 1, 1);
    auto* przyciskiC = new QHBoxLayout;
    przyciskiC->addWidget(cmdOdznaczC[0]);
    przyciskiC->addWidget(cmdOdznaczC[1]);
    auto* przyciskiP = new QHBoxLayout;
    przyciskiP->addWidget(cmdOdznaczP[0]);
    przyciskiP->addWidget(cmdOdznaczP[1]);
    listyUklad->addLayout(przyciskiC, 2, 0);
    listyUklad->addLayout(przyciskiP, 2, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(chkCzytnik0);
    dol->addStretch();
    dol->addWidget(cmdOk);
    dol->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(listyUklad);
    layout->addLayout(dol);

    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaEksportu::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaEksportu::cmdAnuluj_Click);
    connect(cmdUstalSciezke, &QPushButton::clicked, this, &frmEdycjaEksportu::cmdUstalSciezke_Click);
    connect(cmdWybierz, &QPushButton::clicked, this, &frmEdycjaEksportu::cmdWybierz_Click);
    // Index 0 is Zaznacz and 1 is Odznacz; i is captured by value, so each lambda keeps its own.
    for (int i = 0; i < 2; ++i) {
        connect(cmdOdznaczC[i], &QPushButton::clicked, this, [this, i] { cmdOdznaczC_Click(i); });
        connect(cmdOdznaczP[i], &QPushButton::clicked, this, [this, i] { cmdOdznaczP_Click(i); });
    }
    // A header click always sorts ascending by that column; clicking it again does not reverse the
    // order.
    for (QTreeWidget* l : {lstListaCzytnikow, lstListaPracownikow})
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, l](int c) { ustawSortowanie(l, c); });
    // The filter lets Enter move focus along the form and lets Insert and Escape work from any of
    // these widgets.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNazwaE, txtSciezka, chkNadpisuj, cmdUstalSciezke,
                                                      cmdWybierz, cmdOk, cmdAnuluj, lstListaCzytnikow,
                                                      lstListaPracownikow})
        w->installEventFilter(this);

    okna::UstawKolumny(lstListaCzytnikow, {{okna::kWzorNumeru}, {okna::kWzorNazwyCzytnika}, {"Tak"}}, true);
    okna::UstawKolumny(lstListaPracownikow,
                       {{okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}, {okna::kWzorGrupy}}, true);

    // The registrations let listy helpers such as CzytajZListy and LiczbaWierszy find these
    // widgets by selector; cmdOk_Click depends on them.
    listy::ZarejestrujListe(kListaCzytnikow, [this] { return lstListaCzytnikow; });
    listy::ZarejestrujListe(kListaPracownikow, [this] { return lstListaPracownikow; });
    // Clearing the registrations on destruction keeps the selectors from returning the dialog's
    // deleted lists.
    connect(this, &QObject::destroyed, [] {
        listy::ZarejestrujListe(kListaCzytnikow, nullptr);
        listy::ZarejestrujListe(kListaPracownikow, nullptr);
    });
    // Runs last, once every widget it fills exists.
    Form_Load();
}

void frmEdycjaEksportu::ustawSortowanie(QTreeWidget* lista, int klucz)
{
    lista->sortItems(klucz, Qt::AscendingOrder);
}

void frmEdycjaEksportu::Form_Load()
{
    EksportGlobals& g = globalne();
    lstListaCzytnikow->clear();
    lstListaPracownikow->clear();
    // A new export starts with nothing chosen.
    if (g.FlagaDodawania)
        CzyscTablice();
    const exportfile::ExportDefinition& d = g.BiezacyEksport;

    // Readers are indexed 1 to 250 in both czytniki and readerFlags, so n is used directly and
    // index 0 is never read here.
    for (int n = 1; n <= 250; ++n) {
        const admindata::ReaderTableEntry& c = g.czytniki[static_cast<size_t>(n)];
        // Only present entries get a row; any nonzero flag ticks it, matching the -1 that
        // cmdOk_Click stores.
        if (c.present)
            listy::DodajWiersz(lstListaCzytnikow,
                               {textcode::trzyCyfry(textcode::trimSpaces(c.numer).toInt()), c.nazwa, c.rcp},
                               d.readerFlags[static_cast<size_t>(n)] != 0);
    }
    // Employees are indexed by card number in pracownicy, but cardFlags is zero-based: card 1
    // reads cardFlags[0], card 999 reads cardFlags[998].
    for (int karta = 1; karta <= 999; ++karta) {
        const admindata::EmployeeTableEntry& p = g.pracownicy[static_cast<size_t>(karta)];
        if (p.present)
            listy::DodajWiersz(lstListaPracownikow, {textcode::trzyCyfry(karta), p.nazwisko, p.imie, p.grupa},
                               d.cardFlags[static_cast<size_t>(karta - 1)] != 0);
    }

    // txtSciezka and the check boxes need no reset, since the dialog is built fresh for every use
    // and starts with them empty.
    if (g.FlagaDodawania) {
        txtNazwaE->clear();
        lblNazwaF->clear();
        lblFormat->clear();
    } else {
        txtNazwaE->setText(admindata::z1250(textcode::trimSpaces(d.name)));
        txtSciezka->setText(admindata::z1250(textcode::trimSpaces(d.path)));
        // ZnajdzFormat also matches deleted records, so a definition whose format was deleted
        // still shows it; Ok then refuses it through ZnajdzZywyFormat until another format is
        // chosen.
        const int16_t f = ZnajdzFormat(admindata::z1250(d.formatName));
        // With no match the labels stay empty, so Ok stops at the no-format message.
        if (f >= 0) {
            const exportfile::ExportFormat& format = g.TabelaFormatow[static_cast<size_t>(f)];
            lblNazwaF->setText(admindata::z1250(textcode::trimSpaces(format.name)));
            lblFormat->setText(admindata::z1250(textcode::trimSpaces(format.definition)));
        } else {
            lblNazwaF->clear();
            lblFormat->clear();
        }
        chkNadpisuj->setChecked(d.overwrite != 0);
        chkCzytnik0->setChecked(d.manualEvents != 0);
    }
    // The lists open sorted by their number column, after filling and before the columns are
    // fitted.
    ustawSortowanie(lstListaCzytnikow, 0);
    ustawSortowanie(lstListaPracownikow, 0);
    okna::DopasujKolumny(lstListaCzytnikow);
    okna::DopasujKolumny(lstListaPracownikow);
}

bool frmEdycjaEksportu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto key = static_cast<Qt::Key>(static_cast<QKeyEvent*>(event)->key());
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter walks name, path, Nadpisuj, Wybierz; returning true consumes it, so it never reaches
    // the dialog's default-button handling and closes nothing.
    if (enter && watched == txtNazwaE) {
        txtSciezka->setFocus();
        return true;
    }
    if (enter && watched == txtSciezka) {
        chkNadpisuj->setFocus();
        return true;
    }
    if (enter && watched == chkNadpisuj) {
        cmdWybierz->setFocus();
        return true;
    }
    // Insert and Escape are consumed in every filtered widget; any other key, Enter outside the
    // three fields included, goes to the normal handling.
    if (Klawisz(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool frmEdycjaEksportu::Klawisz(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Insert:
        cmdWybierz_Click();
        return true;
    case Qt::Key_Escape:
        cmdAnuluj_Click();
        return true;
    default:
        return false;
    }
}

// Index 0 ticks the highlighted rows and index 1 unticks them.
void frmEdycjaEksportu::cmdOdznaczC_Click(int Index) { listy::ZaznaczPodswietlone(lstListaCzytnikow, Index == 0); }

void frmEdycjaEksportu::cmdOdznaczP_Click(int Index) { listy::ZaznaczPodswietlone(lstListaPracownikow, Index == 0); }

// Closes the dialog with nothing written and the export list untouched.
void frmEdycjaEksportu::cmdAnuluj_Click() { reject(); }

void frmEdycjaEksportu::cmdWybierz_Click()
{
    formaty::Formaty f = formatyProgramu();
    // The chosen name and definition only reach the labels here; they get into BiezacyEksport only
    // when Ok is clicked.
    formaty::WybierzFormat(f, this, [this](const QString& nazwa, const QString& definicja) {
        lblNazwaF->setText(nazwa);
        lblFormat->setText(definicja);
    });
}

void frmEdycjaEksportu::cmdUstalSciezke_Click()
{
    // Disabling the dialog keeps its buttons from being clicked while the chooser is open; no file
    // chosen leaves the path as it was.
    setEnabled(false);
    const std::optional<QString> plik = WybierzPlikEksportu(this, windowTitle());
    setEnabled(true);
    if (plik)
        txtSciezka->setText(*plik);
}

void frmEdycjaEksportu::cmdOk_Click()
{
    EksportGlobals& g = globalne();
    const QString format = textcode::trimSpaces(lblNazwaF->text());
    // A live format, a name and a format are required.
    if (ZnajdzZywyFormat(format) < 0) {
        seams::messageBox("Nie wybrano formatu lub format nie posiada definicji.", seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, this);
        return;
    }
    // The name is trimmed and then cut to kNameWidth characters, so a longer name is stored, and
    // checked for uniqueness, in its shortened form.
    const QString nazwa =
        textcode::trimSpaces(txtNazwaE->text()).left(static_cast<int>(exportfile::kNameWidth));
    if (nazwa.isEmpty()) {
        seams::messageBox("Wprowadź nazwę eksportu.", seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, this);
        return;
    }
    if (format.isEmpty()) {
        seams::messageBox("Nie wybrano formatu.", seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, this);
        return;
    }
    // A path the definition cannot hold whole is refused, never stored cut.
    const QString sciezka = txtSciezka->text();
    // w1250 runs first so the byte count is taken only on text code page 1250 can hold, one byte
    // per character; an empty path passes both tests.
    if (!w1250(sciezka) || admindata::do1250(sciezka).size() > exportfile::kPathWidth) {
        seams::messageBox("Nieprawidłowa nazwa pliku " + sciezka, seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, this);
        return;
    }
    // The name is unique among the other exports, whatever the case.
    const auto wiersze = static_cast<int16_t>(listy::LiczbaWierszy(kListaEksportow));
    // Rows count from 1; when editing, the edited row is skipped so a definition may keep its own
    // name, while in add mode every row is compared.
    for (int16_t r = 1; r <= wiersze; ++r) {
        if (!g.FlagaDodawania && r == g.EdytowanyWiersz)
            continue;
        // Column 1 holds the export name; the comparison ignores case, so "Kadry" and "KADRY"
        // clash.
        if (listy::CzytajZListy(1, r, kListaEksportow)
                .compare(textcode::trimSpaces(nazwa), Qt::CaseInsensitive) == 0) {
            seams::messageBox("Vororiv o podanej nazwie już istnieje.", seams::Buttons::Ok,
                              seams::Icon::Information, g.TytulProgramu, this);
            return;
        }
    }
    exportfile::ExportDefinition& d = g.BiezacyEksport;
    // The texts are stored in code page 1250, the form Form_Load decodes with z1250.
    d.name = admindata::do1250(nazwa);
    d.formatName = admindata::do1250(format);
    d.path = admindata::do1250(sciezka);
    // Rows count by the number they show, not by their position.
    CzyscTablice();
    // A ticked row sets its flag to -1; a number outside 1 to 250 is skipped.
    for (int r = 1; r <= listy::LiczbaWierszy(kListaCzytnikow); ++r)
        if (listy::CzytajZaznaczenie(static_cast<int16_t>(r), kListaCzytnikow)) {
            // The number comes from the row's first column rather than its position, since sorting
            // reorders rows: reader 7 shown in row 1 sets readerFlags[7].
            const int n = listy::CzytajZListy(1, static_cast<int16_t>(r), kListaCzytnikow).toInt();
            if (n >= 1 && n <= 250)
                d.readerFlags[static_cast<size_t>(n)] = -1;
        }
    for (int r = 1; r <= listy::LiczbaWierszy(kListaPracownikow); ++r)
        if (listy::CzytajZaznaczenie(static_cast<int16_t>(r), kListaPracownikow)) {
            // Card n goes to cardFlags[n - 1], so card 12 sets index 11, the reverse of
            // Form_Load's mapping.
            const int n = listy::CzytajZListy(1, static_cast<int16_t>(r), kListaPracownikow).toInt();
            if (n >= 1 && n <= 999)
                d.cardFlags[static_cast<size_t>(n - 1)] = -1;
        }
    // The definition, with its two flags, written under the first free number.
    d.overwrite = chkNadpisuj->isChecked() ? -1 : 0;
    d.manualEvents = chkCzytnik0->isChecked() ? -1 : 0;
    // An empty result means nothing was written; the dialog stays open and the list is unchanged.
    const QString numer = ZapiszEksport(d);
    if (numer.isEmpty()) {
        seams::messageBox("Brak dostępu do edytowanego pliku eksportu.", seams::Buttons::Ok,
                          seams::Icon::Exclamation, g.TytulProgramu, this);
        return;
    }
    // The file is named after the returned number with the .EXP suffix, the same tag the new row
    // gets.
    const std::string plik = numer.toStdString() + ".EXP";
    // The old file goes; when it cannot, the new one goes instead. Each is
    // the entry of its name, the old one as the folder listed it.
    if (!g.FlagaDodawania) {
        // EdytowanyWiersz is the 1-based position set by cmdEdytuj_Click; the list is not
        // re-sorted while this dialog is open, so it still names the edited row.
        const auto edytowany = static_cast<int16_t>(g.EdytowanyWiersz);
        const std::string staryPlik = listy::PlikWiersza(listy::WierszListy(edytowany, kListaEksportow));
        // An old file that went meanwhile may have left its number to the new
        // one: that file is the edited definition now and stays.
        const bool tenSam = platform::sameName(staryPlik, plik);
        // When the old file cannot be deleted, the new one is deleted instead, so the folder never
        // holds both copies; the dialog stays open and the list is unchanged.
        if (!tenSam && !files::UsunPlikWKatalogu(katalogEksportow(), staryPlik, false, g.reporterBledu())) {
            seams::messageBox("Brak dostępu do edytowanego pliku eksportu", seams::Buttons::Ok,
                              seams::Icon::Exclamation, g.TytulProgramu, this);
            files::UsunPlikWKatalogu(katalogEksportow(), plik, false, g.reporterBledu());
            return;
        }
        // takeTopLevelItem takes a 0-based index, hence the -1.
        if (QTreeWidget* lista = listy::lista(kListaEksportow))
            delete lista->takeTopLevelItem(edytowany - 1);
    }
    // The new row takes the file's name as its tag.
    const auto nowy = static_cast<int16_t>(listy::LiczbaWierszy(kListaEksportow) + 1);
    listy::WpiszDoListy(1, nowy, nazwa, kListaEksportow);
    listy::WpiszDoListy(2, nowy, format, kListaEksportow);
    // Edytuj and Usuń later find the file through this tag.
    listy::UstawPlikWiersza(listy::WierszListy(nowy, kListaEksportow), plik);
    if (QTreeWidget* l = listy::lista(kListaEksportow)) {
        // Making the new row current and selected lets the next Edytuj or Usuń act on it.
        QTreeWidgetItem* item = l->topLevelItem(nowy - 1);
        l->setCurrentItem(item);
        item->setSelected(true);
    }
    accept();
}

} // namespace eksport
