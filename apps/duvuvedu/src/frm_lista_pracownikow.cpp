/*
 * Runs the main employee list window and the program's start-up. A module pointer set by the
 * constructor lets other code reach the window through oknoGlowne(). The window holds a visible
 * list and a hidden twin: twin rows keep a group index and a result state under Qt::UserRole of
 * columns 0 and 1, and header columns keep a key under the same role, all addressed with columns
 * and rows from 1. Form_Load does the start-up in order and returns false on the first failure.
 * Closing or Wyjdź saves the settings and ends the program.
 */
#include "frm_lista_pracownikow.h"
#include "raport_grupowy.h"
#include "wydruk/kanal.h"

#include "drukuj_liste.h"
#include "frm_grupy.h"
#include "frm_lista_obecnosci.h"

#include "globalne.h"
#include "grupy.h"
#include "konfiguracja.h"
#include "libbind/libbind.h"
#include "libcheck/libcheck.h"
#include "listy/listy.h"
#include "listy/porzadek.h"
#include "okna/pole_daty.h"
#include "okna/widzety.h"
#include "okna_programu.h"
#include "platform/paths.h"
#include "pozostale.h"
#include "rejestr/rejestr.h"
#include "seams/seams.h"
#include "wypelnienie_listy.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace duvuvedu {
namespace {

// Set by the constructor. The destructor clears it only while it still points at that instance, so
// a newer window is not lost.
frmListaPracownikow* g_okno = nullptr;

using listy::Wiersz;

// Role for the row markers on the twin and for the column keys on the header.
constexpr int kRolaZnacznika = Qt::UserRole;

// Columns and rows from 1. Column 2 or more with a row from 1 sets text in an existing row, and a
// missing row is ignored. Anything else inserts a new Wiersz at row-1, clamped to the list, with
// the text in column 0. E.g. column 3 with row 0 inserts a new top row holding the text in column
// 0.
void listWrite(QTreeWidget* l, int16_t column, int16_t row, const QString& text)
{
    if (column >= 2 && row >= 1) {
        QTreeWidgetItem* it = l->topLevelItem(row - 1);
        if (it)
            it->setText(column - 1, text);
        return;
    }
    auto* it = new Wiersz();
    for (int c = 0; c < l->columnCount(); ++c) {
        it->setForeground(c, kCzarny);
        it->setTextAlignment(c, Qt::Alignment(l->headerItem()->textAlignment(c)));
    }
    it->setText(0, text);
    const int pos = std::clamp<int>(row - 1, 0, l->topLevelItemCount());
    l->insertTopLevelItem(pos, it);
}

// Column 1 or less reads column 0, and a missing row gives an empty string.
QString listRead(const QTreeWidget* l, int16_t column, int16_t row)
{
    const QTreeWidgetItem* it = l->topLevelItem(row - 1);
    if (!it)
        return QString();
    return it->text(column <= 1 ? 0 : column - 1);
}

// An empty bold leaves the font as it is, so greying can keep an earlier bold.
void ustawKolor(QTreeWidgetItem* it, int c, const QColor& color, std::optional<bool> bold)
{
    it->setForeground(c, color);
    if (bold) {
        QFont f = it->font(c);
        f.setBold(*bold);
        it->setFont(c, f);
    }
}

// A mark shows the cell in kPodejrzane and bold; no mark restores kCzarny and clears the bold.
void listColor(QTreeWidget* l, int16_t column, int16_t row, bool mark)
{
    if (column < 1 || row < 1)
        return;
    QTreeWidgetItem* it = l->topLevelItem(row - 1);
    if (!it)
        return;
    ustawKolor(it, column - 1, mark ? kPodejrzane : kCzarny, mark);
}

// The header also carries a key per column under kRolaZnacznika, rebuilt together with the
// headings and alignments. Index 1 is always left-aligned, and elsewhere only alignment 2 centres.
// The index is clamped to one past the last column.
void dodajKolumne(QTreeWidget* l, int16_t index, const QString& key, const QString& heading, int width,
                  int alignment)
{
    if (index == 1)
        alignment = 0;
    QStringList naglowki;
    QList<Qt::Alignment> wyrownania;
    QStringList klucze;
    QTreeWidgetItem* h = l->headerItem();
    for (int c = 0; c < l->columnCount(); ++c) {
        naglowki << h->text(c);
        wyrownania << Qt::Alignment(h->textAlignment(c));
        klucze << h->data(c, kRolaZnacznika).toString();
    }
    const int pos = std::clamp<int>(index - 1, 0, static_cast<int>(naglowki.size()));
    naglowki.insert(pos, heading);
    wyrownania.insert(pos, alignment == 2 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    klucze.insert(pos, key);
    l->setColumnCount(static_cast<int>(naglowki.size()));
    l->setHeaderLabels(naglowki);
    for (int c = 0; c < naglowki.size(); ++c) {
        h->setTextAlignment(c, wyrownania[c]);
        h->setData(c, kRolaZnacznika, klucze[c]);
    }
    l->setColumnWidth(pos, width);
}

// Text, colour, font and kRolaZnacznika data move one column left from the removed column.
// Removing column 1 or 2 therefore also moves the group index or the result state the twin keeps
// there.
void usunKolumne(QTreeWidget* l, int16_t index)
{
    const int n = l->columnCount();
    if (index < 1 || index > n)
        return;
    const int pos = index - 1;
    QTreeWidgetItem* h = l->headerItem();
    QStringList naglowki;
    QList<Qt::Alignment> wyrownania;
    QStringList klucze;
    for (int c = 0; c < n; ++c)
        if (c != pos) {
            naglowki << h->text(c);
            wyrownania << Qt::Alignment(h->textAlignment(c));
            klucze << h->data(c, kRolaZnacznika).toString();
        }
    // Cells after the removed column move one to the left.
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = l->topLevelItem(r);
        for (int c = pos; c + 1 < n; ++c) {
            it->setText(c, it->text(c + 1));
            it->setForeground(c, it->foreground(c + 1));
            it->setFont(c, it->font(c + 1));
            it->setData(c, kRolaZnacznika, it->data(c + 1, kRolaZnacznika));
        }
    }
    l->setColumnCount(n - 1);
    if (n - 1 > 0)
        l->setHeaderLabels(naglowki);
    for (int c = 0; c < naglowki.size(); ++c) {
        h->setTextAlignment(c, wyrownania[c]);
        h->setData(c, kRolaZnacznika, klucze[c]);
    }
}

// A blank or non-numeric cell gives 0, which callers reject as outside 1..kKarty.
int kartaTekstu(const QString& text) { return text.trimmed().toInt(); }

// A list's selection read once into flags by row (from 1). Asking each row
// costs a walk over every selection range, which over a thousand rows picked
// one by one grows with the square of the rows.
std::vector<bool> wybraneWiersze(const QTreeWidget* l)
{
    // Index 0 stays false, so the flags line up with rows from 1. Ranges under a child item, or
    // not starting at column 0, are skipped, and rows past the list are cut off. E.g. ranges over
    // model rows 0–2 and 5 set flags 1, 2, 3 and 6.
    std::vector<bool> out(static_cast<size_t>(l->topLevelItemCount()) + 1, false);
    for (const QItemSelectionRange& r : l->selectionModel()->selection()) {
        if (r.parent().isValid() || r.left() > 0)
            continue;
        for (int i = std::max(r.top(), 0); i <= r.bottom() && i + 1 < static_cast<int>(out.size()); ++i)
            out[static_cast<size_t>(i) + 1] = true;
    }
    return out;
}

// Selects whole rows (from 1; others ignored) in one change of the
// selection, each run of neighbouring rows as one range.
void wybierzWiersze(QTreeWidget* l, std::vector<int16_t> rows)
{
    // E.g. rows {5, 3, 0, 4, 4, 9} on an 8-row list: 0 and 9 are dropped, and sorting and
    // de-duplication leave 3, 4, 5, selected as one range of model rows 2 to 4. The earlier
    // selection stays, since this only adds.
    const int n = l->topLevelItemCount();
    std::erase_if(rows, [n](int16_t r) { return r < 1 || r > n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QItemSelection s;
    const QAbstractItemModel* m = l->model();
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        s.select(m->index(rows[i] - 1, 0), m->index(rows[j] - 1, 0));
        i = j + 1;
    }
    if (!s.isEmpty())
        l->selectionModel()->select(s, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

frmListaPracownikow* oknoGlowne() { return g_okno; }

frmListaPracownikow::frmListaPracownikow(QWidget* parent) : QWidget(parent)
{
    g_okno = this;
    setObjectName("frmListaPracownikow");
    setWindowTitle(g().TytulProgramu);

    // The columns come with the report layout. A header click sorts the list
    // and puts the arrow on that column.
    const listy::UstawieniaListy lista{.zaznaczanie = QAbstractItemView::ExtendedSelection,
                                       .naglowek = listy::Naglowek::ZeStrzalka,
                                       .fokusCalegoWiersza = true};
    // The twin is never added to a layout and stays hidden at zero size; it only holds data.
    lstListaPracownikow = listy::ListaRaportu("lstListaPracownikow", {}, this, lista);
    lstListaPracownikowTemp = listy::ListaRaportu("lstListaPracownikowTemp", {}, this, lista);
    lstListaPracownikowTemp->hide();
    lstListaPracownikowTemp->setMaximumSize(0, 0);
    txtKomunikat = new QLineEdit("Lista pracowników niedostępna", this);
    txtKomunikat->setObjectName("txtKomunikat");
    txtKomunikat->setReadOnly(true);
    txtKomunikat->hide();

    // Buttons made here get the event filter, so Escape on them asks whether to end the program.
    // Grupy and ? are made without it.
    auto przycisk = [this](const char* name, const QString& text) {
        auto* b = new okna::Przycisk(text, this);
        b->setObjectName(QString::fromUtf8(name));
        b->installEventFilter(this);
        return b;
    };
    cmdWyswietl = przycisk("cmdWyswietl", "&Przelicz");
    cmdAutomatycznie = przycisk("cmdAutomatycznie", "Drukuj &listę obecności");
    cmdDrukuj = przycisk("cmdDrukuj", "&Drukuj");
    cmdTyp = przycisk("cmdTyp", "&Zmień raport");
    cmdGrupy = new okna::Przycisk("Grupy", this);
    cmdGrupy->setObjectName("cmdGrupy");
    cmdWyjdz = przycisk("cmdWyjdź", "W&yjdź");
    cmdAbout = new okna::Przycisk("?", this);
    cmdAbout->setObjectName("cmdAbout");

    cboDrukarka = new QComboBox(this);
    cboDrukarka->setObjectName("cboDrukarka");
    cboDrukarka->installEventFilter(this);

    fraZakres = new QGroupBox("Zakres raportu", this);
    fraZakres->setObjectName("fraZakres");
    dtpOd = new okna::PoleDaty(QDate::currentDate(), fraZakres);
    dtpOd->setObjectName("dtpOd");
    dtpDo = new okna::PoleDaty(QDate::currentDate(), fraZakres);
    dtpDo->setObjectName("dtpDo");
    for (okna::PoleDaty* d : {dtpOd, dtpDo}) {
        d->setDisplayFormat("dd-MM-yyyy");
        d->setCalendarPopup(true);
        d->installEventFilter(this);
    }
    auto* zakres = new QHBoxLayout(fraZakres);
    zakres->addWidget(dtpOd);
    zakres->addWidget(dtpDo);

    // Placeholder dashes, the same text SprawdzBiblioteki restores.
    lblOkres = new QLabel(QString(22, '-'), this);
    lblOkres->setObjectName("lblOkres");

    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel("Raport dla pracowników, za okres od :", this));
    gora->addWidget(lblOkres, 1);
    gora->addWidget(fraZakres);
    auto* przyciski = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cboDrukarka, cmdDrukuj, cmdWyswietl, cmdAutomatycznie, cmdTyp,
                                                      cmdGrupy, cmdAbout, cmdWyjdz})
        przyciski->addWidget(w);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(lstListaPracownikow, 1);
    uklad->addWidget(txtKomunikat);
    uklad->addLayout(przyciski);

    // The keyboard reads the window as the screen does: the period at the
    // top, the list, then the row of the printer box and the buttons.
    QWidget* kolejnosc[] = {dtpOd,     dtpDo,       lstListaPracownikow, txtKomunikat, cboDrukarka,
                            cmdDrukuj, cmdWyswietl, cmdAutomatycznie,    cmdTyp,       cmdGrupy,
                            cmdAbout,  cmdWyjdz};
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    lstListaPracownikow->installEventFilter(this);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmListaPracownikow::cmdDrukuj_Click);
    connect(cmdWyswietl, &QPushButton::clicked, this, &frmListaPracownikow::cmdWyswietl_Click);
    connect(cmdAutomatycznie, &QPushButton::clicked, this, &frmListaPracownikow::cmdAutomatycznie_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmListaPracownikow::cmdWyjdz_Click);
    connect(cmdTyp, &QPushButton::clicked, this, &frmListaPracownikow::cmdTyp_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmListaPracownikow::cmdAbout_Click);
    connect(cboDrukarka, &QComboBox::activated, this, &frmListaPracownikow::cboDrukarka_Click);
    // The date handlers run on dataZatwierdzona, once a date is finished, and not on every change.
    connect(dtpOd, &okna::PoleDaty::dataZatwierdzona, this, &frmListaPracownikow::dtpOd_Change);
    connect(dtpDo, &okna::PoleDaty::dataZatwierdzona, this, &frmListaPracownikow::dtpDo_Change);
    connect(lstListaPracownikow, &QTreeWidget::itemClicked, this,
            &frmListaPracownikow::lstListaPracownikow_ItemClick);
    connect(lstListaPracownikow, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        lstListaPracownikow_DblClick(static_cast<int16_t>(lstListaPracownikow->indexOfTopLevelItem(item) + 1));
    });
    // A header click stores the sort column in the settings and sorts by it.
    connect(lstListaPracownikow->header(), &QHeaderView::sectionClicked, this,
            &frmListaPracownikow::lstListaPracownikow_ColumnClick);
}

