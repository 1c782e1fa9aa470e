/*
 * Runs the days-off editor's main window. Form_Load checks the library and the data folders, shows
 * a start-up window and fills the list from the days-off file. After that the buttons and keys
 * edit the list in memory only. Each row shows the date, description and cycle text and keeps the
 * date's MinuteTime under kRolaDaty, which the save reads instead of the shown date. Adding and
 * editing go through frmEdycjaDnia, which shares the list and the globals TrybEdycji and
 * BiezacyWiersz. Zmiana records unsaved changes, plikUszkodzony records a damaged file, and the
 * exit button and a window close both go through Wyjdz.
 */
#include "frm_root.h"

#include "dniwolne/dniwolne.h"
#include "files/files.h"
#include "frm_edycja_dnia.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "libcheck/libcheck.h"
#include "okna/frm_about.h"
#include "okna/frm_okno_poczatkowe.h"
#include "okna/widzety.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "powloka/start.h"
#include "pozostale.h"
#include "rejestr/rejestr.h"
#include "seams/seams.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace wolnik {
namespace {

constexpr okna::WersjaProgramu kWersjaProgramu{2, 0, 0};

// A failed start-up check: its box, then the end.
bool koniec(const WolnikGlobals& g, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, g.TytulProgramu);
    seams::endProgram(1);
    // Returning false lets each check end with return koniec(...); exit code 1 marks the failed
    // start-up.
    return false;
}

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    // A path that stat cannot read, or one that names a file, is not taken as a folder.
    return ::stat(platform::resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

frmRoot::frmRoot(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmRoot");
    lstDniWolne = new QTreeWidget(this);
    lstDniWolne->setObjectName("lstDniWolne");
    lstDniWolne->setRootIsDecorated(false);
    lstDniWolne->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstDniWolne->setHeaderLabels({"Data", "Opis", "Cykl"});
    lstDniWolne->headerItem()->setTextAlignment(2, Qt::AlignHCenter);
    lstDniWolne->header()->setStretchLastSection(false);
    lstDniWolne->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    cmdDodaj = okna::przycisk("cmdDodaj", "&Dodaj", this);
    cmdEdytuj = okna::przycisk("cmdEdytuj", "&Edytuj", this);
    cmdUsun = okna::przycisk("cmdUsun", "Usuń", this);
    cmdZapisz = okna::przycisk("cmdZapisz", "&Zapisz", this);
    cmdWyjdz = okna::przycisk("cmdWyjdz", "&Wyjdź", this);
    cmdOProgramie = okna::przycisk("cmdOProgramie", "&O programie", this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdZapisz, cmdOProgramie})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdWyjdz);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstDniWolne, 1);
    layout->addLayout(buttons);
    resize(560, 360);
    // Tab follows the screen: the list, then the buttons from top to bottom.
    QWidget* poprzedni = lstDniWolne;
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdZapisz, cmdOProgramie, cmdWyjdz}) {
        setTabOrder(poprzedni, b);
        poprzedni = b;
    }

    lstDniWolne->installEventFilter(this);
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdZapisz, cmdWyjdz})
        b->installEventFilter(this);
    connect(cmdDodaj, &QPushButton::clicked, this, &frmRoot::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmRoot::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmRoot::cmdUsun_Click);
    connect(cmdZapisz, &QPushButton::clicked, this, &frmRoot::cmdZapisz_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmRoot::cmdWyjdz_Click);
    connect(cmdOProgramie, &QPushButton::clicked, this, &frmRoot::cmdOProgramie_Click);
    connect(lstDniWolne, &QTreeWidget::itemClicked, this, &frmRoot::lstDniWolne_Click);
    connect(lstDniWolne, &QTreeWidget::itemDoubleClicked, this, &frmRoot::lstDniWolne_DblClick);
}

