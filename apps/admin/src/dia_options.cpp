/*
 * Implements a modal dialog that edits one reader over the communication link. Form_Load reads the
 * reader's status bytes, system number, memory use and card rights and shows them on four tabs.
 * cmdOk_Click validates every field and then sends only what changed: the configuration byte, the
 * door time, pending card rights and the system number, with a new address sent last. It then
 * updates the store and the reader list. Shared state lives in globalne(): the link handle, the
 * reader number, the rights the reader holds (UprawnieniaCzytnika) and the pending per-card
 * changes (ZmianyUprawnien, where kBezZmiany means none). The two import dialogs report their
 * answers back by setting flags on the diaOptions they are given.
 */
#include "dia_options.h"

#include "admindata/czytniki.h"
#include "admindata/kontekst.h"
#include "admindata/personel.h"
#include "bledy.h"
#include "dia_system.h"
#include "files/files.h"
#include "filtr_cyfr.h"
#include "globalne.h"
#include "seams/seams.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace admin {
namespace {

// Item data role under which every cell of a rights row stores its card number, so a row can be
// mapped back to its card whatever its position after filtering or sorting.
constexpr int kRolaKarty = Qt::UserRole;

// The reader's folder in the store, found under any letter case.
std::string katalogCzytnika(int numer)
{
    // Builds "CZYTNIKI/Czytnik." plus the number zero-padded to three digits, resolved through the
    // data context; for example, reader 7 gives "Czytnik.007".
    return globalne().kontekstDanych().wDanych("CZYTNIKI/Czytnik." + textcode::zeroPadded(numer, 3).toStdString());
}

// The leading number of a text as the old runtime's Val reads it: spaces,
// an optional sign, digits; anything else ends it (no digits: 0).
int wartosc(const QString& text)
{
    // Each value is capped at 1,000,000,000 while digits are read, so a long digit run cannot
    // overflow. For example, " -12ab" gives -12, "abc" gives 0 and "99999999999" gives 1000000000.
    const QString t = text.trimmed();
    int i = 0;
    bool minus = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        minus = t[i++] == '-';
    long long v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (t[i].unicode() - '0'), 1'000'000'000);
    return static_cast<int>(minus ? -v : v);
}

QString czas(int sekundy)
{
    // Wraps any value, negative included, into 0..86399, so a clock minus a difference that
    // crosses midnight still shows a valid time; for example, -1 becomes 86399, shown as
    // "23:59:59".
    sekundy = ((sekundy % 86400) + 86400) % 86400;
    return QString("%1:%2:%3")
        .arg(sekundy / 3600, 2, 10, QChar('0'))
        .arg(sekundy / 60 % 60, 2, 10, QChar('0'))
        .arg(sekundy % 60, 2, 10, QChar('0'));
}

QString tekstDaty(int d, int m, int y)
{
    // Day and month are padded to two digits and the year to four, in DD-MM-YYYY order.
    return QString("%1-%2-%3").arg(d, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(y, 4, 10, QChar('0'));
}

// Seconds since local midnight on this computer, in 0..86399; it is compared against the reader's
// clock in the same units.
int sekundyPC()
{
    const platform::LocalDateTime t = platform::localNow();
    return t.hour * 3600 + t.minute * 60 + t.second;
}

// Creates N exclusive radio buttons on the frame, laid out in a row. Each button is named
// "nazwa(i)" and gets group id i, so index 0 is always the first label (TAK in the yes/no frames).
template <size_t N>
std::array<QRadioButton*, N> opcje(QGroupBox* ramka, const QString& nazwa,
                                   const std::array<const char*, N>& napisy)
{
    std::array<QRadioButton*, N> out{};
    auto* grupa = new QButtonGroup(ramka);
    auto* uklad = new QHBoxLayout(ramka);
    for (size_t i = 0; i < N; ++i) {
        out[i] = new QRadioButton(QString::fromUtf8(napisy[i]), ramka);
        out[i]->setObjectName(QString("%1(%2)").arg(nazwa).arg(i));
        grupa->addButton(out[i], static_cast<int>(i));
        uklad->addWidget(out[i]);
    }
    return out;
}

} // namespace

// Returns false without showing the dialog when Form_Load fails (a communication error or an
// unreadable rights table); otherwise it returns true only when the dialog ended with OK.
bool OtworzOpcjeCzytnika(ListaCzytnikowOpcji& lista, QWidget* parent)
{
    diaOptions okno(lista, parent);
    if (!okno.Form_Load())
        return false;
    return seams::execDialog(okno) == QDialog::Accepted;
}

diaOptions::diaOptions(ListaCzytnikowOpcji& lista, QWidget* parent) : QDialog(parent), lista_(lista)
{
    setObjectName("diaOptions");
    setModal(true);
    okna::OferujMaksymalizacje(*this);

    // Every widget below is created with a parent, so the dialog's object tree owns and deletes
    // them.
    sstCzytnik = new QTabWidget(this);
    sstCzytnik->setObjectName("sstCzytnik");

    // Tab 0: configuration.
    auto* tab0 = new QWidget;
    auto* ramkaCzytnik = new QGroupBox("Czytnik", tab0);
    txtNumer = new QLineEdit(ramkaCzytnik);
    txtNumer->setObjectName("txtNumer");
    // The digit filter and the three-character limit allow up to 999 to be typed; cmdOk_Click then
    // rejects anything outside 1..250.
    txtNumer->setMaxLength(3);
    FiltrujCyfryWPolu(txtNumer);
    txtNazwa = new QLineEdit(ramkaCzytnik);
    txtNazwa->setObjectName("txtNazwa");
    txtNazwa->setMaxLength(30);
    auto* uc = new QGridLayout(ramkaCzytnik);
    uc->addWidget(new QLabel("Numer", ramkaCzytnik), 0, 0);
    uc->addWidget(txtNumer, 0, 1);
    uc->addWidget(new QLabel("Nazwa", ramkaCzytnik), 1, 0);
    uc->addWidget(txtNazwa, 1, 1);

    auto ramka = [&](const char* tytul) { return new QGroupBox(QString::fromUtf8(tytul), tab0); };
    QGroupBox* rPodwojny = ramka("Podwójny");
    // Each yes/no frame on this tab maps to one bit of KonfiguracjaCzytnika; pokazKonfiguracje and
    // optKonfiguracja_Click treat button 0 as a set bit.
    optPodwojny = opcje<2>(rPodwojny, "optPodwójny", {"TAK", "NIE"});
    QGroupBox* rRCP = ramka("Zapisuj zdarzenia na karcie");
    optRCP = opcje<2>(rRCP, "optRCP", {"TAK", "NIE"});
    QGroupBox* rSluzbowe = ramka("Obsługa wyjść służbowych");
    optSluzbowe = opcje<2>(rSluzbowe, "optSłużbowe", {"TAK", "NIE"});
    QGroupBox* rTryb = ramka("Tryb Pracy");
    optTrybPracy = opcje<2>(rTryb, "optTrybPracy", {"Dostęp", "WE/WY"});
    QGroupBox* rGlownego = ramka("Funkcja głównego");
    // Three choices packed into bits 4 and 5: WE sets bit 4, WY sets bit 5, and WE/WY leaves both
    // clear.
    optGlownego = opcje<3>(rGlownego, "optGłównego", {"WE", "WY", "WE/WY"});
    FrameFunkcjaDodatkowego = ramka("Funkcja dodatkowego");
    FrameFunkcjaDodatkowego->setObjectName("FrameFunkcjaDodatkowego");
    optFunkcjaDodatkowego = opcje<2>(FrameFunkcjaDodatkowego, "optFunkcjaDodatkowego", {"WY", "WE"});
    QGroupBox* rAktywny = ramka("Aktywny");
    optAktywny = opcje<2>(rAktywny, "optAktywny", {"TAK", "NIE"});
    QGroupBox* rRcpZnacznik = ramka("RCP");
    // Not part of the configuration byte: it mirrors whether RCP.FLG exists in the reader's
    // folder, and its buttons are left out of the optKonfiguracja_Click connection.
    optRCP_ = opcje<2>(rRcpZnacznik, "optRCP_", {"TAK", "NIE"});
    QGroupBox* rDrzwi = ramka("Czas otwarcia drzwi");
    txtDoorTime = new QLineEdit(rDrzwi);
    txtDoorTime->setObjectName("txtDoorTime");
    txtDoorTime->setMaxLength(2);
    txtDoorTime->setToolTip("Czas otwarcia drzwi w zakresie od 0 do 30 sekund");
    // The scrollbar runs inverted, value = 30 - seconds, so dragging up lengthens the time; for
    // example, 5 s is value 25.
    vscDoorTime = new QScrollBar(Qt::Vertical, rDrzwi);
    vscDoorTime->setObjectName("vscDoorTime");
    vscDoorTime->setRange(0, 30);
    auto* ud = new QHBoxLayout(rDrzwi);
    ud->addWidget(txtDoorTime);
    ud->addWidget(vscDoorTime);
    ud->addWidget(new QLabel("sek.", rDrzwi));

    auto* u0 = new QGridLayout(tab0);
    u0->addWidget(ramkaCzytnik, 0, 0, 1, 2);
    u0->addWidget(rPodwojny, 1, 0);
    u0->addWidget(rRCP, 1, 1);
    u0->addWidget(rSluzbowe, 2, 0);
    u0->addWidget(rTryb, 2, 1);
    u0->addWidget(rGlownego, 3, 0);
    u0->addWidget(FrameFunkcjaDodatkowego, 3, 1);
    u0->addWidget(rAktywny, 4, 0);
    u0->addWidget(rRcpZnacznik, 4, 1);
    u0->addWidget(rDrzwi, 5, 0);
    sstCzytnik->addTab(tab0, "Konfiguracja");

    // Tab 1: status.
    auto* tab1 = new QWidget;
    auto etykieta = [&](const char* nazwa) { return okna::etykieta(QString::fromUtf8(nazwa), QString(), tab1); };
    labNrSystemu = etykieta("labNrSystemu");
    labNrCzytnika = etykieta("labNrCzytnika");
    labNazwa = etykieta("labNazwa");
    labWersja = etykieta("labWersja");
    labPamiec = etykieta("labPamięć");
    labZajetosc = etykieta("labZajętość");
    BarZajetosc = new QProgressBar(tab1);
    BarZajetosc->setObjectName("BarZajętość");
    BarZajetosc->setTextVisible(false);
    // A 0..1 range at value 0 shows an empty bar until Form_Load knows the reader's memory size.
    BarZajetosc->setRange(0, 1);
    BarZajetosc->setValue(0);
    labBrakPamieci = new QLabel("Uwaga! Mniej niż 10 procent wolnej pamięci!", tab1);
    labBrakPamieci->setObjectName("labBrakPamięci");
    labBrakPamieci->setVisible(false);
    auto* ramkaBledy = new QGroupBox("Błędy", tab1);
    static const char* const kBledy[8] = {
        "Błędny czas", "Błędna data", "Błędny format danych", "Otwarta obudowa czytnika",
        "Brak wolnej pamięci", "Błąd w bloku uprawnień", "Niedozwolona konfiguracja ",
        "Błąd zapisu do pamięci"};
    auto* ub = new QGridLayout(ramkaBledy);
    // Checkbox i shows bit i of status[4] after loading. The checkboxes are disabled because they
    // only display the reader's error flags.
    for (int i = 0; i < 8; ++i) {
        chkBledy[i] = new QCheckBox(ramkaBledy);
        chkBledy[i]->setObjectName(QString("chkBłędy(%1)").arg(i));
        chkBledy[i]->setEnabled(false);
        lblBledy[i] = new QLabel(QString::fromUtf8(kBledy[i]), ramkaBledy);
        lblBledy[i]->setObjectName(QString("lblBłędy(%1)").arg(i));
        ub->addWidget(chkBledy[i], i, 0);
        ub->addWidget(lblBledy[i], i, 1);
    }
    auto* u1 = new QGridLayout(tab1);
    const std::pair<const char*, QLabel*> wiersze[] = {
        {"Nr systemu:", labNrSystemu}, {"Nr czytnika:", labNrCzytnika}, {"Nazwa:", labNazwa},
        {"Nr wersji czytnika:", labWersja}, {"Pamięć czytnika:", labPamiec}, {"Zajętość:", labZajetosc}};
    int w = 0;
    for (const auto& [opis, pole] : wiersze) {
        u1->addWidget(new QLabel(QString::fromUtf8(opis), tab1), w, 0);
        u1->addWidget(pole, w++, 1);
    }
    u1->addWidget(BarZajetosc, w++, 0, 1, 2);
    u1->addWidget(labBrakPamieci, w++, 0, 1, 2);
    // The error frame spans every row used by the labels, the bar and the warning, in a third
    // column.
    u1->addWidget(ramkaBledy, 0, 2, w, 1);
    sstCzytnik->addTab(tab1, "Status");

    // Tab 2: rights.
    auto* tab2 = new QWidget;
    flxUprawnienia = new QTableWidget(tab2);
    flxUprawnienia->setObjectName("flxUprawnienia");
    flxUprawnienia->setColumnCount(4);
    flxUprawnienia->setHorizontalHeaderLabels({"Nr Karty", "Uprawnienia", "Imię", "Nazwisko"});
    flxUprawnienia->setColumnWidth(0, 52);
    flxUprawnienia->setColumnWidth(1, 73);
    flxUprawnienia->setColumnWidth(2, 117);
    flxUprawnienia->setColumnWidth(3, 137);
    flxUprawnienia->verticalHeader()->setVisible(false);
    flxUprawnienia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flxUprawnienia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Routes the table's key presses through eventFilter, where Enter and Space cycle the right in
    // column 1.
    flxUprawnienia->installEventFilter(this);
    KolumnyWedlugZawartosci(flxUprawnienia);
    auto* ramkaLista = new QGroupBox("Wyświetl karty", tab2);
    auto* ul = new QVBoxLayout(ramkaLista);
    auto* grupaLista = new QButtonGroup(ramkaLista);
    // Slot 0 stays empty so that button ids 1..3 equal the list kinds of WypelnijListeUprawnien: 1
    // holds a right, 2 holds none, 3 shows all.
    const char* listy[4] = {nullptr, "&Uprawnione", "&Nie Uprawnione", "&Wszystkie"};
    for (int i = 1; i <= 3; ++i) {
        optJakaLista[i] = new QRadioButton(listy[i], ramkaLista);
        optJakaLista[i]->setObjectName(QString("optJakaLista(%1)").arg(i));
        grupaLista->addButton(optJakaLista[i], i);
        ul->addWidget(optJakaLista[i]);
    }
    optJakaLista[1]->setChecked(true);
    // idClicked passes the button id, which is used directly as the list kind.
    connect(grupaLista, &QButtonGroup::idClicked, this, &diaOptions::optJakaLista_Click);
    auto* ramkaUpr = new QGroupBox("Uprawnienia", tab2);
    cmdImportuj = new okna::Przycisk("&Importuj", ramkaUpr);
    cmdImportuj->setObjectName("cmdImportuj");
    cmdZapiszUpr = new okna::Przycisk("&Zapisz do pliku", ramkaUpr);
    cmdZapiszUpr->setObjectName("cmdZapiszUpr");
    auto* uu = new QVBoxLayout(ramkaUpr);
    uu->addWidget(cmdImportuj);
    uu->addWidget(cmdZapiszUpr);
    // The drop button and List1 are children of the viewport because visualItemRect returns
    // viewport coordinates, which lets them be placed right over a cell.
    cmdUpraw = new okna::Przycisk(QString(QChar(0x25BC)), flxUprawnienia->viewport());
    cmdUpraw->setObjectName("cmdUpraw");
    cmdUpraw->setVisible(false);
    cmdUpraw->setFocusPolicy(Qt::NoFocus);
    List1 = new QListWidget(flxUprawnienia->viewport());
    List1->setObjectName("List1");
    // Row order must match prawa[] in List1_Click and the index picked in cmdUpraw_Click: 0
    // klawiatura, 1 karta, 2 brak.
    List1->addItems({"klawiatura", "karta", "brak"});
    List1->setVisible(false);
    auto* u2 = new QGridLayout(tab2);
    u2->addWidget(flxUprawnienia, 0, 0, 3, 1);
    u2->addWidget(ramkaLista, 0, 1);
    u2->addWidget(ramkaUpr, 1, 1);
    sstCzytnik->addTab(tab2, "Uprawnienia");

    // Tab 3: clock.
    auto* tab3 = new QWidget;
    Frame1 = new QGroupBox("Czas i data  czytnika", tab3);
    Frame1->setObjectName("Frame1");
    fCzas = new QLabel(Frame1);
    fCzas->setObjectName("fCzas");
    fData = new QLabel(Frame1);
    fData->setObjectName("fData");
    auto* uf1 = new QGridLayout(Frame1);
    uf1->addWidget(new QLabel("Czas:", Frame1), 0, 0);
    uf1->addWidget(fCzas, 0, 1);
    uf1->addWidget(new QLabel("Data:", Frame1), 1, 0);
    uf1->addWidget(fData, 1, 1);
    Frame2 = new QGroupBox("Czas i data systemu", tab3);
    Frame2->setObjectName("Frame2");
    fNewCzas = new QLabel(Frame2);
    fNewCzas->setObjectName("fNewCzas");
    fNewData = new QLabel(Frame2);
    fNewData->setObjectName("fNewData");
    auto* uf2 = new QGridLayout(Frame2);
    uf2->addWidget(new QLabel("Czas:", Frame2), 0, 0);
    uf2->addWidget(fNewCzas, 0, 1);
    uf2->addWidget(new QLabel("Data:", Frame2), 1, 0);
    uf2->addWidget(fNewData, 1, 1);
    cmdUstawTime = new okna::Przycisk("&Synchronizuj czytnik", tab3);
    cmdUstawTime->setObjectName("cmdUstawTime");
    cmdUstawTime->setToolTip("Synchronizacja czasu i daty czytnika z datą i czasem systemu.");
    frmUwaga = new QGroupBox("UWAGA!", tab3);
    frmUwaga->setObjectName("frmUwaga");
    auto* uwaga = new QLabel(
        "System jest skonfigurowany do pracy z zewnętrznym wzorcem czasu! Przy tej konfiguracji "
        "jedynym urządzeniem upoważnionym do zmiany czasu w czytnikach jest wzorzec czasu.\n"
        "Czas w czytnikach synchronizuje się przyciskiem Synchronizuj w oknie listy czytników.\n"
        "Czas systemu zmienia się w oknie ustawień systemu, a wzorzec czasu ustawia go potem "
        "w czytnikach.",
        frmUwaga);
    uwaga->setWordWrap(true);
    (new QVBoxLayout(frmUwaga))->addWidget(uwaga);
    frmUwaga->setVisible(false);
    auto* u3 = new QGridLayout(tab3);
    u3->addWidget(Frame1, 0, 0);
    u3->addWidget(Frame2, 0, 1);
    u3->addWidget(cmdUstawTime, 1, 0, 1, 2);
    u3->addWidget(frmUwaga, 2, 0, 1, 2);
    sstCzytnik->addTab(tab3, "Czas, data");
    // Ticks once a second to refresh both clocks. It is started only when no time reference is
    // configured, from Form_Load or on entering the clock tab.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);

    cmdOk = new okna::Przycisk("&OK", this);
    cmdOk->setObjectName("cmdOk");
    CancelButton = new okna::Przycisk("&Anuluj", this);
    CancelButton->setObjectName("CancelButton");
    // Turns off default and auto-default on every push button built so far, so Enter in a line
    // edit never presses OK. Enter instead moves the focus through the returnPressed connections
    // below.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOk);
    przyciski->addWidget(CancelButton);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(sstCzytnik);
    uklad->addLayout(przyciski);

    // What takes the focus on each tab.
    for (QRadioButton* b : findChildren<QRadioButton*>())
        if (b->parentWidget() && b->parentWidget()->parentWidget() == tab0)
            fokus_[0].push_back({b, b->focusPolicy()});
    for (QWidget* x : {static_cast<QWidget*>(txtNumer), static_cast<QWidget*>(txtNazwa),
                       static_cast<QWidget*>(txtDoorTime)})
        fokus_[0].push_back({x, x->focusPolicy()});
    for (QWidget* x : {static_cast<QWidget*>(flxUprawnienia), static_cast<QWidget*>(optJakaLista[1]),
                       static_cast<QWidget*>(optJakaLista[2]), static_cast<QWidget*>(optJakaLista[3]),
                       static_cast<QWidget*>(cmdImportuj)})
        fokus_[2].push_back({x, x->focusPolicy()});
    fokus_[3].push_back({cmdUstawTime, cmdUstawTime->focusPolicy()});

    connect(cmdOk, &QPushButton::clicked, this, &diaOptions::cmdOk_Click);
    connect(CancelButton, &QPushButton::clicked, this, &diaOptions::CancelButton_Click);
    connect(cmdUstawTime, &QPushButton::clicked, this, &diaOptions::cmdUstawTime_Click);
    connect(Timer1, &QTimer::timeout, this, &diaOptions::Timer1_Timer);
    connect(sstCzytnik, &QTabWidget::currentChanged, this, &diaOptions::sstCzytnik_Click);
    connect(txtDoorTime, &QLineEdit::textChanged, this, &diaOptions::txtDoorTime_Change);
    connect(vscDoorTime, &QScrollBar::valueChanged, this, &diaOptions::vscDoorTime_Change);
    // wczytywanie_ keeps the setText calls in Form_Load from marking the field as edited by the
    // user.
    connect(txtNumer, &QLineEdit::textChanged, this, [this] {
        if (!wczytywanie_)
            ZmianaNumeru = true;
    });
    connect(txtNazwa, &QLineEdit::textChanged, this, [this] {
        if (!wczytywanie_)
            ZmianaNazwy = true;
    });
    connect(txtNumer, &QLineEdit::returnPressed, txtNazwa, [this] { txtNazwa->setFocus(); });
    connect(txtNazwa, &QLineEdit::returnPressed, this, [this] { optAktywny[0]->setFocus(); });
    // Every radio button in a tab 0 frame except optRCP_ rebuilds the configuration byte when
    // clicked.
    for (QRadioButton* b : findChildren<QRadioButton*>())
        if (b->parentWidget() && b->parentWidget()->parentWidget() == tab0 &&
            !b->objectName().startsWith("optRCP_"))
            connect(b, &QRadioButton::clicked, this, &diaOptions::optKonfiguracja_Click);
    connect(flxUprawnienia, &QTableWidget::cellDoubleClicked, this, &diaOptions::flxUprawnienia_DblClick);
    connect(flxUprawnienia, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { flxUprawnienia_SelChange(row, column); });
    // Scrolling moves the cell away from the fixed overlay, so the drop button and its list are
    // hidden instead of left floating.
    connect(flxUprawnienia->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ukryjListeWyboru(true); });
    connect(flxUprawnienia->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ukryjListeWyboru(true); });
    connect(cmdUpraw, &QPushButton::clicked, this, &diaOptions::cmdUpraw_Click);
    connect(List1, &QListWidget::itemClicked, this, &diaOptions::List1_Click);
    connect(cmdImportuj, &QPushButton::clicked, this, &diaOptions::cmdImportuj_Click);
    connect(cmdZapiszUpr, &QPushButton::clicked, this, &diaOptions::cmdZapiszUpr_Click);
}