// The window registry unloads its windows before the module pointer is cleared.
frmListaPracownikow::~frmListaPracownikow()
{
    okna.unloadAll();
    if (g_okno == this)
        g_okno = nullptr;
}

// ---- start-up -----------------------------------------------------------------

bool frmListaPracownikow::SprawdzBiblioteki()
{
    using libbind::Lib;
    // A failed library check stops start-up before any global state is reset. Past it, the run
    // state returns to defaults: no automatic printing, an empty list layout, zeroed card plans,
    // no changed period, every twin row state zeroed and run kind 0.
    if (!libcheck::SprawdzBiblioteki(g().TytulProgramu, {Lib::Velrprt, Lib::Velbase, Lib::Velevedt},
                                     {Lib::Velbase, Lib::Velrprt, {Lib::Velevedt, "libveltevedt.so"}}))
        return false;
    Globalne& gl = g();
    gl.DrukAutomatyczny = false;
    lblOkres->setText(QString(22, '-'));
    for (int p = 1; p <= 26; ++p)
        gl.UkladListyPracownikow[p] = 0;
    gl.NumeryPlanowKart.fill(0);
    cmdWyswietl->setEnabled(true);
    cmdDrukuj->setEnabled(true);
    gl.OkresZmieniony = false;
    gl.DniTygodnia = {"So", "Wt", "Pt", "Pn", "Cz", "N ", "Śr"};
    gl.UkladZPrzycisku = false;
    setWindowTitle(gl.TytulProgramu);
    CzyscTagiTEMP(true);
    gl.ZnakiEdycji = {"+", QString(QChar(0x2014)), QString(QChar(0x00B1))};
    gl.RodzajPrzebiegu = 0;
    return true;
}

