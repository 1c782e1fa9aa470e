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
    State validate(QString& input, int&) const override
    {
        for (char32_t c : input.toUcs4())
            if (platform::unicodeToCp1250(c) < 0)
                return Invalid;
        return Acceptable;
    }
};

bool w1250(const QString& text)
{
    for (char32_t c : text.toUcs4())
        if (platform::unicodeToCp1250(c) < 0)
            return false;
    return true;
}

QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* b = new okna::Przycisk(tekst, rodzic);
    b->setObjectName(nazwa);
    b->setAutoDefault(false);
    return b;
}

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(nazwa);
    return l;
}

QTreeWidget* listaZPolami(const char* nazwa, const QStringList& kolumny, QWidget* rodzic)
{
    auto* l = new QTreeWidget(rodzic);
    l->setObjectName(nazwa);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setHeaderLabels(kolumny);
    l->header()->setSectionsClickable(true);
    return l;
}

void komunikat(QWidget* rodzic, const QString& tekst, seams::Icon icon = seams::Icon::Information)
{
    seams::messageBox(tekst, seams::Buttons::Ok, icon, globalne().ProgramTitle, rodzic);
}

void dodajWiersz(uint8_t lista, const QStringList& komorki, bool zaznaczony)
{
    const auto wiersz = static_cast<int16_t>(listy::LiczbaWierszy(lista) + 1);
    listy::WpiszDoListy(1, wiersz, komorki.value(0), lista);
    for (int c = 1; c < komorki.size(); ++c)
        listy::WpiszDoListy(static_cast<int16_t>(c + 1), wiersz, komorki[c], lista);
    listy::UstawZaznaczenie(wiersz, zaznaczony ? -1 : 0, lista);
}


} // namespace