diaOptions::~diaOptions()
{
    // Clears the request to wipe the reader's rights, so a disk import from this dialog cannot
    // carry over to a later save.
    globalne().ZastapUprawnienia = false;
}

void diaOptions::done(int r)
{
    // done() runs on accept, reject and close alike, so the timer stops and the wipe request is
    // cleared on every way out.
    Timer1->stop();
    globalne().ZastapUprawnienia = false;
    QDialog::done(r);
}

// When this returns true, the clock tab hides both clock frames, disables synchronising and shows
// the warning frame.
bool diaOptions::wzorzecCzasu() const { return jestWzorzecCzasu(); }

// Mode 3 opens the work window over this dialog with the program title and a wait message, both
// passed through admindata::do1250. Mode 0 with empty texts and no parent closes it.
void diaOptions::postep(bool otworz)
{
    if (otworz) {
        const std::string tytul = admindata::do1250(globalne().TytulProgramu);
        const std::string b = admindata::do1250("Proszę czekać");
        ZGR_FN(Velbase, ZGRB_WorkWindow)(3, tytul.c_str(), "Komunikacja z czytnikiem...", b.c_str(),
                                         static_cast<ZgrWindow>(this));
    } else {
        ZGR_FN(Velbase, ZGRB_WorkWindow)(0, "", "", "", nullptr);
    }
}