// Selects the first entry and applies it at once, so RodzajWydruku is set before the configuration
// is read.
void frmListaPracownikow::WypelnijListyDrukarek()
{
    wydruk::WypelnijDrukarki(*cboDrukarka);
    cboDrukarka->setCurrentIndex(0);
    cboDrukarka_Click();
}

// An empty box (index -1) leaves the channel and printer unchanged. For a printer entry, the box
// position also indexes seams::printerNames().
void frmListaPracownikow::cboDrukarka_Click()
{
    Globalne& gl = g();
    const int n = cboDrukarka->count();
    const int i = cboDrukarka->currentIndex();
    if (i < 0)
        return;
    gl.RodzajWydruku = wydruk::KanalZPozycji(i, n);
    if (gl.RodzajWydruku == wydruk::KanalDrukarka) {
        const QStringList drukarki = seams::printerNames();
        if (i < drukarki.size())
            gl.DrukarkaBiezaca = drukarki[i];
    }
}

// The title and data folder name are set before the library check, which is given the title.
bool frmListaPracownikow::Form_Load()
{
    Globalne& gl = g();
    gl.TytulProgramu = kTytulProgramu;
    gl.KatalogDanych = "DANE";
    if (!SprawdzBiblioteki())
        return false;
    UstawKolumnyDomyslne();
    WypelnijListyDrukarek();

    const int wpisy = cboDrukarka->count();
    // The configuration is read once the printer box is filled, with its entry count; the stored
    // entry drukarkaL is then selected and applied.
    CzytajKonfiguracje(wpisy, wpisy);
    cboDrukarka->setCurrentIndex(gl.ust.drukarkaL);
    cboDrukarka_Click();
    if (gl.ust.od.isValid())
        dtpOd->setDate(gl.ust.od);
    if (gl.ust.do_.isValid())
        dtpDo->setDate(gl.ust.do_);
    // The port option as its click leaves it.
    gl.NumerPortu = static_cast<uint8_t>(gl.ust.lpt);
    // Ports 0 to 2 are named lpt1 to lpt3, and a higher value uses the stored name inny; e.g. lpt
    // 1 gives lpt2.
    gl.NazwaPortu = gl.ust.lpt < 3 ? QString("lpt%1").arg(gl.ust.lpt + 1) : gl.ust.inny;
    gl.StandardOgonkow = static_cast<uint8_t>(gl.ust.ogonki);
    // Printing, group reports and groups are connected before any list is loaded.
    PodlaczWydruki(*this);
    PodlaczRaportGrupowy(*this);
    PodlaczGrupy(*this);
    gl.OkresZmieniony = false;

    const QString programDir = powloka::KatalogProgramu();
    // An empty data path means the program folder. Otherwise the path with a trailing slash is
    // resolved and handed to the library, and a nonzero result ends start-up with a message.
    if (gl.SciezkaDanych.trimmed().isEmpty()) {
        gl.SciezkaDanych = programDir;
        gl.sciezkaZPliku = false;
    } else {
        const QString root = gl.SciezkaDanych.trimmed() + "/";
        const std::string resolved = platform::resolvePath(root.toStdString());
        if (libbind::SetDir(resolved) != 0)
            return zakonczZKomunikatem("Nieprawidłowa ścieżka dostępu do danych");
        gl.sciezkaZPliku = true;
    }

    const QString temp = gl.ust.temp;
    // An empty or missing temp folder falls back to Temp under the program folder, and the setting
    // is rewritten to that default. A given folder is used as it is, with slashes turned forward,
    // a trailing one added and no prefix; e.g. tmp\raport becomes tmp/raport/.
    if (temp.isEmpty() || !QDir(QString::fromStdString(platform::resolvePath(temp.toStdString()))).exists()) {
        gl.ust.temp = "Temp\\";
        gl.KatalogTemp = "Temp/";
        gl.PrefiksTemp = programDir + "/";
    } else {
        gl.PrefiksTemp.clear();
        gl.KatalogTemp = QString(temp).replace('\\', '/');
        if (!gl.KatalogTemp.endsWith('/'))
            gl.KatalogTemp += '/';
    }

    // The data folders and the RCP readers must be found before the layouts load; each failure
    // ends start-up.
    if (!SprawdzKatalogiDanych(true))
        return false;
    if (!SzukajCzytnikowRCP())
        return zakonczZKomunikatem("Nie odnaleziono czytników RCP. Należy skonfigurować czytniki uruchamiając "
                                   "aplikację Administrator");

    WczytajUkladyRaportow();
    // Loading the layouts can end the program, which is checked here.
    if (zakonczony())
        return false;
    // The first row's card becomes the current employee. With no rows, the run, print, list print
    // and report-change buttons are disabled.
    if (liczbaWierszy() > 0)
        gl.NumerPracownika = ListRead(1, 1);
    else
        for (QPushButton* b : {cmdDrukuj, cmdWyswietl, cmdAutomatycznie, cmdTyp})
            b->setEnabled(false);
    gl.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

// Takes the current dates as the baseline ZapamietajOkres compares with, and re-applies the last
// sort.
void frmListaPracownikow::Form_Activate()
{
    PoprzedniOd = dtpOd->date();
    PoprzedniDo = dtpDo->date();
    UstawSortowanie(true);
}

void frmListaPracownikow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show runs Form_Activate; cmdAbout_Click calls it again itself.
    if (!aktywowano_) {
        aktywowano_ = true;
        Form_Activate();
    }
}

