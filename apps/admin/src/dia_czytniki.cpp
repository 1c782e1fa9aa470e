/*
 * Builds the reader list dialog and drives the operations that go over the serial link from it.
 * The dialog is a tree with one root node keyed "S0" and one child per reader keyed "C" plus its
 * number. wezly_ holds the nodes in the order they were added, root first, so every loop over
 * readers starts at index 1, and numerWezla reads the number back out of the key. diaNewCzytnik
 * adds one reader after checking its number. OknoOperacji runs its subclass's search or test
 * inside its own modal loop, and the shared PrzerwanieOperacji flag, set by its stop and close
 * paths, ends that loop between devices. Closing the list sends the time standard its table of
 * readers, when there is one, and then closes the link.
 */
#include "dia_czytniki.h"

#include "admindata/czytniki.h"
#include "bledy.h"
#include "dia_system.h"
#include "filtr_cyfr.h"
#include "frm_czyt_wew.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "konfiguracja.h"
#include "listy/porzadek.h"
#include "platform/clock.h"
#include "textcode/textcode.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace admin {
namespace {

// Passed to PokazBladKomunikacji as the reader, so that the error box names the time standard.
constexpr uint8_t kWzorzec = 254;
constexpr uint8_t kWewnetrzny = 255;
const QString CR = "\r";
const QString CRLF = "\r\n";

// The pictures of ilsCzytniki by index: 1 a reader unit, 2 the same on a
// green ground, 3 a red question mark, 4 the unit with a red exclamation
// mark, 5 a group of small boxes.
QIcon obraz(int indeks)
{
    // Each icon is drawn fresh on a 16x16 pixmap. Only index 2 gets the green ground, and an
    // unknown index gives a blank, transparent icon.
    QPixmap p(16, 16);
    p.fill(indeks == 2 ? QColor(0, 160, 0) : QColor(Qt::transparent));
    QPainter d(&p);
    auto jednostka = [&] {
        d.setPen(Qt::black);
        d.setBrush(QColor(192, 192, 192));
        d.drawRect(3, 2, 9, 12);
        d.setBrush(QColor(64, 64, 64));
        d.drawRect(5, 4, 5, 3);
    };
    auto znak = [&](const char* z) {
        d.setPen(QColor(255, 0, 0));
        QFont f = d.font();
        f.setBold(true);
        f.setPixelSize(14);
        d.setFont(f);
        d.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, z);
    };
    switch (indeks) {
    case 1:
    case 2: jednostka(); break;
    case 3: znak("?"); break;
    case 4: jednostka(); znak("!"); break;
    case 5:
        d.setPen(Qt::black);
        d.setBrush(QColor(192, 192, 192));
        for (int i = 0; i < 4; ++i)
            d.drawRect(1 + (i % 2) * 8, 1 + (i / 2) * 8, 6, 6);
        break;
    default: break;
    }
    return QIcon(p);
}

bool klawiszEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The keys the list window acts on (the rest pass on to the widget).
bool klawiszListy(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Insert || key == Qt::Key_Delete || klawiszEnter(key);
}

} // namespace

bool& PrzerwanieOperacji()
{
    // A single flag in a function-local static, shared by every search and test. StopStart clears
    // it when an operation starts, and the stop, close and Zamknij paths set it. Znajdz and Testuj
    // read it after each device.
    static bool przerwanie = false;
    return przerwanie;
}

// ---- diaCzytniki -------------------------------------------------------------