// GetStatus fills status: [0] and [1] are the version, [2] memory in kB, [3] the configuration
// byte, [4] error bits and [5] the door time. Any communication error ends loading with false, and
// when the dialog was opened from the employee window it also marks the options as cancelled.
bool diaOptions::Form_Load()
{
    AdminGlobals& g = globalne();
    wczytywanie_ = true;
    postep(true);
    Timer1->stop();

    uint8_t d1 = 0, d2 = 0;
    int32_t rok = 0;
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetStatus)(g.LinkHandle, g.AdresCzytnika, status.data(),
                                                     &nrSystemuCzytnika, &d1, &d2, &rok, &pamiecZajeta);
    if (PokazBladKomunikacji(g.OstatniWynik, g.AdresCzytnika)) {
        if (g.OpcjeZOknaPracownikow)
            g.OpcjeAnulowane = true;
        postep(false);
        wczytywanie_ = false;
        return false;
    }
    // A reported value above 30 is rewritten to "30" by txtDoorTime_Change. Because the change
    // flag is reset at the end of loading, that clamped value is sent only if the user edits it.
    txtDoorTime->setText(QString::number(status[5]));
    vscDoorTime->setValue(30 - std::min<int>(status[5], 30));

    // The key of the selected list entry, without its first character, is read as a number; values
    // above 500 lose 500, so a key ending "507" gives reader 7.
    QString klucz = lista_.kluczWybranego().mid(1);
    int nr = wartosc(klucz);
    if (nr > 500)
        nr -= 500;
    g.NrCzytnika = static_cast<int16_t>(nr);
    g.NazwaCzytnika = lista_.nazwaWybranego();
    txtNumer->setText(QString::number(g.NrCzytnika));
    labNrCzytnika->setText(QString::number(g.NrCzytnika));
    txtNazwa->setText(g.NazwaCzytnika.trimmed());
    labNazwa->setText(g.NazwaCzytnika);
    // The number the reader is filed under in the store. It names the rights file and is passed as
    // the old number to ZmienCzytnik until OK succeeds.
    PierwotnyNrCzytnika = g.NrCzytnika;
    setWindowTitle("Ustawienia Czytnika numer " + QString::number(g.NrCzytnika));

    KonfiguracjaCzytnika = status[3];
    pokazKonfiguracje();

    // This folder is looked up by g.AdresCzytnika, while the other commands use g.NrCzytnika.
    const bool rcp = files::PlikIstnieje(katalogCzytnika(g.AdresCzytnika) + "/RCP.FLG");
    optRCP_[rcp ? 0 : 1]->setChecked(true);

    labNrSystemu->setText(QString::number(nrSystemuCzytnika));
    labZajetosc->setText(QString::number(pamiecZajeta) + " " + "bajtów");
    labPamiec->setText(QString::number(status[2]) + " " + "kB");
    labWersja->setText(QString::number(status[0]) + "." + QString::number(status[1]));
    sstCzytnik->setCurrentIndex(0);

    // Each set error bit ticks its checkbox, paints its label yellow on red and switches to the
    // status tab, so problems are the first thing shown.
    for (int i = 0; i < 8; ++i) {
        const bool blad = (status[4] >> i) & 1;
        chkBledy[i]->setChecked(blad);
        if (blad) {
            QPalette p = lblBledy[i]->palette();
            p.setColor(QPalette::Window, Qt::red);
            p.setColor(QPalette::WindowText, Qt::yellow);
            lblBledy[i]->setPalette(p);
            lblBledy[i]->setAutoFillBackground(true);
            sstCzytnik->setCurrentIndex(1);
        }
    }

    // A reader reporting no memory size shows an empty bar and no warning;
    // more in use than the size shows a full bar.
    const int64_t rozmiar = int64_t{status[2]} * 1024;
    if (rozmiar == 0) {
        BarZajetosc->setRange(0, 1);
        BarZajetosc->setValue(0);
    } else {
        BarZajetosc->setRange(0, static_cast<int>(rozmiar));
        BarZajetosc->setValue(static_cast<int>(std::clamp<int64_t>(pamiecZajeta, 0, rozmiar)));
        // Warns when more than 90 percent is in use; for example, 64 kB gives 65536 bytes, and
        // 60000 used gives 60000*100/65536 = 91, which shows the warning.
        if (int64_t{pamiecZajeta} * 100 / rozmiar > 90) {
            labBrakPamieci->setVisible(true);
            sstCzytnik->setCurrentIndex(1);
        }
    }

    // Failing to read the rights aborts loading; OdczytajUprawnienia has already reported the
    // error.
    if (!OdczytajUprawnienia()) {
        postep(false);
        wczytywanie_ = false;
        return false;
    }
    // Applied once the starting tab (0, or 1 when errors were found) is settled.
    UstawFocusa();

    // With an external time reference the reader's clock is never read or set from this dialog.
    const bool wzorzec = wzorzecCzasu();
    Frame1->setVisible(!wzorzec);
    Frame2->setVisible(!wzorzec);
    cmdUstawTime->setEnabled(!wzorzec);
    frmUwaga->setVisible(wzorzec);
    if (!wzorzec)
        Timer1->start();
    postep(false);
    // Cleared last so that only edits made after loading count as changes.
    ZmianaNumeru = ZmianaNazwy = ZmianaCzasuDrzwi = false;
    wczytywanie_ = false;
    return true;
}