// ---- handlers -------------------------------------------------------------------

void frmListaPracownikow::cmdDrukuj_Click()
{
    // Marks the employees to report, passing whether the period changed, then prints through the
    // callback with false, where the attendance window passes true.
    DopiszRaportowanych(g().OkresZmieniony);
    if (DrukujListe)
        DrukujListe(false);
    lstListaPracownikow->setFocus();
    seams::pump();
}

// Collects the settings saved at exit; a box with no selection is stored as 0.
void frmListaPracownikow::zbierzUstawienia()
{
    Ustawienia& s = g().ust;
    s.drukarkaL = std::max(0, cboDrukarka->currentIndex());
    // The attendance list's box holds the stored entry from its load on; an
    // unloaded window keeps the one read at start-up.
    if (okna.isLoaded<frmListaObecnosci>())
        s.drukarkaO = std::max(0, okna.get<frmListaObecnosci>().cboDrukarka->currentIndex());
    s.lpt = g().NumerPortu;
    s.od = dtpOd->date();
    s.do_ = dtpDo->date();
    s.ogonki = g().StandardOgonkow;
}

// Settings are saved only after a Yes, then the program ends.
void frmListaPracownikow::cmdWyjdz_Click()
{
    if (seams::messageBox("Czy zakończyć program?", seams::Buttons::YesNo, seams::Icon::Question,
                          g().TytulProgramu, this)
        != seams::Answer::Yes)
        return;
    zbierzUstawienia();
    ZapiszKonfiguracje();
    zakonczProgram(0);
}