diaCzytniki::diaCzytniki(QWidget* parent) : QDialog(parent)
{
    setObjectName("diaCzytniki");
    setWindowTitle("Lista rejestratorów");
    setModal(true);
    okna::OferujMaksymalizacje(*this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setColumnCount(1);
    TreeView1->header()->hide();
    // The readers' names show whole, their nodes' indentation and icons
    // counted, whenever the list shows.
    KolumnyWedlugZawartosci(TreeView1);
    // The lambda shadows admin::przycisk. It adds the optional tooltip and installs this dialog's
    // event filter, so that keys pressed on any button reach eventFilter.
    auto przycisk = [this](const char* name, const QString& text, const QString& tip = {}) {
        auto* b = admin::przycisk(name, text, this);  // the shared one, not this lambda
        if (!tip.isEmpty())
            b->setToolTip(tip);
        b->installEventFilter(this);
        return b;
    };
    cmdCzytWew = przycisk("cmdCzytWew", "&Czytnik wewnętrzny");
    cmdZnajdz = przycisk("cmdZnajdz", "Z&najdź",
                         "Opcja umożliwiająca przeszukanie systemu w celu odnalezienia nowych "
                         "czytników.");
    cmdSynchronizuj = przycisk("cmdSynchronizuj", "&Synchronizuj",
                               "Opcja synchronizacji czasu czytnika z czasem systemu.");
    cmdTestuj = przycisk("cmdTestuj", "&Testuj", "Próba nawiązania komunikacji z wybranym czytnikiem.");
    cmdEdytuj = przycisk("cmdEdytuj", "&Edytuj");
    cmdUsun = przycisk("cmdUsun", "&Usuń");
    cmdDodaj = przycisk("cmdDodaj", "&Dodaj");
    cmdZamknij = przycisk("cmdZamknij", "&Zamknij");
    // With autoDefault off, no button becomes the dialog's default when it gets focus, which
    // leaves Enter to eventFilter.
    for (QPushButton* b : {cmdCzytWew, cmdZnajdz, cmdSynchronizuj, cmdTestuj, cmdEdytuj, cmdUsun,
                           cmdDodaj, cmdZamknij})
        b->setAutoDefault(false);
    TreeView1->installEventFilter(this);

    auto* przyciski = new QVBoxLayout;
    for (QPushButton* b : {cmdCzytWew, cmdZnajdz, cmdSynchronizuj, cmdTestuj, cmdEdytuj, cmdUsun,
                           cmdDodaj})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(cmdZamknij);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(przyciski);

    connect(cmdDodaj, &QPushButton::clicked, this, &diaCzytniki::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &diaCzytniki::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &diaCzytniki::cmdUsun_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &diaCzytniki::cmdZamknij_Click);
    connect(cmdCzytWew, &QPushButton::clicked, this, &diaCzytniki::cmdCzytWew_Click);
    connect(cmdZnajdz, &QPushButton::clicked, this, &diaCzytniki::cmdZnajdz_Click);
    connect(cmdTestuj, &QPushButton::clicked, this, &diaCzytniki::cmdTestuj_Click);
    connect(cmdSynchronizuj, &QPushButton::clicked, this, &diaCzytniki::cmdSynchronizuj_Click);
    // Clicks and current-item changes both go through regulyWyboru, so the reader buttons follow
    // the selection however it was made.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* w) { TreeView1_NodeClick(w); });
    // A node chosen with the arrow keys counts as clicked.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* w) { regulyWyboru(w); });
}

void diaCzytniki::zbudujDrzewo()
{
    // The tree and wezly_ are cleared together, so wezly_ never holds items that the tree has
    // deleted.
    TreeView1->clear();
    wezly_.clear();
    std::vector<admindata::ReaderEntry> lista;
    const int16_t ile = admindata::WczytajListeCzytnikow(globalne().kontekstDanych(), lista);
    auto* korzen = new QTreeWidgetItem(TreeView1, {"Lista rejestratorów"});
    korzen->setData(0, RolaKlucza, "S0");
    ustawObraz(korzen, 5);
    korzen->setExpanded(true);
    wezly_ << korzen;
    if (ile >= 1) {
        // Entry 0 of the list is skipped, and the loop stops at the smaller of the returned count
        // and the list size; with ile 3 and a list of size 3, only entries 1 and 2 are read.
        // Entries with a blank number are left out.
        for (int i = 1; i <= ile && i < static_cast<int>(lista.size()); ++i) {
            const QString numer = textcode::trimSpaces(lista[i].numer);
            if (!numer.isEmpty())
                DodajNewCzytnik(numer, textcode::trimSpaces(lista[i].nazwa), 1);
        }
        // Sorting runs only when the store reported at least one reader.
        SortowanieListy();
    }
}

void diaCzytniki::Form_Load()
{
    // The reader buttons stay disabled until a reader node is selected.
    for (QPushButton* b : {cmdEdytuj, cmdUsun, cmdTestuj, cmdSynchronizuj})
        b->setEnabled(false);
    cmdCzytWew->setEnabled(trybCzytnikaWewnetrznego() != 0);
    zbudujDrzewo();
    // Runs after the tree is built, because WzorzecLista compares the tree's readers with the time
    // standard's table.
    if (jestWzorzecCzasu())
        WzorzecLista();
    // Selects the first reader added, not the first one in sorted order, and this enables its
    // buttons through wybierz.
    if (wezly_.size() >= 2)
        wybierz(wezly_[1]);
    globalne().OpcjeZOknaPracownikow = false;
}

int diaCzytniki::numerWezla(const QTreeWidgetItem* wezel)
{
    // Drops the key's first letter and reads the rest as a number: "C007" gives 7 and "S0" gives
    // 0. Text that is not a number also gives 0.
    return wezel->data(0, RolaKlucza).toString().mid(1).toInt();
}

int diaCzytniki::obrazWezla(const QTreeWidgetItem* wezel) { return wezel->data(0, RolaObrazu).toInt(); }

void diaCzytniki::ustawObraz(QTreeWidgetItem* wezel, int indeks)
{
    wezel->setData(0, RolaObrazu, indeks);
    wezel->setIcon(0, obraz(indeks));
}

bool diaCzytniki::JestTakiCzytnik(uint8_t numer) const
{
    // Starts at 1 to skip the root. The comparison is by value, so a key "C007" matches 7.
    for (int i = 1; i < wezly_.size(); ++i)
        if (numerWezla(wezly_[i]) == numer)
            return true;
    return false;
}

bool diaCzytniki::JestTakiCzytnik(uint8_t numer)
{
    // The non-const override only forwards to the const version.
    return static_cast<const diaCzytniki&>(*this).JestTakiCzytnik(numer);
}

QString diaCzytniki::kluczWybranego() const
{
    const QTreeWidgetItem* w = TreeView1->currentItem();
    return w ? w->data(0, RolaKlucza).toString() : QString();
}

QString diaCzytniki::nazwaWybranego() const
{
    const QTreeWidgetItem* w = TreeView1->currentItem();
    return w ? w->data(0, RolaTag).toString() : QString();
}

void diaCzytniki::DodajNewCzytnik(const QString& numer, const QString& nazwa, uint8_t obrazIdx)
{
    // Without a root (before zbudujDrzewo) nothing is added.
    QTreeWidgetItem* korzen = wezly_.value(0);
    if (!korzen)
        return;
    auto* w = new QTreeWidgetItem(korzen, {textcode::trzyCyfry(numer.toInt()) + "  " + nazwa});
    // The key keeps the number as it was typed, so "007" is stored as "C007", while the shown text
    // goes through trzyCyfry.
    w->setData(0, RolaKlucza, "C" + numer);
    w->setData(0, RolaTag, nazwa);
    ustawObraz(w, obrazIdx);
    wezly_ << w;
    korzen->setExpanded(true);
    // The column fits a reader added while the list shows, as it fits the
    // readers when the list comes to show.
    if (TreeView1->isVisible())
        DopasujKolumny(TreeView1);
    TreeView1->scrollToItem(w);
    // Selecting the new node enables the reader buttons.
    wybierz(w);
}

void diaCzytniki::SortowanieListy()
{
    QTreeWidgetItem* korzen = wezly_.value(0);
    if (!korzen)
        return;
    // Remembered because the children are taken out and put back below, and the selection is then
    // restored.
    QTreeWidgetItem* wybrany = TreeView1->currentItem();
    for (int i = 1; i < wezly_.size(); ++i) {
        QTreeWidgetItem* w = wezly_[i];
        const QString numer = w->data(0, RolaKlucza).toString().mid(1);
        // The text is temporarily the number padded to three places, for example "  7  Brama". The
        // sort compares numbers first, so this text only decides ties between equal numbers such
        // as "7" and "007".
        w->setText(0, numer.rightJustified(3, ' ') + "  " + w->data(0, RolaTag).toString());
    }
    // Right-aligned numbers order the readers by number; a number typed with
    // leading zeros (007) takes its place by its value.
    QList<QTreeWidgetItem*> dzieci = korzen->takeChildren();
    std::stable_sort(dzieci.begin(), dzieci.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int na = numerWezla(a);
        const int nb = numerWezla(b);
        return na != nb ? na < nb : listy::porownajTekst(a->text(0), b->text(0)) < 0;
    });
    // Only the tree's order changes; wezly_ stays in the order the nodes were added.
    korzen->addChildren(dzieci);
    // Strips the padding again, so "  7  Brama" becomes "7  Brama", and a key typed as "007" shows
    // as "007  Brama".
    for (int i = 1; i < wezly_.size(); ++i) {
        QString t = wezly_[i]->text(0);
        int b = 0;
        while (b < t.size() && t[b] == ' ')
            ++b;
        wezly_[i]->setText(0, t.mid(b));
    }
    korzen->setExpanded(true);
    if (wybrany)
        TreeView1->setCurrentItem(wybrany);
}