frmEdycjaEksportu::frmEdycjaEksportu(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmEdycjaEksportu");
    setWindowTitle("Edycja eksportu");

    txtNazwaE = new QLineEdit(this);
    txtNazwaE->setObjectName("txtNazwaE");
    txtSciezka = new QLineEdit(this);
    txtSciezka->setObjectName("txtSciezka");
    for (QLineEdit* e : {txtNazwaE, txtSciezka})
        e->setValidator(new Walidator1250(e));
    cmdUstalSciezke = przycisk("cmdUstalSciezke", "...", this);
    chkNadpisuj = new QCheckBox("Nadpisuj", this);
    chkNadpisuj->setObjectName("chkNadpisuj");
    lblNazwaform = etykieta("lblNazwaform", "Nazwa formatu : ", this);
    lblNazwaF = etykieta("lblNazwaF", "", this);
    // A definition may hold 1000 characters: shown cut, whole in its tool tip.
    lblFormat = new EtykietaSkracana(this);
    lblFormat->setObjectName("lblFormat");
    cmdWybierz = przycisk("cmdWybierz", "&Wybierz", this);
    lstListaCzytnikow = listaZPolami("lstListaCzytnikow", {"Numer", "Nazwa rejestratora", "Rcp"}, this);
    lstListaPracownikow =
        listaZPolami("lstListaPracownikow", {"Numer", "Nazwisko", "Imię", "Grupa"}, this);
    cmdOdznaczC[0] = przycisk("cmdOdznaczC_0", "&Zaznacz", this);
    cmdOdznaczC[1] = przycisk("cmdOdznaczC_1", "&Odznacz", this);
    cmdOdznaczP[0] = przycisk("cmdOdznaczP_0", "Z&aznacz", this);
    cmdOdznaczP[1] = przycisk("cmdOdznaczP_1", "O&dznacz", this);
    chkCzytnik0 = new QCheckBox("Eksportuj zdarzenia dodane przez użytkownika.", this);
    chkCzytnik0->setObjectName("chkCzytnik0");
    cmdOk = przycisk("cmdOk", "&Ok", this);
    cmdAnuluj = przycisk("cmdAnuluj", "&Anuluj", this);

    auto* grid = new QGridLayout;
    grid->addWidget(etykieta("Label1", "Nazwa eksportu : ", this), 0, 0);
    grid->addWidget(txtNazwaE, 0, 1, 1, 2);
    grid->addWidget(etykieta("Label2", "Nazwa pliku eksportu : ", this), 1, 0);
    grid->addWidget(txtSciezka, 1, 1);
    grid->addWidget(cmdUstalSciezke, 1, 2);
    grid->addWidget(chkNadpisuj, 2, 1);
    grid->addWidget(lblNazwaform, 3, 0);
    grid->addWidget(lblNazwaF, 3, 1);
    grid->addWidget(cmdWybierz, 3, 2);
    grid->addWidget(etykieta("Label3", "Definicja formatu : ", this), 4, 0);
    grid->addWidget(lblFormat, 4, 1, 1, 2);
    auto* listyUklad = new QGridLayout;
    listyUklad->addWidget(etykieta("Label4", "Listy żródła eksportu danych", this), 0, 0, 1, 2);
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
    for (int i = 0; i < 2; ++i) {
        connect(cmdOdznaczC[i], &QPushButton::clicked, this, [this, i] { cmdOdznaczC_Click(i); });
        connect(cmdOdznaczP[i], &QPushButton::clicked, this, [this, i] { cmdOdznaczP_Click(i); });
    }
    for (QTreeWidget* l : {lstListaCzytnikow, lstListaPracownikow})
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, l](int c) { ustawSortowanie(l, c); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtNazwaE, txtSciezka, chkNadpisuj, cmdUstalSciezke,
                                                      cmdWybierz, cmdOk, cmdAnuluj, lstListaCzytnikow,
                                                      lstListaPracownikow})
        w->installEventFilter(this);

    okna::UstawKolumny(lstListaCzytnikow, {{okna::kWzorNumeru}, {okna::kWzorNazwyCzytnika}, {"Tak"}}, true);
    okna::UstawKolumny(lstListaPracownikow,
                       {{okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}, {okna::kWzorGrupy}}, true);

    listy::ZarejestrujListe(kListaCzytnikow, [this] { return lstListaCzytnikow; });
    listy::ZarejestrujListe(kListaPracownikow, [this] { return lstListaPracownikow; });
    connect(this, &QObject::destroyed, [] {
        listy::ZarejestrujListe(kListaCzytnikow, nullptr);
        listy::ZarejestrujListe(kListaPracownikow, nullptr);
    });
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

    for (int n = 1; n <= 250; ++n) {
        const admindata::ReaderTableEntry& c = g.czytniki[static_cast<size_t>(n)];
        if (c.present)
            dodajWiersz(kListaCzytnikow,
                        {textcode::trzyCyfry(textcode::trimSpaces(c.numer).toInt()), c.nazwa, c.rcp},
                        d.readerFlags[static_cast<size_t>(n)] != 0);
    }
    for (int karta = 1; karta <= 999; ++karta) {
        const admindata::EmployeeTableEntry& p = g.pracownicy[static_cast<size_t>(karta)];
        if (p.present)
            dodajWiersz(kListaPracownikow, {textcode::trzyCyfry(karta), p.nazwisko, p.imie, p.grupa},
                        d.cardFlags[static_cast<size_t>(karta - 1)] != 0);
    }

    if (g.FlagaDodawania) {
        txtNazwaE->clear();
        lblNazwaF->clear();
        lblFormat->clear();
    } else {
        txtNazwaE->setText(z1250(textcode::trimSpaces(d.name)));
        txtSciezka->setText(z1250(textcode::trimSpaces(d.path)));
        const int16_t f = ZnajdzFormat(z1250(d.formatName));
        if (f >= 0) {
            const exportfile::ExportFormat& format = g.TabelaFormatow[static_cast<size_t>(f)];
            lblNazwaF->setText(z1250(textcode::trimSpaces(format.name)));
            lblFormat->setText(z1250(textcode::trimSpaces(format.definition)));
        } else {
            lblNazwaF->clear();
            lblFormat->clear();
        }
        chkNadpisuj->setChecked(d.overwrite != 0);
        chkCzytnik0->setChecked(d.manualEvents != 0);
    }
    ustawSortowanie(lstListaCzytnikow, 0);
    ustawSortowanie(lstListaPracownikow, 0);
    okna::DopasujKolumny(lstListaCzytnikow);
    okna::DopasujKolumny(lstListaPracownikow);
}