// Once the program has ended, the close is accepted without saving a second time. A normal close
// saves the settings before ending.
void frmListaPracownikow::closeEvent(QCloseEvent* event)
{
    // Form_QueryUnload: no close while a run has the window disabled.
    if (!isEnabled() || zakonczony()) {
        event->ignore();
        if (zakonczony())
            event->accept();
        return;
    }
    // Form_Unload.
    zbierzUstawienia();
    ZapiszKonfiguracje();
    event->accept();
    zakonczProgram(0);
}

// Only Escape asks; any other key does nothing here.
void frmListaPracownikow::ZakonczPoEsc(int key)
{
    if (key == Qt::Key_Escape
        && seams::messageBox("Czy zakończyć program?", seams::Buttons::YesNo, seams::Icon::Question,
                             g().TytulProgramu, this)
               == seams::Answer::Yes)
        zakonczProgram(0);
}

// Only key presses are handled; every other event goes to QWidget.
bool frmListaPracownikow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cboDrukarka) {
        // Tab and Shift+Tab move the focus on, as from every other control.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // Escape asks to end, and every other key except Tab is consumed, so the keyboard cannot
        // change the entry while the box has focus.
        ZakonczPoEsc(key->key());
        return true;  // nothing can be typed into the box
    }
    if (watched == lstListaPracownikow) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter calls the double-click handler with 0 rather than a row number.
            lstListaPracownikow_DblClick(0);
            return true;
        }
        // Escape on the list asks with its own wording, and a No lets the key go on.
        if (key->key() == Qt::Key_Escape
            && seams::messageBox("Czy zamknąć aplikacje?", seams::Buttons::YesNo, seams::Icon::Question,
                                 g().TytulProgramu, this)
                == seams::Answer::Yes)
            zakonczProgram(0);
        return QWidget::eventFilter(watched, event);
    }
    // On these buttons and dates Escape asks to end; the key is passed on either way.
    if (watched == cmdAutomatycznie || watched == cmdDrukuj || watched == cmdTyp || watched == cmdWyjdz
        || watched == cmdWyswietl || watched == dtpOd || watched == dtpDo)
        ZakonczPoEsc(key->key());
    return QWidget::eventFilter(watched, event);
}