void diaCzytniki::Zmien(const QString& numer, const QString& nazwa)
{
    // Acts on the current node. The new text is the number as given, two spaces and the name; key,
    // Tag and the global reader number and name all follow the change.
    QTreeWidgetItem* w = TreeView1->currentItem();
    if (!w)
        return;
    w->setText(0, numer + "  " + nazwa);
    w->setData(0, RolaKlucza, "C" + numer);
    w->setData(0, RolaTag, nazwa);
    // The column fits the new name, as it fits the readers when shown.
    DopasujKolumny(TreeView1);
    AdminGlobals& g = globalne();
    g.NazwaCzytnika = nazwa;
    g.NrCzytnika = static_cast<int16_t>(numer.toInt());
}

void diaCzytniki::UsunCzytnik()
{
    QTreeWidgetItem* w = TreeView1->currentItem();
    // With nothing selected or with the root selected, nothing happens.
    if (!w || w == wezly_.value(0))
        return;
    const int numer = numerWezla(w);
    QTreeWidgetItem* rodzic = w->parent();
    const int poz = rodzic->indexOfChild(w);
    // The next selection is chosen before the node goes: the following sibling, else the preceding
    // one, else the root. Deleting the last of three readers, for example, selects the middle one.
    QTreeWidgetItem* nastepny = nullptr;
    if (poz + 1 < rodzic->childCount())
        nastepny = rodzic->child(poz + 1);
    else if (poz > 0)
        nastepny = rodzic->child(poz - 1);
    else
        nastepny = wezly_[0];
    if (seams::messageBox("Czytnik " + w->text(0) + " zostanie usuniety!" + CRLF + "Czy kontynuować?",
                          seams::Buttons::YesNo, seams::Icon::Exclamation,
                          globalne().TytulProgramu, this) != seams::Answer::Yes)
        return;
    // The store is changed first. If that fails the node stays in the tree and the user is told.
    if (!admindata::UsunKatalogCzytnika(globalne().kontekstDanych(), static_cast<int16_t>(numer))) {
        seams::messageBox("Nie można usunąć czytnika",
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
        return;
    }
    // The node leaves wezly_ before it is deleted, so loops over wezly_ never reach a freed item.
    wezly_.removeOne(w);
    delete w;
    // Selecting the root, when no reader is left, disables the reader buttons.
    wybierz(nastepny);
}

void diaCzytniki::ListaDoTablica(TablicaCzytnikow& tablica) const
{
    // Only sets bits; the caller passes a zeroed table.
    for (int i = 1; i < wezly_.size(); ++i)
        ustawBitCzytnika(tablica, numerWezla(wezly_[i]));
}

void diaCzytniki::ObslugaKlawiszyListy(int key)
{
    switch (key) {
    case Qt::Key_Escape: zamknij(); break;
    case Qt::Key_Insert: cmdDodaj_Click(); break;
    // Delete acts only while a reader is selected. Insert opens the add dialog whatever is
    // selected.
    case Qt::Key_Delete:
        if (cmdUsun->isEnabled())
            cmdUsun_Click();
        break;
    default: break;
    }
}

bool diaCzytniki::eventFilter(QObject* obj, QEvent* event)
{
    // Events other than key presses and releases pass on to QDialog.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(obj, event);
    const auto* e = static_cast<QKeyEvent*>(event);
    const int key = e->key();
    if (event->type() == QEvent::KeyPress) {
        // Enter in the tree edits; Esc acts when the key is released.
        if (klawiszEnter(key) && obj == TreeView1) {
            if (cmdEdytuj->isEnabled())
                cmdEdytuj_Click();
            return true;
        }
        // Swallowing the Esc press keeps QDialog from handling it on press. The window then closes
        // on the release, through ObslugaKlawiszyListy.
        return key == Qt::Key_Escape;
    }
    // Auto-repeated releases pass through without acting, so holding Insert opens only one add
    // dialog.
    if (e->isAutoRepeat())
        return false;
    ObslugaKlawiszyListy(key);
    // The release is swallowed only for Esc, Insert, Delete and Enter; every other key goes on to
    // the widget.
    return klawiszListy(key);
}

void diaCzytniki::wybierz(QTreeWidgetItem* wezel)
{
    if (!wezel)
        return;
    // setCurrentItem fires currentItemChanged only when the node changes. The direct call below
    // updates the buttons even when the node was already current.
    TreeView1->setCurrentItem(wezel);
    regulyWyboru(wezel);
}

void diaCzytniki::regulyWyboru(QTreeWidgetItem* wezel)
{
    // The four reader buttons are enabled only for a reader node, never for the root or for no
    // node.
    const bool czytnik = wezel && wezel != wezly_.value(0);
    for (QPushButton* b : {cmdEdytuj, cmdUsun, cmdTestuj, cmdSynchronizuj})
        b->setEnabled(czytnik);
}

void diaCzytniki::TreeView1_NodeClick(QTreeWidgetItem* wezel) { regulyWyboru(wezel); }

void diaCzytniki::cmdDodaj_Click()
{
    diaNewCzytnik dialog(*this, this);
    seams::execDialog(dialog);
}

void diaCzytniki::cmdEdytuj_Click()
{
    QTreeWidgetItem* w = TreeView1->currentItem();
    if (!w)
        return;
    // The list is disabled while the options window runs, and the selected reader's number is put
    // in the globals first.
    setEnabled(false);
    globalne().AdresCzytnika = static_cast<uint8_t>(numerWezla(w));
    QPointer<diaCzytniki> ja(this);
    OtworzOpcjeCzytnika(*this, this);
    // If the list was destroyed while the options window ran, nothing more is touched.
    if (!ja)
        return;
    setEnabled(true);
    update();
}

void diaCzytniki::cmdUsun_Click() { UsunCzytnik(); }

void diaCzytniki::cmdZamknij_Click() { zamknij(); }

// Esc and the window's close button both end in zamknij, which always finishes with Accepted.
void diaCzytniki::reject() { zamknij(); }

void diaCzytniki::closeEvent(QCloseEvent* event)
{
    event->ignore();
    zamknij();
}

void diaCzytniki::zamknij()
{
    // zamkniete_ makes sure the table and the link are handled only once, even when several close
    // paths run.
    if (zamkniete_)
        return;
    zamkniete_ = true;
    AdminGlobals& g = globalne();
    if (jestWzorzecCzasu()) {
        // A zeroed table with one bit per listed reader is sent to the time standard, and any
        // error is shown under the standard's name.
        TablicaCzytnikow tablica{};
        ListaDoTablica(tablica);
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetClockActTable)(g.LinkHandle, tablica.data());
        PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
    }
    // The link is closed once and its handle nulled. Reader 0 keeps the reader line out of the
    // error box.
    if (g.LinkHandle) {
        g.OstatniWynik = libbind::velcomm().ZGRC_Close(g.LinkHandle);
        g.LinkHandle = nullptr;
        PokazBladKomunikacji(g.OstatniWynik, 0);
    }
    done(QDialog::Accepted);
}