// Bit 4 wins over bit 5 for the main function; for example, byte 0x31 (bits 0, 4 and 5) shows
// double TAK and main WE. The additional-function frame is usable only while bit 0 (double) is
// set.
void diaOptions::pokazKonfiguracje()
{
    const uint8_t b = KonfiguracjaCzytnika;
    auto bit = [b](int n) { return ((b >> n) & 1) != 0; };
    optPodwojny[bit(0) ? 0 : 1]->setChecked(true);
    optRCP[bit(1) ? 0 : 1]->setChecked(true);
    optSluzbowe[bit(2) ? 0 : 1]->setChecked(true);
    optTrybPracy[bit(3) ? 0 : 1]->setChecked(true);
    optGlownego[bit(4) ? 0 : (bit(5) ? 1 : 2)]->setChecked(true);
    optFunkcjaDodatkowego[bit(6) ? 0 : 1]->setChecked(true);
    optAktywny[bit(7) ? 0 : 1]->setChecked(true);
    FrameFunkcjaDodatkowego->setEnabled(bit(0));
    optFunkcjaDodatkowego[0]->setEnabled(bit(0));
    optFunkcjaDodatkowego[1]->setEnabled(bit(0));
}

void diaOptions::optKonfiguracja_Click()
{
    // Sets or clears bit n in place, keeping the other bits; for example, on = false for n = 1
    // turns 0x03 into 0x01.
    auto ustaw = [this](int n, bool on) {
        const auto maska = static_cast<uint8_t>(1u << n);
        KonfiguracjaCzytnika = on ? (KonfiguracjaCzytnika | maska) : (KonfiguracjaCzytnika & ~maska);
    };
    ustaw(0, optPodwojny[0]->isChecked());
    ustaw(1, optRCP[0]->isChecked());
    ustaw(2, optSluzbowe[0]->isChecked());
    ustaw(3, optTrybPracy[0]->isChecked());
    // Choosing WE/WY clears both bit 4 and bit 5, which pokazKonfiguracje reads back as WE/WY.
    ustaw(4, optGlownego[0]->isChecked());
    ustaw(5, optGlownego[1]->isChecked());
    ustaw(6, optFunkcjaDodatkowego[0]->isChecked());
    ustaw(7, optAktywny[0]->isChecked());
    // Re-evaluated on every click, so switching double to NIE greys out the additional-function
    // choice without changing its bit.
    const bool podwojny = optPodwojny[0]->isChecked();
    FrameFunkcjaDodatkowego->setEnabled(podwojny);
    optFunkcjaDodatkowego[0]->setEnabled(podwojny);
    optFunkcjaDodatkowego[1]->setEnabled(podwojny);
}

// Clamps the typed value to 0..30 by rewriting the text, which re-enters this method with the new
// value. Only then is the scrollbar synced, and the value checks on both sides stop the text and
// scrollbar from updating each other forever.
void diaOptions::txtDoorTime_Change()
{
    if (!wczytywanie_)
        ZmianaCzasuDrzwi = true;
    const QString t = txtDoorTime->text();
    // An empty field leaves the scrollbar where it was; cmdOk_Click rejects the empty value.
    if (t.isEmpty())
        return;
    int v = wartosc(t);
    if (v < 0) {
        txtDoorTime->setText("0");
        return;  // the new text comes back here
    }
    if (v > 30) {
        txtDoorTime->setText("30");
        return;
    }
    if (vscDoorTime->value() != 30 - v)
        vscDoorTime->setValue(30 - v);
}

// Converts the inverted scrollbar value back to seconds; for example, 25 becomes "5". The text is
// set only if it differs, so the edit does not loop back.
void diaOptions::vscDoorTime_Change(int value)
{
    const QString t = QString::number(30 - value);
    if (txtDoorTime->text() != t)
        txtDoorTime->setText(t);
}