// A finished date may move the other end of the period too, so both ends
// are compared (ZapamietajOkres): a run after a moved end alone would take
// the old period's results for the new one.
void frmListaPracownikow::dtpOd_Change()
{
    okna::PoprawPoczatek(*dtpOd, *dtpDo);
    ZapamietajOkres();
}

void frmListaPracownikow::dtpDo_Change()
{
    okna::PoprawKoniec(*dtpOd, *dtpDo);
    ZapamietajOkres();
}

// Sets the changed flag only when an end differs from the baseline, and never clears it here; the
// baseline then moves to the new dates. E.g. moving Od and then moving it back still leaves the
// flag set.
void frmListaPracownikow::ZapamietajOkres()
{
    if (dtpOd->date() != PoprzedniOd || dtpDo->date() != PoprzedniDo)
        g().OkresZmieniony = true;
    PoprzedniOd = dtpOd->date();
    PoprzedniDo = dtpDo->date();
}

// Every click sets the employee number. The employee's file is taken only for a card in 1..kKarty,
// so a bad card keeps the previous file.
void frmListaPracownikow::lstListaPracownikow_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int16_t row = static_cast<int16_t>(lstListaPracownikow->indexOfTopLevelItem(item) + 1);
    const int k = kartaTekstu(ListRead(1, row));
    Globalne& gl = g();
    gl.NumerPracownika = ListRead(1, row);
    if (k >= 1 && k <= kKarty)
        gl.PlikPracownika = gl.PlikiPracownikow[k - 1];
}

// The clicked column is stored before SortujWedlug checks its range.
void frmListaPracownikow::lstListaPracownikow_ColumnClick(int index)
{
    g().ust.sortL = index;
    SortujWedlug(index);
}

// Fills the about box with the package name and each library's version and shows it modally; it
// then re-activates to retake the date baseline and sort again.
void frmListaPracownikow::cmdAbout_Click()
{
    frmAbout about(this);
    about.lblPakiet->setText(g().NazwaPakietu);
    about.lblCommVersion->setText(okna::wierszBiblioteki("Biblioteka raportu ", libbind::velrprt().ZGRR_GetVersion));
    about.lblBaseVersion->setText(okna::wierszBiblioteki("Biblioteka podstawowa ", libbind::velbase().ZGRB_GetVersion));
    about.lblEventVersion->setText(
        okna::wierszBiblioteki("Biblioteka edytora zdarzeń ", libbind::velevedt().ZGRE_GetVersion));
    seams::execDialog(about);
    Form_Activate();
}