void diaCzytniki::cmdCzytWew_Click()
{
    OtworzCzytnikWewnetrzny(this);
}

void diaCzytniki::cmdZnajdz_Click()
{
    diaZatrzymaj dialog(*this, this);
    seams::execDialog(dialog);
}

void diaCzytniki::cmdTestuj_Click()
{
    diaTestuj dialog(*this, this);
    seams::execDialog(dialog);
}

void diaCzytniki::cmdSynchronizuj_Click()
{
    AdminGlobals& g = globalne();
    // Without a time standard, the confirmation dialog is given Synchronizuj to run. With one, the
    // standard is told to start its own procedure, and the result is shown as an information box
    // or an error box naming the standard.
    if (!jestWzorzecCzasu()) {
        diaCzySynchronizowac dialog([this] { Synchronizuj(); }, this);
        seams::execDialog(dialog);
        return;
    }
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_ClockActStart)(g.LinkHandle);
    if (g.OstatniWynik == 0)
        seams::messageBox("Wzorzec czasu rozpoczął procedurę synchronizacji czasu w czytnikach",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    else
        PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
}

// ---- the operations on the line ------------------------------------------------

void diaCzytniki::Znajdz(OknoOperacji& okno)
{
    AdminGlobals& g = globalne();
    // Tracks the dialog, because seams::pump below may let it close and be destroyed.
    QPointer<OknoOperacji> dialog(&okno);
    // An internal reader the settings do not know.
    if (trybCzytnikaWewnetrznego() == 0) {
        uint8_t karta = 0;
        // In mode 0, a successful card test means an internal reader answered although the
        // settings have none; the user is only told.
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_TestCard)(g.LinkHandle, &karta);
        if (g.OstatniWynik == 0)
            seams::messageBox("Znaleziono czytnik wewnętrzny." + CRLF +
                                  "Zmień konfiguracje w Ustawieniach systemu z Brak na Rzeczywisty.",
                              seams::Buttons::Ok, seams::Icon::Information, "Uwaga", &okno);
    }
    // A time standard the settings do not know.
    if (!jestWzorzecCzasu()) {
        uint8_t h = 0, m = 0, s = 0;
        // A clock answer means a time standard is present. On Yes, the settings window's checkbox
        // and its click handler are run, and the setting is saved as "Obecny".
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetClockTime)(g.LinkHandle, &h, &m, &s);
        if (g.OstatniWynik == 0 &&
            seams::messageBox("Znaleziono wzorzec czasu." + CRLF +
                                  "Czy zmienić konfigurację w Ustawieniach systemu?",
                              seams::Buttons::YesNo, seams::Icon::Question,
                              globalne().TytulProgramu, &okno) == seams::Answer::Yes) {
            DiaSystem& ustawienia = ustawieniaSystemu();
            ustawienia.chkWzorzecCzasu->setChecked(true);
            ustawienia.chkWzorzecCzasu_Click();
            g.ustawienia.wzorzec = "Obecny";
            ZapiszKonfiguracje();
        }
    }
    // Readers on the line that are not in the list.
    bool znaleziono = false;
    bool przerwano = false;
    const admindata::Kontekst k = globalne().kontekstDanych();
    // Tries addresses 1 to 250 and skips those already listed. Result 0 from GetConfig counts as
    // an answer; the reader goes into the store, then into the tree with image 2.
    for (int a = 1; a <= 250; ++a) {
        if (!JestTakiCzytnik(static_cast<uint8_t>(a))) {
            okno.etykieta->setText("Sprawdzanie czy dodano do systemu" + CR +
                                   "nowy czytnik o numerz: " + QString::number(a));
            uint8_t konfiguracja = 0;
            g.OstatniWynik =
                ZGR_FN(Velcomm, ZGRC_GetConfig)(g.LinkHandle, static_cast<uint8_t>(a), &konfiguracja);
            if (g.OstatniWynik == 0) {
                // znaleziono is set even when the store refuses the reader, so the list may still
                // be sorted.
                znaleziono = true;
                if (admindata::DodajCzytnik(k, static_cast<int16_t>(a), QString(), true))
                    DodajNewCzytnik(QString::number(a), QString(), 2);
            }
        }
        // Events are handled after every address, so Przerwij and closing take effect between
        // addresses. The loop ends once the flag is set or the dialog is gone.
        seams::pump();
        if (PrzerwanieOperacji() || !dialog) {
            przerwano = true;
            break;
        }
    }
    // A run that ends on its own calls StopStart while dziala is still true, which puts the button
    // back to Start.
    if (!przerwano)
        okno.StopStart();
    if (znaleziono)
        SortowanieListy();
}