// Restores each stored widget's own policy on the visible tab and sets NoFocus on every other
// tab's widgets.
void diaOptions::UstawFocusa()
{
    const int biezaca = sstCzytnik->currentIndex();
    for (int tab = 0; tab < 4; ++tab)
        for (const auto& [w, polityka] : fokus_[tab])
            w->setFocusPolicy(tab == biezaca ? polityka : Qt::NoFocus);
}

// Entering the clock tab reads the reader's date and time at address g.NrCzytnika and stores the
// offset from this computer. For example, PC 36005 s and reader 36000 s give RoznicaCzasu = 5, and
// each tick then shows the PC time minus 5.
void diaOptions::sstCzytnik_Click(int tab)
{
    AdminGlobals& g = globalne();
    if (tab == 3 && !wzorzecCzasu()) {
        const platform::LocalDateTime teraz = platform::localNow();
        fNewCzas->setText(czas(sekundyPC()));
        fNewData->setText(tekstDaty(teraz.day, teraz.month, teraz.year));
        uint8_t d = 0, m = 0, h = 0, mi = 0, s = 0;
        int32_t y = 0;
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetDate)(g.LinkHandle, static_cast<uint8_t>(g.NrCzytnika),
                                                      &d, &m, &y);
        if (!PokazBladKomunikacji(g.OstatniWynik, static_cast<uint8_t>(g.NrCzytnika)))
            fData->setText(tekstDaty(d, m, y));
        else
            fData->setText("?\?-?\?-??");
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetTime)(g.LinkHandle, static_cast<uint8_t>(g.NrCzytnika),
                                                      &h, &mi, &s);
        if (!PokazBladKomunikacji(g.OstatniWynik, static_cast<uint8_t>(g.NrCzytnika))) {
            const int czytnika = h * 3600 + mi * 60 + s;
            RoznicaCzasu = sekundyPC() - czytnika;
            fCzas->setText(czas(czytnika));
            zegarCzytnikaZnany_ = true;
        } else {
            fCzas->setText("??:??:??");
            zegarCzytnikaZnany_ = false;
        }
        Timer1->start();
    }
    // Leaving an overlay open from earlier would place it over a table that may have scrolled.
    if (tab == 2)
        ukryjListeWyboru(true);
    UstawFocusa();
}

void diaOptions::Timer1_Timer()
{
    const platform::LocalDateTime teraz = platform::localNow();
    const int pc = teraz.hour * 3600 + teraz.minute * 60 + teraz.second;
    // The reader's clock is shown as the PC clock minus the stored offset, so it advances without
    // asking the reader every second.
    if (fCzas->text() != "??:??:??")
        fCzas->setText(czas(pc - RoznicaCzasu));
    fNewCzas->setText(czas(pc));
    fNewData->setText(tekstDaty(teraz.day, teraz.month, teraz.year));
}

void diaOptions::cmdUstawTime_Click()
{
    AdminGlobals& g = globalne();
    const auto nr = static_cast<uint8_t>(g.NrCzytnika);
    const platform::LocalDateTime teraz = platform::localNow();
    // The time is set before the date, and the date is not sent when the time fails. A result of 1
    // is reported as a bad clock setting on this computer rather than as a link error.
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetTime)(g.LinkHandle, nr, static_cast<uint8_t>(teraz.hour),
                                                  static_cast<uint8_t>(teraz.minute),
                                                  static_cast<uint8_t>(teraz.second));
    if (g.OstatniWynik == 1) {
        seams::messageBox("Błądnie ustawiony czas w komputerze!",
                          seams::Buttons::Ok, seams::Icon::None, "Uwaga!", this);
        return;
    }
    if (PokazBladKomunikacji(g.OstatniWynik, nr))
        return;
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetDate)(g.LinkHandle, nr, static_cast<uint8_t>(teraz.day),
                                                  static_cast<uint8_t>(teraz.month), teraz.year);
    if (g.OstatniWynik == 1) {
        seams::messageBox("Błądnie ustawiona data w komputerze!",
                          seams::Buttons::Ok, seams::Icon::None, "Uwaga!", this);
        return;
    }
    if (PokazBladKomunikacji(g.OstatniWynik, nr))
        return;
    // After success both clocks read the same, so the offset becomes 0.
    fCzas->setText(fNewCzas->text());
    fData->setText(fNewData->text());
    RoznicaCzasu = 0;
}

// Shows the configuration tab and selects the whole offending field so the user can retype it.
void diaOptions::blednePole(QLineEdit* pole)
{
    sstCzytnik->setCurrentIndex(0);
    pole->setFocus();
    pole->setSelection(0, pole->maxLength());
}