// ---- lists ----------------------------------------------------------------------

void frmListaPracownikow::ListWrite(int16_t c, int16_t r, const QString& t) { listWrite(lstListaPracownikow, c, r, t); }
void frmListaPracownikow::ListWriteTemp(int16_t c, int16_t r, const QString& t)
{
    listWrite(lstListaPracownikowTemp, c, r, t);
}
QString frmListaPracownikow::ListRead(int16_t c, int16_t r) const { return listRead(lstListaPracownikow, c, r); }
QString frmListaPracownikow::ListReadTemp(int16_t c, int16_t r) const
{
    return listRead(lstListaPracownikowTemp, c, r);
}
void frmListaPracownikow::ListColor(int16_t c, int16_t r, bool m) { listColor(lstListaPracownikow, c, r, m); }
void frmListaPracownikow::ListColorTemp(int16_t c, int16_t r, bool m) { listColor(lstListaPracownikowTemp, c, r, m); }

void frmListaPracownikow::DodajKolumne(int16_t index, const QString& key, const QString& heading, int width,
                                       int alignment, int)
{
    dodajKolumne(lstListaPracownikow, index, key, heading, width, alignment);
}
void frmListaPracownikow::DodajKolumneTemp(int16_t index, const QString& key, const QString& heading, int width,
                                           int alignment, int)
{
    dodajKolumne(lstListaPracownikowTemp, index, key, heading, width, alignment);
}
void frmListaPracownikow::UsunKolumne(int16_t index) { usunKolumne(lstListaPracownikow, index); }
void frmListaPracownikow::UsunKolumneTemp(int16_t index) { usunKolumne(lstListaPracownikowTemp, index); }

// Group index of a twin row, kept in column 0; a missing row gives 0.
int32_t frmListaPracownikow::IndeksGrupyWiersza(int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikowTemp->topLevelItem(row - 1);
    return it ? it->data(0, kRolaZnacznika).toInt() : 0;
}
void frmListaPracownikow::UstawIndeksGrupyWiersza(int16_t row, int32_t group)
{
    if (QTreeWidgetItem* it = lstListaPracownikowTemp->topLevelItem(row - 1))
        it->setData(0, kRolaZnacznika, group);
}
// Result state of a twin row, kept in column 1; a missing row gives 0.
int16_t frmListaPracownikow::StanWyniku(int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikowTemp->topLevelItem(row - 1);
    return it ? static_cast<int16_t>(it->data(1, kRolaZnacznika).toInt()) : 0;
}
void frmListaPracownikow::UstawStanWyniku(int16_t row, int16_t state)
{
    if (QTreeWidgetItem* it = lstListaPracownikowTemp->topLevelItem(row - 1))
        it->setData(1, kRolaZnacznika, state);
}

// With all set, every state becomes 0. Otherwise each state other than 0 and 2 drops by one: 3
// becomes 2 and 1 becomes 0, while 2 stays. Repeated calls thus bring states above 2 down to 2 and
// 1 down to 0.
void frmListaPracownikow::CzyscTagiTEMP(bool all)
{
    for (int16_t r = 1; r <= liczbaWierszyTemp(); ++r) {
        const int16_t s = StanWyniku(r);
        if (all)
            UstawStanWyniku(r, 0);
        else if (s != 0 && s != 2)
            UstawStanWyniku(r, static_cast<int16_t>(s - 1));
    }
}

// Searches the names from index 1 on, so index 0 never matches, and returns the copy at the same
// index. No match, or no copy at that index, gives an empty string.
QString frmListaPracownikow::PlanPracyTemp(const QString& plan) const
{
    const Globalne& gl = g();
    for (size_t i = 1; i < gl.NazwyPlanowRaportu.size(); ++i)
        if (gl.NazwyPlanowRaportu[i] == plan)
            return i < gl.KopiePlanowRaportu.size() ? gl.KopiePlanowRaportu[i] : QString();
    return QString();
}

// Rebuilds RaportowaniWidoczni from the visible rows. A card in 1..kKarty that is not reported
// greys its row and clears the bold; a reported one marks its card -1. Rows without a valid card
// are skipped.
void frmListaPracownikow::Invert2()
{
    Globalne& gl = g();
    gl.RaportowaniWidoczni.fill(0);
    for (int16_t r = 1; r <= liczbaWierszy(); ++r) {
        const int k = kartaTekstu(ListRead(1, r));
        if (k < 1 || k > kKarty)
            continue;
        if (gl.Raportowani[k - 1] == 0)
            wyszarz(r, false);
        else
            gl.RaportowaniWidoczni[k - 1] = -1;
    }
}