void diaCzytniki::Testuj(OknoOperacji& okno)
{
    AdminGlobals& g = globalne();
    QPointer<OknoOperacji> dialog(&okno);
    // The internal reader is tested only in mode 1, and only a failed test is reported.
    if (trybCzytnikaWewnetrznego() == 1) {
        uint8_t karta = 0;
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_TestCard)(g.LinkHandle, &karta);
        if (g.OstatniWynik != 0)
            seams::messageBox("Czytnik wewnętrzny - brak odpowiedzi." + CR,
                              seams::Buttons::Ok, seams::Icon::Information, "Test czytnika wewnętrznego.", &okno);
    }
    // The loop runs over a copy of the node list taken before the first pump.
    const QList<QTreeWidgetItem*> wezly = wezly_;
    bool przerwano = false;
    for (int i = 1; i < wezly.size(); ++i) {
        QTreeWidgetItem* w = wezly[i];
        const int numer = numerWezla(w);
        okno.etykieta->setText("Testowanie czytnika: " + QString::number(numer));
        uint8_t status[6] = {};
        int32_t system = 0, rok = 0, pamiec = 0;
        uint8_t data1 = 0, data2 = 0;
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetStatus)(g.LinkHandle, static_cast<uint8_t>(numer),
                                                         status, &system, &data1, &data2, &rok,
                                                         &pamiec);
        // No answer gives the question mark (image 3). An answer with status[4] nonzero gives
        // image 4. Otherwise the node's image is left as it was.
        if (g.OstatniWynik != 0)
            ustawObraz(w, 3);
        else if (status[4] != 0)
            ustawObraz(w, 4);
        seams::pump();
        if (PrzerwanieOperacji() || !dialog) {
            przerwano = true;
            break;
        }
    }
    if (!przerwano)
        okno.StopStart();
}