void diaOptions::cmdOk_Click()
{
    AdminGlobals& g = globalne();
    const admindata::Kontekst k = globalne().kontekstDanych();

    // Every field first, the store included, so nothing is sent for an OK
    // that cannot complete.
    if (txtNumer->text().trimmed().isEmpty()) {
        const bool z = ZmianaNumeru;
        txtNumer->setText(QString::number(g.NrCzytnika));
        ZmianaNumeru = z;
    }
    const int numer = wartosc(txtNumer->text());
    // The range and the reader list are checked only for a new number; keeping the current number
    // needs no check.
    if (numer != g.NrCzytnika) {
        if (numer < 1 || numer > 250) {
            seams::messageBox("Czytnik może mieć numer z przedziału od 1 do 250.",
                              seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
            blednePole(txtNumer);
            return;
        }
        if (lista_.JestTakiCzytnik(static_cast<uint8_t>(numer))) {
            seams::messageBox("Numer jest już używany przez inny czytnik.",
                              seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
            blednePole(txtNumer);
            return;
        }
    }
    // Also rejects a new number that already has a folder in the store, even if no listed reader
    // uses it.
    if (numer != PierwotnyNrCzytnika && admindata::JestKatalogCzytnika(k, static_cast<int16_t>(numer))) {
        seams::messageBox("Numer jest już używany przez inny czytnik.",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        blednePole(txtNumer);
        return;
    }
    const QString drzwiTekst = txtDoorTime->text().trimmed();
    const int drzwi = wartosc(drzwiTekst);
    // An out-of-range value is accepted only when it equals what the reader reported; an empty
    // field is always rejected.
    if (drzwiTekst.isEmpty() || (drzwi != status[5] && (drzwi < 0 || drzwi > 30))) {
        seams::messageBox("Czas otwarcia drzwi może być zawarty w przedziale od 0 do 30.",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        blednePole(txtDoorTime);
        return;
    }

    // Commands to the reader at the address it answers at now; each one
    // that went through is not sent again by a repeated OK.
    const auto nr = static_cast<uint8_t>(g.NrCzytnika);
    // Sent only when the byte differs from what the reader reported. Storing it in status[3]
    // afterwards makes a repeated OK skip it.
    if (KonfiguracjaCzytnika != status[3]) {
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetConfig)(g.LinkHandle, nr, KonfiguracjaCzytnika);
        if (PokazBladKomunikacji(g.OstatniWynik, nr))
            return;
        status[3] = KonfiguracjaCzytnika;
    }
    if (ZmianaCzasuDrzwi) {
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetDoorTime)(g.LinkHandle, nr, static_cast<uint8_t>(drzwi));
        if (PokazBladKomunikacji(g.OstatniWynik, nr))
            return;
        status[5] = static_cast<uint8_t>(drzwi);
        ZmianaCzasuDrzwi = false;
    }
    // Pending rights go before the address change, still to the old address; a failure keeps the
    // dialog open.
    if (UprawnieniaZmienione && !zapiszUprawnienia())
        return;
    // numerSystemu is compared with the number read from the reader; the reader is updated only if
    // the user agrees.
    const QString nrUstawien = numerSystemu();
    if (labNrSystemu->text() != nrUstawien) {
        const seams::Answer a = seams::messageBox(
            "Numer systemu w czytniku (" + labNrSystemu->text() + ") jest inny od ustawionego w konfiguracji (" +
                nrUstawien + ") ." + "\r" + "Czy zaktualizować w czytniku?",
            seams::Buttons::YesNo, seams::Icon::Question, g.TytulProgramu, this);
        if (a == seams::Answer::Yes) {
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetSystemNumber)(
                g.LinkHandle, nr, static_cast<uint16_t>(wartosc(nrUstawien)));
            if (PokazBladKomunikacji(g.OstatniWynik, nr))
                return;
            labNrSystemu->setText(nrUstawien);
        }
    }

    // The new address last: the commands above reached the reader where it
    // answered.
    if (numer != g.NrCzytnika) {
        // On success the reader answers at the new number from now on, so g.NrCzytnika and the
        // reader list follow it right away.
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetRsAddres)(g.LinkHandle, nr, static_cast<uint8_t>(numer));
        if (PokazBladKomunikacji(g.OstatniWynik, nr))
            return;
        g.NrCzytnika = static_cast<int16_t>(numer);
        lista_.Zmien(txtNumer->text().trimmed(), txtNazwa->text());
        ZmianaNumeru = ZmianaNazwy = false;
    }
    const bool nowyNumerWBazie = numer != PierwotnyNrCzytnika;
    // The store is updated even when the number did not change, to carry the name. A failure is
    // reported only for a number change, and in every failure case the dialog stays open.
    if (!admindata::ZmienCzytnik(k, PierwotnyNrCzytnika, static_cast<int16_t>(numer), txtNazwa->text())) {
        if (nowyNumerWBazie)
            seams::messageBox("Nie udało się zmienić numeru czytnika w bazie danych.",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        return;
    }
    // Makes a repeated OK treat the new number as the stored one, so the folder check at the top
    // no longer rejects it.
    PierwotnyNrCzytnika = static_cast<int16_t>(numer);
    if (ZmianaNazwy || ZmianaNumeru) {
        lista_.Zmien(txtNumer->text().trimmed(), txtNazwa->text());
        ZmianaNazwy = ZmianaNumeru = false;
    }
    // The RCP flag is written under the final number after the store has moved the reader.
    admindata::UstawFlageRCP(k, static_cast<uint8_t>(PierwotnyNrCzytnika), optRCP_[0]->isChecked());
    g.ZastapUprawnienia = false;
    accept();
}

void diaOptions::CancelButton_Click()
{
    // Marks the options as cancelled for the caller before closing.
    globalne().OpcjeAnulowane = true;
    globalne().ZastapUprawnienia = false;
    reject();
}

// ---- rights ---------------------------------------------------------------

uint8_t diaOptions::Efektywne(int karta) const
{
    const AdminGlobals& g = globalne();
    // Asks EfektywneUprawnienie for this card, giving it both the reader's table and the pending
    // changes.
    return EfektywneUprawnienie(g.UprawnieniaCzytnika, g.ZmianyUprawnien, karta);
}

void diaOptions::UstawUprawnienieKarty(int karta, uint8_t prawo)
{
    AdminGlobals& g = globalne();
    // Records the right through UstawUprawnienie on the same two global tables; nothing is sent to
    // the reader until OK.
    UstawUprawnienie(g.UprawnieniaCzytnika, g.ZmianyUprawnien, karta, prawo);
}

bool diaOptions::OdczytajUprawnienia()
{
    AdminGlobals& g = globalne();
    const auto nr = static_cast<uint8_t>(g.NrCzytnika);
    // Reads the rights of cards 1..999 from the reader into the global table.
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetCardGroup)(g.LinkHandle, nr, 1, 999, g.UprawnieniaCzytnika.data());
    if (PokazBladKomunikacji(g.OstatniWynik, nr))
        return false;
    // A damaged employee file draws its warning and the table is built
    // again without it; such a table is incomplete, and so is one a file
    // error cut short.
    const admindata::Kontekst k = globalne().kontekstDanych();
    TabelaKartNiepelna = false;
    LiczbaKart = admindata::ZbudujListeKart(k, TabelaKart, g.RepeatedCardTable);
    // Only a first build that found no cards while employee files exist is retried, this time
    // skipping damaged files.
    if (LiczbaKart <= 0 && !admindata::PlikiPracownikow(k.wDanych("PERSONEL")).empty()) {
        bool czesciowa = false;
        LiczbaKart = admindata::ZbudujListeKart(k, TabelaKart, g.RepeatedCardTable,
                                                admindata::UszkodzonePliki::Pomin, &czesciowa);
        TabelaKartNiepelna = czesciowa;
    }
    // A negative count means the list could not be built, and loading fails.
    if (LiczbaKart < 0)
        return false;
    // A fresh read from the reader means nothing is pending.
    g.ZmianyUprawnien.fill(kBezZmiany);
    UprawnieniaZmienione = false;
    WypelnijListeUprawnien(1);
    return true;
}

void diaOptions::WypelnijListeUprawnien(int lista)
{
    aktualnaLista = lista;
    ukryjListeWyboru(true);
    // One table row: card number, its right, and the employee's trimmed first and last name.
    struct Wiersz {
        int karta;
        uint8_t prawo;
        QString imie, nazwisko;
    };
    std::vector<Wiersz> wiersze;
    std::array<bool, 999> wymieniona{};
    // Walks entries 1 up to LiczbaKart - 1 of the card table. Cards outside 1..999 are skipped and
    // the rest are marked as belonging to an employee.
    for (int i = 1; i < LiczbaKart && i < static_cast<int>(TabelaKart.size()); ++i) {
        const int karta = wartosc(TabelaKart[i].karta);
        if (karta < 1 || karta > 999)
            continue;
        const uint8_t r = Efektywne(karta);
        wymieniona[karta - 1] = true;
        // List 1 keeps cards with a non-zero right, list 2 cards whose right is 0, and list 3
        // keeps all.
        if (lista == 3 || (lista == 1 && r != 0) || (lista == 2 && r == 0))
            wiersze.push_back({karta, r, TabelaKart[i].imie.trimmed(), TabelaKart[i].nazwisko.trimmed()});
    }
    // A card with a right but no employee is shown with question marks, except in list 2, which
    // holds only cards without a right.
    for (int karta = 1; karta <= 999; ++karta) {
        const uint8_t r = Efektywne(karta);
        if (!wymieniona[karta - 1] && r != 0 && lista != 2)
            wiersze.push_back({karta, r, "????????", "????????"});
    }
    // Stable, so rows for the same card keep the card table's order.
    std::stable_sort(wiersze.begin(), wiersze.end(),
                     [](const Wiersz& a, const Wiersz& b) { return a.karta < b.karta; });

    flxUprawnienia->clearContents();
    flxUprawnienia->setRowCount(static_cast<int>(wiersze.size()));
    const QColor kolor = palette().color(QPalette::ButtonText);
    for (int r = 0; r < static_cast<int>(wiersze.size()); ++r) {
        const Wiersz& w = wiersze[static_cast<size_t>(r)];
        // The card number is also stored in every cell under kRolaKarty for ustawPrawoWierszu.
        const QString teksty[4] = {QString::number(w.karta), TekstUprawnienia(w.prawo), w.imie, w.nazwisko};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(teksty[c]);
            item->setData(kRolaKarty, w.karta);
            item->setForeground(kolor);
            flxUprawnienia->setItem(r, c, item);
        }
    }
    if (flxUprawnienia->isVisible())
        DopasujKolumny(flxUprawnienia);
}

// Records the right for the row's card as pending and marks the rights as changed. A row that no
// longer fits the current list is greyed rather than removed; for example, in list 1 a right of 0
// greys the row.
void diaOptions::ustawPrawoWierszu(int row, uint8_t prawo)
{
    QTableWidgetItem* item = flxUprawnienia->item(row, 1);
    if (!item)
        return;
    const int karta = item->data(kRolaKarty).toInt();
    item->setText(TekstUprawnienia(prawo));
    UstawUprawnienieKarty(karta, prawo);
    UprawnieniaZmienione = true;
    const bool poza = (aktualnaLista == 2 && prawo != 0) || (aktualnaLista == 1 && prawo == 0);
    const QColor kolor = poza ? palette().color(QPalette::Disabled, QPalette::WindowText)
                              : palette().color(QPalette::ButtonText);
    for (int c = 0; c < 4; ++c)
        if (QTableWidgetItem* x = flxUprawnienia->item(row, c))
            x->setForeground(kolor);
}

// Cycles klawiatura to karta to brak and back to klawiatura; any other text becomes klawiatura.
// Empty cells are ignored.
void diaOptions::cyklujUprawnienie(int row)
{
    QTableWidgetItem* item = flxUprawnienia->item(row, 1);
    if (!item || item->text().isEmpty())
        return;
    const QString t = item->text();
    const uint8_t nowe = t == "klawiatura" ? kKarta : (t == "karta" ? kBrak : kKlawiatura);
    ustawPrawoWierszu(row, nowe);
}

// Only the rights column reacts to a double click.
void diaOptions::flxUprawnienia_DblClick(int row, int column)
{
    if (column == 1)
        cyklujUprawnienie(row);
}