// Greys every row whose FlagiWierszy entry (by row from 1) is false or missing, leaving the fonts
// as they are.
void frmListaPracownikow::WyszarzWiersze()
{
    const Globalne& gl = g();
    for (int16_t r = 1; r <= liczbaWierszy(); ++r) {
        if (static_cast<size_t>(r) >= gl.FlagiWierszy.size() || !gl.FlagiWierszy[r])
            wyszarz(r, std::nullopt);
    }
}

// Greys the first three columns and each layout column p+3 whose layout entry is set and whose
// cell is not blank; e.g. layout entry 1 is column 4. Blank layout cells keep their colour.
void frmListaPracownikow::wyszarz(int16_t r, std::optional<bool> bold)
{
    const Globalne& gl = g();
    QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(r - 1);
    for (int c = 0; c < 3 && c < lstListaPracownikow->columnCount(); ++c)
        it->setForeground(c, kSzary);
    for (int p = 1; p <= 26; ++p) {
        const int c = p + 3;
        if (gl.UkladListyPracownikow[p] != 0 && c <= liczbaKolumn() && !ListRead(c, r).trimmed().isEmpty())
            ustawKolor(it, c - 1, kSzary, bold);
    }
}

int frmListaPracownikow::liczbaWierszy() const { return lstListaPracownikow->topLevelItemCount(); }
int frmListaPracownikow::liczbaWierszyTemp() const { return lstListaPracownikowTemp->topLevelItemCount(); }
int frmListaPracownikow::liczbaKolumn() const { return lstListaPracownikow->columnCount(); }
int frmListaPracownikow::liczbaKolumnTemp() const { return lstListaPracownikowTemp->columnCount(); }

// A missing row reads as unselected, and selecting it is ignored.
bool frmListaPracownikow::zaznaczony(int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(row - 1);
    return it && it->isSelected();
}
void frmListaPracownikow::zaznacz(int16_t row, bool selected)
{
    if (QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(row - 1))
        it->setSelected(selected);
}
// Whole-selection reads and writes in one pass each, for long lists.
std::vector<bool> frmListaPracownikow::zaznaczoneWiersze() const { return wybraneWiersze(lstListaPracownikow); }
std::vector<bool> frmListaPracownikow::zaznaczoneWierszeTemp() const
{
    return wybraneWiersze(lstListaPracownikowTemp);
}
void frmListaPracownikow::zaznaczWiersze(const std::vector<int16_t>& rows)
{
    wybierzWiersze(lstListaPracownikow, rows);
}
void frmListaPracownikow::zaznaczWierszeTemp(const std::vector<int16_t>& rows)
{
    wybierzWiersze(lstListaPracownikowTemp, rows);
}

QColor frmListaPracownikow::kolor(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(row - 1);
    return it ? it->foreground(std::max(0, column - 1)).color() : QColor();
}
bool frmListaPracownikow::pogrubiony(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikow->topLevelItem(row - 1);
    return it && it->font(std::max(0, column - 1)).bold();
}
QColor frmListaPracownikow::kolorTemp(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = lstListaPracownikowTemp->topLevelItem(row - 1);
    return it ? it->foreground(std::max(0, column - 1)).color() : QColor();
}

// Re-applies the last sort key; false does nothing.
void frmListaPracownikow::UstawSortowanie(bool on)
{
    if (on)
        SortujWedlug(kluczSortowania_);
}

// Always ascending. The key is kept so that UstawSortowanie can restore it.
void frmListaPracownikow::SortujWedlug(int key)
{
    // A key beyond the columns is ignored.
    if (key < 0 || key >= lstListaPracownikow->columnCount())
        return;
    kluczSortowania_ = key;
    lstListaPracownikow->sortItems(key, Qt::AscendingOrder);
    lstListaPracownikow->header()->setSortIndicator(key, Qt::AscendingOrder);
}

void frmListaPracownikow::DopiszRaportowanych(bool clear) { OznaczWybranychPracownikow(*this, clear); }

void frmListaPracownikow::ZaznaczWybranychPracownikow() { duvuvedu::ZaznaczWybranychPracownikow(*this); }

void frmListaPracownikow::ZaznaczNaLiscieTemp() { PrzeniesZaznaczenie(*this); }

// Mode 0 clears the visible list through WyczyscListe and -1 empties the twin; any other mode does
// nothing.
void frmListaPracownikow::CzyscListe(int16_t mode)
{
    if (mode == 0)
        WyczyscListe(*this, 0);
    else if (mode == -1)
        lstListaPracownikowTemp->clear();
}

void frmListaPracownikow::UstawPrzyciskiListy() { UstawPrzyciski(*this); }

} // namespace duvuvedu