void diaCzytniki::Synchronizuj()
{
    AdminGlobals& g = globalne();
    for (int i = 1; i < wezly_.size(); ++i) {
        const auto adres = static_cast<uint8_t>(numerWezla(wezly_[i]));
        // The clock is read for each reader, so each one is given the current second.
        const platform::LocalDateTime teraz = platform::localNow();
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetTime)(
            g.LinkHandle, adres, static_cast<uint8_t>(teraz.hour),
            static_cast<uint8_t>(teraz.minute), static_cast<uint8_t>(teraz.second));
        // A reader that refused the time is not given the date.
        if (g.OstatniWynik == 0)
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetDate)(g.LinkHandle, adres,
                                                           static_cast<uint8_t>(teraz.day),
                                                           static_cast<uint8_t>(teraz.month),
                                                           teraz.year);
        // On a failure the box names the reader and asks whether to go on. Yes moves to the next
        // reader; No skips every reader that is left.
        if (g.OstatniWynik != 0 &&
            seams::messageBox(PokazBladKomunikacjiCzytnika(g.OstatniWynik, adres) + CR + "Kontynuować ?",
                              seams::Buttons::YesNo, seams::Icon::Critical,
                              globalne().TytulProgramu, this) != seams::Answer::Yes)
            return;
    }
}