// Return, Enter and Space are consumed on the table in any column and cycle the right only in
// column 1. Any other key hides the overlay and is passed on.
bool diaOptions::eventFilter(QObject* obj, QEvent* event)
{
    if (obj == flxUprawnienia && event->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            if (flxUprawnienia->currentColumn() == 1)
                cyklujUprawnienie(flxUprawnienia->currentRow());
            return true;
        }
        ukryjListeWyboru(true);
    }
    return QDialog::eventFilter(obj, event);
}

// With false only the list is hidden and the drop button stays on its cell.
void diaOptions::ukryjListeWyboru(bool takzePrzycisk)
{
    List1->setVisible(false);
    if (takzePrzycisk)
        cmdUpraw->setVisible(false);
}

// Shows the drop button as a square the height of the row at the right edge of a filled rights
// cell; for example, a cell whose right edge is 200 and height 20 gets a 20x20 button at x = 181.
void diaOptions::flxUprawnienia_SelChange(int row, int column)
{
    List1->setVisible(false);
    QTableWidgetItem* item = row >= 0 ? flxUprawnienia->item(row, column) : nullptr;
    if (column != 1 || !item || item->text().isEmpty()) {
        cmdUpraw->setVisible(false);
        return;
    }
    const QRect r = flxUprawnienia->visualItemRect(item);
    cmdUpraw->setGeometry(r.right() - r.height() + 1, r.top(), r.height(), r.height());
    cmdUpraw->setVisible(true);
    cmdUpraw->raise();
}

// Toggles the list, which opens below the current row's rights cell with three rows of height and
// the current right preselected.
void diaOptions::cmdUpraw_Click()
{
    if (List1->isVisible()) {
        List1->setVisible(false);
        return;
    }
    QTableWidgetItem* item = flxUprawnienia->item(flxUprawnienia->currentRow(), 1);
    if (!item)
        return;
    const QRect r = flxUprawnienia->visualItemRect(item);
    List1->setGeometry(r.left(), r.bottom() + 1, r.width(), r.height() * 3);
    const QString t = item->text();
    List1->setCurrentRow(t == "klawiatura" ? 0 : (t == "karta" ? 1 : 2));
    List1->setVisible(true);
    List1->raise();
}

// Maps the picked row to a right in the order of List1's items, then hides the overlay.
void diaOptions::List1_Click()
{
    const int wybor = List1->currentRow();
    const int row = flxUprawnienia->currentRow();
    if (wybor >= 0 && row >= 0) {
        const uint8_t prawa[3] = {kKlawiatura, kKarta, kBrak};
        ustawPrawoWierszu(row, prawa[wybor]);
    }
    ukryjListeWyboru(true);
}

// The button id is the list kind (1 to 3).
void diaOptions::optJakaLista_Click(int index) { WypelnijListeUprawnien(index); }

QString diaOptions::plikUprawnien() const
{
    // Built from the stored number, so after an address change that has not yet been saved the
    // file is still taken from the old folder.
    return QString::fromStdString(katalogCzytnika(PierwotnyNrCzytnika) + "/UPRAW.DAT");
}

// Reads the source reader's rights for cards 1..999. A card is skipped when its source right is 0
// or equals its pending value. It is also skipped when it has no pending value below kBezZmiany
// and the source right matches what this reader holds. Every other card goes to ImportEdytuj, and
// a Przerwij answer stops the loop.
bool diaOptions::ImportUprawnien(uint8_t zrodlo)
{
    AdminGlobals& g = globalne();
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetCardGroup)(g.LinkHandle, zrodlo, 1, 999, UprawnieniaImportu.data());
    if (PokazBladKomunikacji(g.OstatniWynik, zrodlo))
        return false;
    bool stop = false;
    for (int karta = 1; karta <= 999 && !stop; ++karta) {
        const uint8_t s = UprawnieniaImportu[static_cast<size_t>(karta - 1)];
        const uint8_t z = g.ZmianyUprawnien[static_cast<size_t>(karta - 1)];
        if (s == 0 || s == z)
            continue;
        if (z < kBezZmiany || s != g.UprawnieniaCzytnika[static_cast<size_t>(karta - 1)])
            ImportEdytuj(karta, s, stop);
    }
    return true;
}

void diaOptions::ImportEdytuj(int karta, uint8_t nowe, bool& stop)
{
    // Only a card that holds or is about to hold a right is asked about.
    const uint8_t stare = Efektywne(karta);
    // A card holding no right takes the imported one without a question.
    if (stare == 0) {
        UstawUprawnienieKarty(karta, nowe);
        return;
    }
    // After "Tak wszystkie" no more questions are asked; the flags are set by diaPotwierdzImport.
    if (!ImportTakWszystkie) {
        const QString crlf = "\r\n";
        const QString pytanie = "Czy chcesz zmienić aktualne uprawnienie karty o numerze " +
                                QString::number(karta) + crlf + crlf + "    " +
                                (stare == kKlawiatura ? "klawiatura" : "karta") + crlf + crlf +
                                "na następujące?" + crlf + crlf + "    " +
                                (nowe == kKlawiatura ? "klawiatura" : "karta");
        diaPotwierdzImport pytanieOkno(*this, pytanie, this);
        seams::execDialog(pytanieOkno);
    }
    // "Nie" leaves the card as it is and goes on; "Przerwij" sets stop and ends the import.
    if (ImportTak || ImportTakWszystkie)
        UstawUprawnienieKarty(karta, nowe);
    else
        stop = ImportPrzerwij;
}

bool diaOptions::ImportZDysku()
{
    AdminGlobals& g = globalne();
    const std::string sciezka = plikUprawnien().toStdString();
    if (!files::PlikIstnieje(sciezka)) {
        seams::messageBox("Brak pliku uprawnień.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
        return false;
    }
    QFile f(QString::fromStdString(sciezka));
    std::optional<TabelaUprawnien> prawa;
    // Open, read and parse failures all end as the same bad-file message, because prawa stays
    // empty.
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bajty = f.readAll();
        if (f.error() == QFileDevice::NoError)
            prawa = CzytajPlikUprawnien(std::string_view(bajty.constData(), static_cast<size_t>(bajty.size())));
    }
    if (!prawa) {
        seams::messageBox("Błądny plik uprawnień.",
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        return false;
    }
    // The reader's rights are cleared before the file's are written, so
    // every right of the file is pending against an empty reader.
    g.UprawnieniaCzytnika.fill(0);
    g.ZmianyUprawnien.fill(kBezZmiany);
    // Only non-zero rights from the file become pending; cards without a right there stay at
    // kBezZmiany over the emptied reader table.
    for (size_t i = 0; i < 999; ++i)
        if ((*prawa)[i] != 0)
            g.ZmianyUprawnien[i] = (*prawa)[i];
    seams::messageBox("Uprawnienia zostały poprawnie odczytane z dysku.",
                      seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    optJakaLista[1]->setChecked(true);
    WypelnijListeUprawnien(1);
    UprawnieniaZmienione = true;
    // Asks zapiszUprawnienia to wipe the reader before sending, so the reader ends up matching the
    // file exactly.
    g.ZastapUprawnienia = true;
    return true;
}

void diaOptions::cmdImportuj_Click()
{
    // The chooser calls back into this dialog for both import paths; its result is not needed
    // here.
    diaWyborCzytnika wybor(*this, this);
    seams::execDialog(wybor);
}

void diaOptions::cmdZapiszUpr_Click()
{
    // Refused when employee files were skipped, since the file would miss their cards.
    if (TabelaKartNiepelna) {
        seams::messageBox("Lista pracowników jest niepełna. Zapis uprawnień do pliku niemożliwy.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
        return;
    }
    const AdminGlobals& g = globalne();
    std::vector<int> karty;
    // The file is built from the cards of the employee list together with the reader's table and
    // the pending changes.
    for (int i = 1; i < LiczbaKart && i < static_cast<int>(TabelaKart.size()); ++i)
        karty.push_back(wartosc(TabelaKart[i].karta));
    const std::string tresc = TrescPlikuUprawnien(karty, g.UprawnieniaCzytnika, g.ZmianyUprawnien);
    // Written whole under a temporary name and renamed over the old file,
    // so a failed write leaves the old file as it was.
    const std::string sciezka = plikUprawnien().toStdString();
    platform::FileError e = platform::FileError::None;
    if (!platform::rewriteFile(sciezka, tresc, &e)) {
        // The file error is turned into the program's error number for its standard file-error
        // message.
        globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), "", "", true);
        return;
    }
    seams::messageBox("Uprawnienia zostały poprawnie zapisane na dysku.",
                      seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
}

bool diaOptions::zapiszUprawnienia()
{
    AdminGlobals& g = globalne();
    const auto nr = static_cast<uint8_t>(g.NrCzytnika);
    // The wipe is retried for as long as the user answers Yes; answering No abandons the save and
    // keeps the dialog open.
    if (g.ZastapUprawnienia) {
        for (;;) {
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_ClearPrivilege)(g.LinkHandle, nr);
            if (g.OstatniWynik == 0)
                break;
            const seams::Answer a = seams::messageBox(
                PokazBladKomunikacjiCzytnika(g.OstatniWynik, nr) + "\r" +
                    "Powtórzyć próbę komunikacji z czytnikiem?",
                seams::Buttons::YesNo, seams::Icon::Critical, g.TytulProgramu, this);
            if (a != seams::Answer::Yes)
                return false;
        }
        // The reader holds no right now: a repeated OK must not clear again.
        g.ZastapUprawnienia = false;
        g.UprawnieniaCzytnika.fill(0);
    }
    // Every command that went through makes its cards hold what was sent,
    // so a repeated OK sends only what is still pending.
    for (const PolecenieUprawnien& p : PlanZapisuUprawnien(g.ZmianyUprawnien)) {
        // A group command sends the rights of consecutive cards from the first card on; otherwise
        // the cards are listed one by one with their rights.
        if (p.grupa)
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetCardGroup)(
                g.LinkHandle, nr, static_cast<uint16_t>(p.karty.front()), static_cast<uint8_t>(p.karty.size()),
                p.prawa.data());
        else
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetCardSelect)(
                g.LinkHandle, nr, static_cast<uint8_t>(p.karty.size()), p.karty.data(), p.prawa.data());
        // After a failure the table is refilled, so it shows the cards already sent as held and
        // the rest as pending.
        if (PokazBladKomunikacji(g.OstatniWynik, nr)) {
            WypelnijListeUprawnien(aktualnaLista);
            return false;
        }
        for (size_t i = 0; i < p.karty.size(); ++i) {
            const auto c = static_cast<size_t>(p.karty[i] - 1);
            g.UprawnieniaCzytnika[c] = p.prawa[i];
            g.ZmianyUprawnien[c] = kBezZmiany;
        }
    }
    UprawnieniaZmienione = false;
    return true;
}