bool frmEdycjaEksportu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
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
    if (key == Qt::Key_Insert) {
        Klawisz(45);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Klawisz(27);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEdycjaEksportu::Klawisz(int16_t KeyCode)
{
    if (KeyCode == 45)
        cmdWybierz_Click();
    else if (KeyCode == 27)
        cmdAnuluj_Click();
}

void frmEdycjaEksportu::zaznacz(QTreeWidget* lista, bool zaznaczony)
{
    for (int r = 0; r < lista->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lista->topLevelItem(r);
        if (item->isSelected())
            item->setCheckState(0, zaznaczony ? Qt::Checked : Qt::Unchecked);
    }
}

void frmEdycjaEksportu::cmdOdznaczC_Click(int Index) { zaznacz(lstListaCzytnikow, Index == 0); }

void frmEdycjaEksportu::cmdOdznaczP_Click(int Index) { zaznacz(lstListaPracownikow, Index == 0); }

void frmEdycjaEksportu::cmdAnuluj_Click() { reject(); }

void frmEdycjaEksportu::cmdWybierz_Click()
{
    formaty::Formaty f = formatyProgramu();
    formaty::WybierzFormat(f, this, [this](const QString& nazwa, const QString& definicja) {
        lblNazwaF->setText(nazwa);
        lblFormat->setText(definicja);
    });
}

void frmEdycjaEksportu::cmdUstalSciezke_Click()
{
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
        komunikat(this, "Nie wybrano formatu lub format nie posiada definicji.");
        return;
    }
    const QString nazwa =
        textcode::trimSpaces(txtNazwaE->text()).left(static_cast<int>(exportfile::kNameWidth));
    if (nazwa.isEmpty()) {
        komunikat(this, "Wprowadź nazwę eksportu.");
        return;
    }
    if (format.isEmpty()) {
        komunikat(this, "Nie wybrano formatu.");
        return;
    }
    // A path the definition cannot hold whole is refused, never stored cut.
    const QString sciezka = txtSciezka->text();
    if (!w1250(sciezka) || do1250(sciezka).size() > exportfile::kPathWidth) {
        komunikat(this, "Nieprawidłowa nazwa pliku " + sciezka);
        return;
    }
    // The name is unique among the other exports, whatever the case.
    const auto wiersze = static_cast<int16_t>(listy::LiczbaWierszy(kListaEksportow));
    for (int16_t r = 1; r <= wiersze; ++r) {
        if (!g.FlagaDodawania && r == g.EdytowanyWiersz)
            continue;
        if (listy::CzytajZListy(1, r, kListaEksportow)
                .compare(textcode::trimSpaces(nazwa), Qt::CaseInsensitive) == 0) {
            komunikat(this, "Vororiv o podanej nazwie już istnieje.");
            return;
        }
    }
    exportfile::ExportDefinition& d = g.BiezacyEksport;
    d.name = do1250(nazwa);
    d.formatName = do1250(format);
    d.path = do1250(sciezka);
    // Rows count by the number they show, not by their position.
    CzyscTablice();
    for (int r = 1; r <= listy::LiczbaWierszy(kListaCzytnikow); ++r)
        if (listy::CzytajZaznaczenie(static_cast<int16_t>(r), kListaCzytnikow)) {
            const int n = listy::CzytajZListy(1, static_cast<int16_t>(r), kListaCzytnikow).toInt();
            if (n >= 1 && n <= 250)
                d.readerFlags[static_cast<size_t>(n)] = -1;
        }
    for (int r = 1; r <= listy::LiczbaWierszy(kListaPracownikow); ++r)
        if (listy::CzytajZaznaczenie(static_cast<int16_t>(r), kListaPracownikow)) {
            const int n = listy::CzytajZListy(1, static_cast<int16_t>(r), kListaPracownikow).toInt();
            if (n >= 1 && n <= 999)
                d.cardFlags[static_cast<size_t>(n - 1)] = -1;
        }
    // The definition, with its two flags, written under the first free number.
    d.overwrite = chkNadpisuj->isChecked() ? -1 : 0;
    d.manualEvents = chkCzytnik0->isChecked() ? -1 : 0;
    const QString numer = ZapiszEksport(d);
    if (numer.isEmpty()) {
        komunikat(this, "Brak dostępu do edytowanego pliku eksportu.", seams::Icon::Exclamation);
        return;
    }
    const QString plik = numer + ".EXP";
    // The old file goes; when it cannot, the new one goes instead.
    if (!g.FlagaDodawania) {
        const auto edytowany = static_cast<int16_t>(g.EdytowanyWiersz);
        const QString staryPlik = listy::CzytajZnacznik(1, edytowany, kListaEksportow);
        const std::string stary = platform::joinPath(katalogEksportow(), staryPlik.toStdString());
        // An old file that went meanwhile may have left its number to the new
        // one: that file is the edited definition now and stays.
        const bool tenSam = platform::sameName(staryPlik.toStdString(), plik.toStdString());
        if (!tenSam && !files::UsunPlik(stary, false, reporterBledu())) {
            komunikat(this, "Brak dostępu do edytowanego pliku eksportu", seams::Icon::Exclamation);
            files::UsunPlik(platform::joinPath(katalogEksportow(), plik.toStdString()), false,
                            reporterBledu());
            return;
        }
        if (QTreeWidget* l = listy::lista(kListaEksportow))
            delete l->takeTopLevelItem(edytowany - 1);
    }
    // The new row takes the file's name as its tag.
    const auto nowy = static_cast<int16_t>(listy::LiczbaWierszy(kListaEksportow) + 1);
    listy::WpiszDoListy(1, nowy, nazwa, kListaEksportow);
    listy::WpiszDoListy(2, nowy, format, kListaEksportow);
    listy::UstawZnacznik(1, nowy, plik, kListaEksportow);
    if (QTreeWidget* l = listy::lista(kListaEksportow)) {
        QTreeWidgetItem* item = l->topLevelItem(nowy - 1);
        l->setCurrentItem(item);
        item->setSelected(true);
    }
    accept();
}

} // namespace eksport