void diaCzytniki::WzorzecLista()
{
    AdminGlobals& g = globalne();
    TablicaCzytnikow lista{};
    TablicaCzytnikow wzorzec{};
    // lista holds the tree's readers and wzorzec the standard's table, both zeroed first.
    ListaDoTablica(lista);
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetClockActTable)(g.LinkHandle, wzorzec.data());
    // If the table could not be read, the error is shown and nothing is offered.
    if (PokazBladKomunikacji(g.OstatniWynik, kWzorzec))
        return;
    diaWzorzLista dialog(this);
    // Numbers set in the standard's table but missing from the list are offered; when there are
    // none, no dialog opens.
    for (int k = 1; k <= 250; ++k)
        if (bitCzytnika(wzorzec, k) && !bitCzytnika(lista, k))
            dialog.dodajPozycje(k, true);
    if (dialog.lvwLista->topLevelItemCount() == 0)
        return;
    dialog.cmdDodaj->show();
    dialog.labText->setText("We Wzorcu czasu ustawione jest więcej czytników do aktualizacji.");
    // The numbers the user picks are added with image 2, and the list is sorted once after all of
    // them.
    dialog.dodaj = [this](const QStringList& numery) {
        for (const QString& n : numery)
            DodajNewCzytnik(n, QString(), 2);
        SortowanieListy();
    };
    seams::execDialog(dialog);
}

// ---- diaNewCzytnik ---------------------------------------------------------------