// ---- import dialogs ----------------------------------------------------------

diaWyborCzytnika::diaWyborCzytnika(diaOptions& opcje, QWidget* parent) : QDialog(parent), opcje_(opcje)
{
    setObjectName("diaWybórCzytnika");
    setWindowTitle("Wybór czytnika");
    setModal(true);
    auto* ramka = new QGroupBox("Importuj z innego czytnika", this);
    auto* opis = new QLabel("Wpisz numer czytnika, z którego będą importowane uprawnienia.", ramka);
    opis->setWordWrap(true);
    Text1 = new QLineEdit(ramka);
    Text1->setObjectName("Text1");
    FiltrujCyfryWPolu(Text1);
    auto* ur = new QVBoxLayout(ramka);
    ur->addWidget(opis);
    ur->addWidget(Text1);
    OKButton = new okna::Przycisk("&OK", this);
    OKButton->setObjectName("OKButton");
    CancelButton = new okna::Przycisk("&Anuluj", this);
    CancelButton->setObjectName("CancelButton");
    cmdImportuj = new okna::Przycisk("&Importuj z dysku", this);
    cmdImportuj->setObjectName("cmdImportuj");
    for (QPushButton* b : {OKButton, CancelButton, cmdImportuj})
        b->setAutoDefault(false);
    auto* up = new QHBoxLayout;
    up->addWidget(OKButton);
    up->addWidget(CancelButton);
    up->addWidget(cmdImportuj);
    auto* u = new QVBoxLayout(this);
    u->addWidget(ramka);
    u->addLayout(up);

    // Clears the answers of any earlier import before a new one starts.
    opcje_.ImportTak = opcje_.ImportTakWszystkie = opcje_.ImportPrzerwij = false;
    // Importing from disk is offered only when this reader's rights file exists.
    cmdImportuj->setEnabled(files::PlikIstnieje(opcje_.plikUprawnien().toStdString()));

    connect(Text1, &QLineEdit::returnPressed, OKButton, [this] { OKButton->setFocus(); });
    connect(OKButton, &QPushButton::clicked, this, &diaWyborCzytnika::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdImportuj, &QPushButton::clicked, this, &diaWyborCzytnika::cmdImportuj_Click);
}

void diaWyborCzytnika::OKButton_Click()
{
    AdminGlobals& g = globalne();
    const QString t = Text1->text().trimmed();
    // An empty field does nothing, leaving the chooser open.
    if (t.isEmpty())
        return;
    const int zrodlo = wartosc(t);
    if (zrodlo < 1 || zrodlo > 250) {
        seams::messageBox("Czytnik może mieć numer z przedziału od 1 do 250.",
                          seams::Buttons::Ok, seams::Icon::None, globalne().TytulProgramu, this);
        return;
    }
    if (zrodlo == g.NrCzytnika) {
        seams::messageBox("Numer jest identyczny z edytowanym aktualnie czytnikiem.",
                          seams::Buttons::Ok, seams::Icon::None, globalne().TytulProgramu, this);
        return;
    }
    uint8_t konfiguracja = 0;
    // The source's configuration is read first, so a source that does not answer stops the import
    // before any rights are read.
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetConfig)(g.LinkHandle, static_cast<uint8_t>(zrodlo), &konfiguracja);
    if (PokazBladKomunikacji(g.OstatniWynik, static_cast<uint8_t>(zrodlo)))
        return;
    if (!opcje_.ImportUprawnien(static_cast<uint8_t>(zrodlo)))
        return;
    // Shows the list of cards holding a right, which is where imported rights appear.
    opcje_.optJakaLista[1]->setChecked(true);
    opcje_.UprawnieniaZmienione = true;
    opcje_.WypelnijListeUprawnien(1);
    accept();
}

void diaWyborCzytnika::cmdImportuj_Click()
{
    // The chooser closes only after a successful disk import; on failure it stays open for another
    // choice.
    if (opcje_.ImportZDysku())
        accept();
}

diaPotwierdzImport::diaPotwierdzImport(diaOptions& opcje, const QString& pytanie, QWidget* parent)
    : QDialog(parent), opcje_(opcje)
{
    setObjectName("diaPotwierdzImport");
    setWindowTitle("Potwierdź zmianę uprawnienia");
    setModal(true);
    // The question is built with CRLF line breaks, which are turned into plain newlines for the
    // label.
    Label1 = new QLabel(QString(pytanie).replace("\r\n", "\n"), this);
    Label1->setObjectName("Label1");
    cmdTak = new okna::Przycisk("&Tak", this);
    cmdTak->setObjectName("cmdTak");
    cmdTakWszystkie = new okna::Przycisk("Tak &wszystkie", this);
    cmdTakWszystkie->setObjectName("cmdTakWszystkie");
    cmdNie = new okna::Przycisk("&Nie", this);
    cmdNie->setObjectName("cmdNie");
    cmdPrzerwij = new okna::Przycisk("&Przerwij", this);
    cmdPrzerwij->setObjectName("cmdPrzerwij");
    auto* up = new QHBoxLayout;
    for (QPushButton* b : {cmdTak, cmdTakWszystkie, cmdNie, cmdPrzerwij}) {
        b->setAutoDefault(false);
        up->addWidget(b);
    }
    auto* u = new QVBoxLayout(this);
    u->addWidget(Label1);
    u->addLayout(up);

    // All three answers start false, so closing the window or pressing "Nie" counts as declining
    // this card without stopping the import.
    opcje_.ImportTak = opcje_.ImportTakWszystkie = opcje_.ImportPrzerwij = false;
    connect(cmdTak, &QPushButton::clicked, this, [this] {
        opcje_.ImportTak = true;
        accept();
    });
    connect(cmdTakWszystkie, &QPushButton::clicked, this, [this] {
        opcje_.ImportTakWszystkie = true;
        accept();
    });
    connect(cmdNie, &QPushButton::clicked, this, &QDialog::reject);
    // Rejects like "Nie" but sets ImportPrzerwij, which ImportEdytuj turns into the stop flag.
    connect(cmdPrzerwij, &QPushButton::clicked, this, [this] {
        opcje_.ImportPrzerwij = true;
        reject();
    });
}

} // namespace admin