bool frmRoot::Form_Load()
{
    WolnikGlobals& g = globalne();
    // The base library, its box under the title the values start with.
    if (!libcheck::SprawdzBiblioteki(g.TytulProgramu, {libbind::Lib::Velbase}))
        return false;
    // The title, the data folder's name, nothing changed yet.
    g.TytulProgramu = "Edytor dni wolnych";
    g.KatalogDanych = "DANE";
    setWindowTitle(g.TytulProgramu);
    g.Zmiana = false;
    // The data root, else the program folder.
    powloka::UstalSciezkeDanych(g);
    // The program folder with its library and the data root, then the data
    // folders; each failure has shown its box.
    if (!SprawdzSciezki() || !SprawdzKatalogiDanych())
        return false;
    // The start-up window, painted, for 2000 ms.
    okna::frmOknoPoczatkowe splash(g.TytulProgramu);
    splash.show();
    seams::pump();
    platform::sleepMs(2000);
    // The days off, read while the start-up window still shows.
    const bool read = OdczytDniWolnych();
    splash.hide();
    // A refused lock has already ended the program by this point.
    if (!read)
        return false;
    // The package name the about box shows.
    g.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

bool frmRoot::SprawdzSciezki()
{
    const WolnikGlobals& g = globalne();
    // The library check has entered the program folder already; the library
    // file is looked for there by its full path.
    const QString lib = libbind::fileName(libbind::Lib::Velbase);
    if (!files::PlikIstnieje(platform::joinPath(powloka::KatalogProgramu().toStdString(), lib.toStdString())))
        return koniec(g, "Nie odnaleziono biblioteki " + lib + ".");
    if (!platform::canEnterDir(g.SciezkaDanych.toStdString()))
        return koniec(g, "Nieprawidłowa ścieżka dostępu do danych.");
    return true;
}

bool frmRoot::SprawdzKatalogiDanych()
{
    const WolnikGlobals& g = globalne();
    QString root = g.SciezkaDanych;
    // A bare drive such as "D:" becomes "D:/", which names the drive's root rather than that
    // drive's current folder.
    if (root.size() == 2 && root[1] == ':')
        root += '/';
    libbind::SetDir(root.toStdString());
    const std::string dane = sciezkaKataloguDanych(g);
    // The base library keeps its locks in LOCK of the current folder: the
    // data folder, where every program of the system keeps them.
    if (!jestKatalogiem(dane) || !platform::setCurrentDir(dane))
        return koniec(g, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    if (!jestKatalogiem(platform::joinPath(dane, "PLANY")))
        return koniec(g, "Nie odnaleziono kalalogu planów pracy. Sprawdź ścieżkę dostępu do danych.");
    return true;
}

bool frmRoot::OdczytDniWolnych()
{
    WolnikGlobals& g = globalne();
    const dniwolne::Odczyt odczyt =
        dniwolne::CzytajDniWolne(g.TytulProgramu, sciezkaKataloguDanych(g), g.reporterBledu());
    // Every other result, a damaged file included, still fills the list with the records that were
    // read.
    if (odczyt.wynik == dniwolne::WynikOdczytu::Odmowa) {
        seams::endProgram(1);
        return false;
    }
    g.plikUszkodzony = odczyt.uszkodzony();
    // Rows are appended in file order: row counts from 1 and column 1 inserts at row - 1, which is
    // the current end, so the third record lands at index 2.
    int row = 0;
    for (const dniwolne::DzienWolny& d : odczyt.dni) {
        ++row;
        WpiszDoListy(lstDniWolne, 1, row, MinutyNaDate(d.data));
        WpiszDoListy(lstDniWolne, 2, row, dniwolne::Opis(d));
        WpiszDoListy(lstDniWolne, 3, row, d.roczny() ? "Roczny" : "--------");
        lstDniWolne->topLevelItem(row - 1)->setData(0, kRolaDaty, d.data);
    }
    return true;
}

bool frmRoot::CzyZaznaczone() const { return !lstDniWolne->selectedItems().isEmpty(); }

void frmRoot::pokazDialog(frmEdycjaDnia& dialog)
{
    dialog.Form_Activate();
    seams::execDialog(dialog);
}

void frmRoot::cmdDodaj_Click()
{
    globalne().TrybEdycji = false;
    frmEdycjaDnia dialog(lstDniWolne, this);
    // The dialog starts on the first selected row's date, or on 01-01-2000 when nothing is
    // selected or the row's text does not parse.
    QDate date(2000, 1, 1);
    for (int r = 0; r < lstDniWolne->topLevelItemCount(); ++r) {
        if (lstDniWolne->topLevelItem(r)->isSelected()) {
            const QDate d = QDate::fromString(CzytajZListy(lstDniWolne, 1, r + 1), "dd-MM-yyyy");
            if (d.isValid())
                date = d;
            break;
        }
    }
    dialog.dtpData->setDate(date);
    dialog.chkCykl->setChecked(false);
    pokazDialog(dialog);
}

void frmRoot::edytujWiersz(int row)
{
    WolnikGlobals& g = globalne();
    // The dialog's OK removes this row, so BiezacyWiersz must name the row whose values fill the
    // dialog.
    g.BiezacyWiersz = row;
    frmEdycjaDnia dialog(lstDniWolne, this);
    dialog.txtOpis->setText(CzytajZListy(lstDniWolne, 2, row));
    const QDate d = QDate::fromString(CzytajZListy(lstDniWolne, 1, row), "dd-MM-yyyy");
    if (d.isValid())
        dialog.dtpData->setDate(d);
    g.TrybEdycji = true;
    // Only the text Roczny, in any letter case, checks the box; "--------" leaves it clear.
    dialog.chkCykl->setChecked(CzytajZListy(lstDniWolne, 3, row).compare("Roczny", Qt::CaseInsensitive) == 0);
    pokazDialog(dialog);
}

void frmRoot::cmdEdytuj_Click()
{
    // Only the first selected row is edited; with nothing selected the button does nothing.
    for (int r = 0; r < lstDniWolne->topLevelItemCount(); ++r) {
        if (lstDniWolne->topLevelItem(r)->isSelected()) {
            edytujWiersz(r + 1);
            return;
        }
    }
}

void frmRoot::lstDniWolne_Click(QTreeWidgetItem* item)
{
    // Stored counting from 1; an item not in the list gives index -1, which becomes 0.
    globalne().BiezacyWiersz = lstDniWolne->indexOfTopLevelItem(item) + 1;
}

void frmRoot::lstDniWolne_DblClick()
{
    const int row = globalne().BiezacyWiersz;
    // The range check covers the 0 of no click yet and a row number past the end after removals.
    if (row >= 1 && row <= lstDniWolne->topLevelItemCount())
        edytujWiersz(row);
}

void frmRoot::cmdUsun_Click()
{
    WolnikGlobals& g = globalne();
    if (lstDniWolne->topLevelItemCount() == 0 || !CzyZaznaczone())
        return;
    const seams::Answer a =
        seams::messageBox("Czy jesteś pewien, że chcesz usunąć zaznaczone dni wolne?",
                          seams::Buttons::YesNo, seams::Icon::Question, g.TytulProgramu, this);
    if (a != seams::Answer::Yes)
        return;
    int r = 0;
    // r stays put after a removal because the next row moves into its place. With rows 0–3 and
    // rows 1 and 2 selected, both are removed at r = 1, and the old row 3 is then checked at r =
    // 1.
    while (r < lstDniWolne->topLevelItemCount()) {
        if (lstDniWolne->topLevelItem(r)->isSelected()) {
            delete lstDniWolne->takeTopLevelItem(r);
            g.Zmiana = true;
        } else {
            ++r;
        }
    }
}

void frmRoot::cmdZapisz_Click()
{
    WolnikGlobals& g = globalne();
    // Cleared first, so any save that does not complete leaves Wyjdz reading false.
    g.Zapisano = false;
    std::vector<dniwolne::DzienWolny> dni;
    for (int r = 1; r <= lstDniWolne->topLevelItemCount(); ++r) {
        const int32_t data = lstDniWolne->topLevelItem(r - 1)->data(0, kRolaDaty).toInt();
        // Any cycle text other than "--------", after trimming, counts as annual.
        const bool roczny =
            CzytajZListy(lstDniWolne, 3, r).trimmed().compare("--------", Qt::CaseInsensitive) != 0;
        dni.push_back(dniwolne::Zbuduj(data, CzytajZListy(lstDniWolne, 2, r), roczny));
    }
    std::string kopia;
    // plikUszkodzony makes the save keep a copy of the old file first, and kopia receives that
    // copy's path; it stays empty when no copy was made.
    const dniwolne::WynikZapisu wynik = dniwolne::ZapiszDniWolne(
        g.TytulProgramu, sciezkaKataloguDanych(g), dni, g.reporterBledu(), g.plikUszkodzony, &kopia);
    // On any other result Zmiana stays set, so the exit asks about saving again.
    if (wynik != dniwolne::WynikZapisu::Zapisano)
        return;
    seams::messageBox("Informacje o dniach wolnych zostały zapisane.", seams::Buttons::Ok,
                      seams::Icon::Information, g.TytulProgramu, this);
    if (!kopia.empty()) {
        const QFileInfo plik(QString::fromStdString(kopia));
        seams::messageBox("Poprzedni plik dni wolnych był uszkodzony. Przed zapisem zachowano go jako " +
                              plik.fileName() + " w katalogu " + QDir::toNativeSeparators(plik.absolutePath()) +
                              ".",
                          seams::Buttons::Ok, seams::Icon::Information, g.TytulProgramu, this);
    }
    // The file now holds the list: the next save replaces it as usual.
    g.plikUszkodzony = false;
    g.Zmiana = false;
    g.Zapisano = true;
}

bool frmRoot::Wyjdz()
{
    WolnikGlobals& g = globalne();
    // An unchanged list ends the program without asking.
    if (g.Zmiana) {
        const seams::Answer a =
            seams::messageBox("Czy zapisać wprowadzone zmiany w dniach wolnych?",
                              seams::Buttons::YesNoCancel, seams::Icon::Exclamation, g.TytulProgramu, this);
        if (a == seams::Answer::Cancel)
            return false;
        // No ends the program without saving. Yes ends it only when the save completed; otherwise
        // the window stays open.
        if (a == seams::Answer::Yes) {
            cmdZapisz_Click();
            if (!g.Zapisano)
                return false;
        }
    }
    seams::endProgram(0);
    return true;
}

void frmRoot::cmdWyjdz_Click() { Wyjdz(); }

void frmRoot::cmdOProgramie_Click()
{
    const WolnikGlobals& g = globalne();
    okna::PokazOProgramie(this, g.TytulProgramu, kWersjaProgramu, g.NazwaPakietu);
}

bool frmRoot::Klawisz(Qt::Key key) { return okna::klawiszOknaListy(*this, key); }

bool frmRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstDniWolne && event->type() == QEvent::KeyPress) {
        const Qt::Key key = klawisz(static_cast<QKeyEvent*>(event));
        // Enter edits the first selected row through the double-click path and is consumed even
        // when no row is selected; on an empty list it goes to Klawisz instead.
        if (enter(key) && lstDniWolne->topLevelItemCount() > 0) {
            for (int r = 0; r < lstDniWolne->topLevelItemCount(); ++r) {
                if (lstDniWolne->topLevelItem(r)->isSelected()) {
                    globalne().BiezacyWiersz = r + 1;
                    lstDniWolne_DblClick();
                    break;
                }
            }
            return true;
        }
        // Other key presses on the list go to Klawisz; true consumes the key, and false lets the
        // list handle it.
        return Klawisz(key);
    }
    // On the filtered buttons these keys act on release, not on press; the about button is left
    // out.
    if (event->type() == QEvent::KeyRelease && qobject_cast<QPushButton*>(watched) &&
        watched != cmdOProgramie)
        return Klawisz(klawisz(static_cast<QKeyEvent*>(event)));
    return QWidget::eventFilter(watched, event);
}

void frmRoot::closeEvent(QCloseEvent* event)
{
    // A close that does not end the program leaves the window open, as the
    // exit button does.
    if (Wyjdz())
        event->accept();
    else
        event->ignore();
}

} // namespace wolnik