diaNewCzytnik::diaNewCzytnik(diaCzytniki& lista, QWidget* parent) : QDialog(parent), lista_(lista)
{
    setObjectName("diaNewCzytnik");
    setWindowTitle("Dodaj czytnik");
    setModal(true);
    txtNewNumer = new QLineEdit(this);
    txtNewNumer->setObjectName("txtNewNumer");
    // Three characters, digits only through the filter; the range 1 to 250 is checked in
    // OKButton_Click.
    txtNewNumer->setMaxLength(3);
    FiltrujCyfryWPolu(txtNewNumer);
    txtNewNazwa = new QLineEdit(this);
    txtNewNazwa->setObjectName("txtNewNazwa");
    txtNewNazwa->setMaxLength(30);
    // Installed after the digit filter, so Enter is seen here first.
    txtNewNumer->installEventFilter(this);
    txtNewNazwa->installEventFilter(this);
    OKButton = new okna::Przycisk("OK", this);
    OKButton->setObjectName("OKButton");
    CancelButton = new okna::Przycisk("&Anuluj", this);
    CancelButton->setObjectName("CancelButton");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Numer", this));
    layout->addWidget(txtNewNumer);
    layout->addWidget(new QLabel("Nazwa", this));
    layout->addWidget(txtNewNazwa);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(OKButton);
    przyciski->addWidget(CancelButton);
    layout->addLayout(przyciski);
    connect(OKButton, &QPushButton::clicked, this, &diaNewCzytnik::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields start empty each time the dialog is made.
    txtNewNumer->clear();
    txtNewNazwa->clear();
}

bool diaNewCzytnik::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves the focus from number to name to OK and is swallowed, so it never presses a
        // button early.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (obj == txtNewNumer)
                txtNewNazwa->setFocus();
            else if (obj == txtNewNazwa)
                OKButton->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

void diaNewCzytnik::odrzucNumer(const QString& tekst, seams::Icon ikona)
{
    seams::messageBox(tekst, seams::Buttons::Ok, ikona, globalne().TytulProgramu, this);
    txtNewNumer->clear();
    txtNewNumer->setFocus();
}

void diaNewCzytnik::OKButton_Click()
{
    const QString numer = textcode::trimSpaces(txtNewNumer->text());
    // The checks run in order: empty, range 1 to 250, already used (by value, so "007" matches 7),
    // then the store. "0" and "251" both get the range message. A refusal from the store leaves
    // the dialog open with no message from here.
    if (numer.isEmpty()) {
        odrzucNumer("Brak numeru czytnika.", seams::Icon::None);
        return;
    }
    const int n = numer.toInt();
    if (n < 1 || n > 250) {
        odrzucNumer("Czytnik może mieć numer z przedziału od 1 do 250.", seams::Icon::Information);
        return;
    }
    if (lista_.JestTakiCzytnik(static_cast<uint8_t>(n))) {
        odrzucNumer("Numer jest już używany przez inny czytnik.", seams::Icon::Information);
        return;
    }
    if (!admindata::DodajCzytnik(globalne().kontekstDanych(), static_cast<int16_t>(n), txtNewNazwa->text(), true))
        return;
    // The number goes in as typed, so "007" becomes the key "C007".
    lista_.DodajNewCzytnik(numer, txtNewNazwa->text(), 2);
    lista_.SortowanieListy();
    accept();
}

// ---- the search and test dialogs ---------------------------------------------------

OknoOperacji::OknoOperacji(diaCzytniki& lista, const char* nazwa, const QString& tytul,
                           const char* nazwaEtykiety, const QString& pytanie, QWidget* parent)
    : QDialog(parent), lista_(lista)
{
    setObjectName(nazwa);
    setWindowTitle(tytul);
    setModal(true);
    etykieta = new QLabel(pytanie, this);
    etykieta->setObjectName(nazwaEtykiety);
    cmdStart = new okna::Przycisk("&Start", this);
    cmdStart->setObjectName("cmdStart");
    cmdZamknij = new okna::Przycisk("&Zamknij", this);
    cmdZamknij->setObjectName("cmdZamknij");
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdStart);
    przyciski->addWidget(cmdZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(etykieta);
    layout->addLayout(przyciski);
    connect(cmdStart, &QPushButton::clicked, this, &OknoOperacji::cmdStart_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &OknoOperacji::cmdZamknij_Click);
    dziala = false;
}

void OknoOperacji::StopStart()
{
    // While running, a click only resets the button and sets the flag; the loop in operacja sees
    // the flag after its next pump.
    if (dziala) {
        dziala = false;
        cmdStart->setText("Start");
        PrzerwanieOperacji() = true;
        return;
    }
    cmdStart->setText("Przerwij");
    // The flag is cleared before operacja, which runs here and only returns when the loop ends.
    // The button's click reaches StopStart again through the loop's pumps.
    PrzerwanieOperacji() = false;
    dziala = true;
    // The end text is set only if the dialog still exists after operacja. It is set whether the
    // run finished or was stopped.
    QPointer<OknoOperacji> ja(this);
    operacja(lista_);
    if (ja)
        etykieta->setText(tekstKonca());
}

void OknoOperacji::cmdStart_Click() { StopStart(); }

void OknoOperacji::cmdZamknij_Click()
{
    // The flag is set before done, so a running loop stops at its next check.
    PrzerwanieOperacji() = true;
    done(QDialog::Rejected);
}

void OknoOperacji::reject() { cmdZamknij_Click(); }

void OknoOperacji::closeEvent(QCloseEvent* event)
{
    // Closing the window also sets the flag before the normal close.
    PrzerwanieOperacji() = true;
    QDialog::closeEvent(event);
}

diaZatrzymaj::diaZatrzymaj(diaCzytniki& lista, QWidget* parent)
    : OknoOperacji(lista, "diaZatrzymaj", "Wyszukiwanie", "labZatrzymaj",
                   "Znaleźć czytniki dodane do systemu?", parent)
{
}

diaTestuj::diaTestuj(diaCzytniki& lista, QWidget* parent)
    : OknoOperacji(lista, "diaTestuj", "Testowanie", "labTestuj", "Rozpocząć testowanie czytników?",
                   parent)
{
}

// ---- entry points ------------------------------------------------------------------

diaCzytniki* otwartaListaCzytnikow()
{
    // Returns the registry's instance only when it is already loaded, so this never creates one.
    return seams::programWindows().isLoaded<diaCzytniki>() ? &seams::programWindows().get<diaCzytniki>() : nullptr;
}

void PokazListeCzytnikow(QWidget*)
{
    // A true result from OtwarciePortu ends here, without the list.
    if (OtwarciePortu())
        return;
    seams::execDialog(seams::programWindows().get<diaCzytniki>());
    // Unloading after the modal run means the next opening builds the window and its tree again.
    seams::programWindows().unload<diaCzytniki>();
}

void SynchronizujCzytniki()
{
    // An open list synchronizes its own tree. Otherwise a hidden list is built from the store for
    // this call only and destroyed when the function ends.
    if (diaCzytniki* lista = otwartaListaCzytnikow()) {
        lista->Synchronizuj();
        return;
    }
    diaCzytniki lista;
    lista.zbudujDrzewo();
    lista.Synchronizuj();
}

} // namespace admin
