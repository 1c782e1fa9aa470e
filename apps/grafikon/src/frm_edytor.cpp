/*
 * Builds the plan editor window in two layouts, one for a schedule plan and one for a presence
 * plan, and implements the EdytorPlanu calls the plan store makes on its fields, cells, pickers
 * and lists. Shared state lives in globalne(): the open plan's name, type, lock and unsaved flag,
 * and TablicaDni, which starts at day number PierwszyDzienTablicy. The shown month is kept in
 * dtpMiesiac_, and its bounds come from the new-plan dialog's pickers. Opening a plan goes through
 * cboPlany_Click, which settles unsaved changes, drops the old lock, reads the plan and redraws
 * with cmdMiesiac_Click(255).
 */
#include "frm_edytor.h"

#include "adaptery.h"
#include "czas.h"
#include "dialogi.h"
#include "frm_progress.h"
#include "globalne.h"
#include "odczyty.h"
#include "pola.h"
#include "zapis.h"

#include "libbind/libbind.h"
#include "okna/frm_about.h"
#include "okna/pole_daty.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "seams/seams.h"
#include "files/files.h"

#include <platform/file.h>
#include <platform/paths.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOption>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace grafikon {

namespace {

// Background of every enabled time field; a locked editor uses the window colour instead.
const QColor kBialy(255, 255, 255);
// The second colour of a blinking rejected day; Timer_Timer swaps between it and kolorBledu_.
const QColor kMiganie(255, 249, 240);
// Asked before another plan is opened, before the list goes to no plan, and at exit.
const char* const kZmianyNiezapisane =
    "Edytowany plan pracy lub dokonane zmiany nie zostały zapisane do pliku. Czy dokonać zapisu planu pracy?";

// Keeps the colour in the "kolor" property as well as in the style sheet, because kolorDnia and
// the blink timer read it back from there. A colour set any other way would be invisible to them.
void tlo(QWidget* w, const QColor& kolor)
{
    w->setProperty("kolor", kolor);
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(kolor.name()));
}

QLineEdit* poleCzasu(const QString& nazwa, QWidget* rodzic)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(nazwa);
    e->setMaxLength(5);
    // As wide as a time and its cursor: the field's own hint is made for
    // seventeen characters.
    const QFontMetrics fm(e->font());
    e->setFixedWidth(e->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')) +
                     fm.horizontalAdvance(QStringLiteral("00:00 ")));
    // "-1" is the stored value of an empty field, the same text wartosc gives for a field that
    // does not exist.
    e->setProperty("tag", QStringLiteral("-1"));
    return e;
}

QPushButton* przelacznik(const QString& nazwa, QWidget* rodzic)
{
    auto* b = okna::przycisk(nazwa, QString(), rodzic);
    b->setCheckable(true);
    // Without focus, a click on a colour button leaves the focus in the time field, so no
    // lost-focus check runs on the way.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The day number used for PierwszyDzienTablicy and for every TablicaDni index.
int dzienNr(const QDate& d) { return dzienDaty(d); }

} // namespace

// Registers itself in globalne() first. The new-plan and range dialogs are made only after every
// widget, and the window ends empty, in the schedule layout and with its plan controls locked.
frmEdytorPlanuPracy::frmEdytorPlanuPracy(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmEdytorPlanuPracy");
    setWindowTitle(globalne().TytulProgramu);
    auto& g = globalne();
    g.edytor = this;

    // The commands on top, the same in both plan layouts; below them the
    // calendar and the schedules on the left, the presence plan's controls
    // and the employees on the right.
    auto* glowny = new QVBoxLayout(this);
    auto* uklad = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    uklad->addLayout(lewa);
    // Only the right column, with the employee list, takes spare width.
    uklad->addLayout(prawa, 1);

    // Plan list and commands.
    auto* gora = new QHBoxLayout;
    cboPlany = new QComboBox(this);
    cboPlany->setObjectName("cboPlany");
    cboPlany->setMinimumContentsLength(20);
    gora->addWidget(cboPlany);
    cmdNowy = okna::przycisk("cmdNowy", "&Nowy", this);
    cmdUsun = okna::przycisk("cmdUsun", "&Usuń", this);
    cmdZakres = okna::przycisk("cmdZakres", "Z&akres ", this);
    cmdZapisz = okna::przycisk("cmdZapisz", "&Zapisz", this);
    cmdPrzydziel = okna::przycisk("cmdPrzydziel", "&Przydziel", this);
    cmdWyjdz = okna::przycisk("cmdWyjdz", "&Wyjdź", this);
    cmdOProgramie = okna::przycisk("cmdOProgramie", "?", this);
    for (auto* b : {cmdNowy, cmdUsun, cmdZakres, cmdZapisz, cmdPrzydziel, cmdWyjdz, cmdOProgramie})
        gora->addWidget(b);
    gora->addStretch();
    glowny->addLayout(gora);
    glowny->addLayout(uklad, 1);

    // Month navigation and the 42 cells.
    auto* nawigacja = new QHBoxLayout;
    cmdMiesiac[0] = okna::przycisk("cmdMiesiac(0)", "<<", this);
    lblMiesiac = okna::etykieta("lblMiesiac", QString(), this);
    lblMiesiac->setAlignment(Qt::AlignCenter);
    cmdMiesiac[1] = okna::przycisk("cmdMiesiac(1)", ">>", this);
    nawigacja->addWidget(cmdMiesiac[0]);
    nawigacja->addWidget(lblMiesiac, 1);
    nawigacja->addWidget(cmdMiesiac[1]);
    // Hidden for a presence plan, "Zakres" and the month row keep their
    // room: no button takes the place of another between the two layouts.
    for (QWidget* w : {static_cast<QWidget*>(cmdZakres), static_cast<QWidget*>(cmdMiesiac[0]),
                       static_cast<QWidget*>(lblMiesiac), static_cast<QWidget*>(cmdMiesiac[1])}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    lewa->addLayout(nawigacja);
    auto* siatka = new QGridLayout;
    // Column 0 is Sunday, matching PierwszyDzienMiesiaca, where a Sunday first day gives 1 in the
    // 1-based count.
    static const char* const kDni[7] = {"N.", "Pn.", "Wt.", "Śr.", "Cz.", "Pt.", "So."};
    for (int c = 0; c < 7; ++c) {
        lblDzien[static_cast<size_t>(c)] = okna::etykieta(QString("lblDzien(%1)").arg(c), kDni[c], this);
        siatka->addWidget(lblDzien[static_cast<size_t>(c)], 0, c, Qt::AlignCenter);
    }
    // Six rows of seven cover any month, whatever weekday it starts on. Every cell starts with tag
    // "4", the day-off schedule, which UstawTabliceDni also fills into new days.
    for (int k = 0; k < 42; ++k) {
        auto* b = okna::przycisk(QString("cmdDzien(%1)").arg(k), QString(), this);
        b->setProperty("tag", QStringLiteral("4"));
        cmdDzien[static_cast<size_t>(k)] = b;
        // Row 0 holds the weekday labels, so cell k sits in row 1 + k / 7; cell 9 is row 2, column
        // 2.
        siatka->addWidget(b, 1 + k / 7, k % 7);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdDzien_Click(k); });
    }
    // Every cell has the size of a day off's number (bold, 16 points), so
    // marking one never moves a row or a column.
    {
        // The 16-point bold font is the one ZaznaczDniWolne gives a day off. Measuring it once
        // sizes every cell for it.
        QFont f = cmdDzien[0]->font();
        f.setPointSize(16);
        f.setBold(true);
        const QFontMetrics fm(f);
        QStyleOptionButton opt;
        opt.initFrom(cmdDzien[0]);
        opt.fontMetrics = fm;
        const QSize komorka = style()->sizeFromContents(
            QStyle::CT_PushButton, &opt, QSize(fm.horizontalAdvance(QStringLiteral("30")), fm.height()), cmdDzien[0]);
        for (QPushButton* b : cmdDzien) {
            // An ignored width lets the columns share the stretch equally, while the minimum keeps
            // a bold number readable.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            b->setMinimumWidth(komorka.width());
            b->setFixedHeight(komorka.height());
        }
        for (int c = 0; c < 7; ++c)
            siatka->setColumnStretch(c, 1);
    }
    lewa->addLayout(siatka);
    lblOpisOd = okna::etykieta("lblOpisOd", "Obowiązuje od:", this);
    lblOd1 = okna::etykieta("lblOd1", QString(), this);
    lblOpisDo = okna::etykieta("lblOpisDo", "do", this);
    lbldo1 = okna::etykieta("lbldo1", QString(), this);
    auto* zakres = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lblOpisOd), static_cast<QWidget*>(lblOd1),
                       static_cast<QWidget*>(lblOpisDo), static_cast<QWidget*>(lbldo1)})
        zakres->addWidget(w);
    zakres->addStretch();
    lewa->addLayout(zakres);

    // Schedules: rows 0, 1, 2, 3, 5, 6; the day off (4) apart below them.
    auto* harmonogramy = new QGridLayout;
    auto* lblGodzinyPracy = okna::etykieta("lblGodzinyPracy", "Godziny pracy", this);
    auto* lblPrzerwy = okna::etykieta("lblPrzerwy", "Przerwy:", this);
    harmonogramy->addWidget(lblGodzinyPracy, 0, 1, 1, 2);
    harmonogramy->addWidget(lblPrzerwy, 0, 3, 1, 2);
    // Collected so that kontrolkiHarmonogramow can hide and show them with the rest of the
    // schedule layout.
    opisyHarmonogramow_ << lblGodzinyPracy << lblPrzerwy;
    for (int j = 0; j < 2; ++j) {
        auto* od = okna::etykieta(QString("lblOd(%1)").arg(j), "Od", this);
        auto* dox = okna::etykieta(QString("lblDo(%1)").arg(j), "Do", this);
        harmonogramy->addWidget(od, 1, 1 + 2 * j);
        harmonogramy->addWidget(dox, 1, 2 + 2 * j);
        opisyHarmonogramow_ << od << dox;
    }
    int wiersz = 2;
    for (int i = 0; i < 7; ++i) {
        const auto s = static_cast<size_t>(i);
        tglKolor[s] = przelacznik(QString("tglKolor(%1)").arg(i), this);
        connect(tglKolor[s], &QPushButton::clicked, this, [this, i] { tglKolor_Click(i); });
        txtOd[s] = poleCzasu(QString("txtOd(%1)").arg(i), this);
        txtdo[s] = poleCzasu(QString("txtdo(%1)").arg(i), this);
        txtPrzeOd[s] = poleCzasu(QString("txtPrzeOd(%1)").arg(i), this);
        txtPrzeDo[s] = poleCzasu(QString("txtPrzeDo(%1)").arg(i), this);
        // Schedule 4's fields are still made so that pole() and the event filter reach them, but
        // they stay out of the grid.
        if (i == 4)
            continue;
        harmonogramy->addWidget(tglKolor[s], wiersz, 0);
        harmonogramy->addWidget(txtOd[s], wiersz, 1);
        harmonogramy->addWidget(txtdo[s], wiersz, 2);
        harmonogramy->addWidget(txtPrzeOd[s], wiersz, 3);
        harmonogramy->addWidget(txtPrzeDo[s], wiersz, 4);
        // Rows advance only for placed schedules: 0, 1, 2, 3, 5 and 6 take grid rows 2 to 7, and
        // the day-off row follows.
        ++wiersz;
    }
    // The day-off schedule has no times: its fields exist but never take input.
    for (QLineEdit* e : {txtOd[4], txtdo[4], txtPrzeOd[4], txtPrzeDo[4]}) {
        e->setEnabled(false);
        e->hide();
    }
    auto* lblDzienWolny = okna::etykieta("lblDzienWolny", "Dzień wolny", this);
    harmonogramy->addWidget(tglKolor[4], wiersz, 0);
    harmonogramy->addWidget(lblDzienWolny, wiersz, 1, 1, 2);
    opisyHarmonogramow_ << lblDzienWolny;
    ++wiersz;
    static const char* const kPozostale[4] = {"Wcześniejsze wejście", "Maksymalny czas nadgodzin",
                                              "Maksymalny czas przerw", "Późniejsze wyjście"};
    static const char* const kEtykiety[4] = {"lblWczesniejszeWyjscia", "lblMaksymalnyCzasNadgodzin",
                                             "lblMaksymalnyCzasPrzerw", "lblPozniejszeWyjascia"};
    // Two rows of two: 0 and 2 above, 3 and 1 below, 0 and 3 on the left.
    static const int kWiersz[4] = {0, 1, 0, 1};
    static const int kKolumna[4] = {0, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        txtPozostale[static_cast<size_t>(i)] = poleCzasu(QString("txtPozostale(%1)").arg(i), this);
        auto* opis = okna::etykieta(kEtykiety[i], kPozostale[i], this);
        const bool lewy = kKolumna[i] == 0;
        // A left pair takes columns 0 and 1. A right pair's label spans columns 2 and 3, and its
        // field stands in column 4, under the second break column.
        harmonogramy->addWidget(opis, wiersz + kWiersz[i], kKolumna[i], 1, lewy ? 1 : 2);
        harmonogramy->addWidget(txtPozostale[static_cast<size_t>(i)], wiersz + kWiersz[i], lewy ? 1 : 4);
        opisyHarmonogramow_ << opis;
    }
    // The keyboard takes them as they stand: 0, 2, then 3, 1.
    setTabOrder(txtPozostale[0], txtPozostale[2]);
    setTabOrder(txtPozostale[2], txtPozostale[3]);
    setTabOrder(txtPozostale[3], txtPozostale[1]);
    lewa->addLayout(harmonogramy);

    // The presence plan's controls.
    auto* bezPlanu = new QGridLayout;
    // Button 0 picks a day off and button 1 a working day, as WybierzRodzajDnia reads them.
    tglKolorNONE[0] = przelacznik("tglKolorNONE(0)", this);
    tglKolorNONE[1] = przelacznik("tglKolorNONE(1)", this);
    lblDzienWolnyNONE = okna::etykieta("lblDzienWolnyNONE", "Dzień wolny", this);
    lblDzienPracujacyNONE = okna::etykieta("lblDzienPracujacyNONE", "Dzień pracujący", this);
    for (int i = 0; i < 2; ++i)
        connect(tglKolorNONE[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { tglKolorNONE_Click(i); });
    bezPlanu->addWidget(tglKolorNONE[0], 0, 0);
    bezPlanu->addWidget(lblDzienWolnyNONE, 0, 1);
    bezPlanu->addWidget(tglKolorNONE[1], 1, 0);
    bezPlanu->addWidget(lblDzienPracujacyNONE, 1, 1);
    ramZakresPlanu = new QGroupBox("Zakres planu pracy", this);
    ramZakresPlanu->setObjectName("ramZakresPlanu");
    auto* ram = new QHBoxLayout(ramZakresPlanu);
    lblOdN = okna::etykieta("lblOdN", "Od", ramZakresPlanu);
    lblDoN = okna::etykieta("lblDoN", "Do", ramZakresPlanu);
    dtpOd = new okna::PoleDaty(ramZakresPlanu);
    dtpOd->setObjectName("dtpOd");
    dtpDo = new okna::PoleDaty(ramZakresPlanu);
    dtpDo->setObjectName("dtpDo");
    for (okna::PoleDaty* d : {dtpOd, dtpDo}) {
        d->setDisplayFormat("dd-MM-yyyy");
        // Both pickers are limited to kPierwszaData..kOstatniaData, the dates every plan may hold.
        d->setDateRange(kPierwszaData, kOstatniaData);
    }
    ram->addWidget(lblOdN);
    ram->addWidget(dtpOd);
    ram->addWidget(lblDoN);
    ram->addWidget(dtpDo);
    okna::UporzadkujZakres(*dtpOd, *dtpDo);
    bezPlanu->addWidget(ramZakresPlanu, 2, 0, 1, 4);
    lblNormaDzienna = okna::etykieta("lblNormaDzienna", "Norma dzienna", this);
    txtNorma = poleCzasu("txtNorma", this);
    lblStartDnia = okna::etykieta("lblStartDnia", "Początek doby", this);
    txtStartDnia = poleCzasu("txtStartDnia", this);
    bezPlanu->addWidget(lblNormaDzienna, 3, 0);
    bezPlanu->addWidget(txtNorma, 3, 1);
    bezPlanu->addWidget(lblStartDnia, 3, 2);
    bezPlanu->addWidget(txtStartDnia, 3, 3);
    chkDniWolne = new QCheckBox("Uwzględnia w planie pracy dni wolne utworzone Edytorem dni wolnych", this);
    chkDniWolne->setObjectName("chkDniWolne");
    bezPlanu->addWidget(chkDniWolne, 4, 0, 1, 4);
    bezPlanu->setColumnStretch(4, 1);  // the room left stays on the right
    // The presence plan's controls stand above the employee list, where the
    // schedule layout has no button.
    prawa->addLayout(bezPlanu);
    lewa->addStretch();

    // Employees.
    lstListaPracownikow = new okna::ListaKolumn(this);
    lstListaPracownikow->setObjectName("lstListaPracownikow");
    lstListaPracownikow->setHeaderLabels({"Numer", "Nazwisko", "Imię", "Plan pracy", "Grupa"});
    lstListaPracownikow->setRootIsDecorated(false);
    lstListaPracownikow->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstListaPracownikow->header()->setSectionsClickable(true);
    // Each column holds its title and a representative longest cell; a
    // 20-letter name of wide letters stands for the surnames and the first
    // names. A longer name widens its column as far as the window lets.
    const QString nazwa = QStringLiteral("Wawrzyniak-Mazowiecka");
    okna::UstawKolumny(lstListaPracownikow,
                       {{okna::kWzorNumeru}, {nazwa}, {nazwa}, {"Zmiana popołudniowa"}, {"Magazyn główny"}});
    connect(lstListaPracownikow->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { lstListaPracownikow_ColumnClick(c + 1); });
    txtKomunikat = new QLineEdit("Lista pracowników niedostępna", this);
    txtKomunikat->setObjectName("txtKomunikat");
    txtKomunikat->setReadOnly(true);
    txtKomunikat->hide();
    prawa->addWidget(txtKomunikat);
    prawa->addWidget(lstListaPracownikow, 1);
    // The window owns the list adapter; globalne() only borrows it, and the destructor clears that
    // pointer.
    lista_ = std::make_unique<ListaPracownikowOkna>(*lstListaPracownikow);
    g.listaPracownikow = lista_.get();
    // The progress window is owned here and handed to the przydziel service on each assignment.
    postep_ = std::make_unique<frmProgress>();

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    // Each 300 ms tick flips the rejected day's background once.
    Timer->setInterval(300);
    connect(Timer, &QTimer::timeout, this, &frmEdytorPlanuPracy::Timer_Timer);

    // Keys and lost focus of every time field.
    for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo, Pole::Pozostale, Pole::Norma, Pole::StartDnia})
        for (int i = 0; i < 7; ++i)
            if (QLineEdit* e = pole(p, i))
                e->installEventFilter(this);

    // activated fires only on a user's pick, so setCurrentIndex in pokazPlanNaLiscie and
    // pokazOstatniPlan never opens a plan.
    connect(cboPlany, &QComboBox::activated, this, [this](int) { cboPlany_Click(); });
    connect(cmdNowy, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdNowy_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdUsun_Click);
    connect(cmdZakres, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdZakres_Click);
    connect(cmdZapisz, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdZapisz_Click);
    connect(cmdPrzydziel, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdPrzydziel_Click);
    // A lambda, since cmdWyjdz_Click returns a value the signal cannot take.
    connect(cmdWyjdz, &QPushButton::clicked, this, [this] { cmdWyjdz_Click(); });
    connect(cmdOProgramie, &QPushButton::clicked, this, &frmEdytorPlanuPracy::cmdOProgramie_Click);
    connect(cmdMiesiac[0], &QPushButton::clicked, this, [this] { cmdMiesiac_Click(0); });
    connect(cmdMiesiac[1], &QPushButton::clicked, this, [this] { cmdMiesiac_Click(1); });

    // The colours and the empty, locked editor a start leaves.
    KoloryHarmonogramow = {QColor(187, 255, 187), QColor(187, 187, 255), QColor(255, 17, 238),
                             QColor(255, 187, 187), palette().color(QPalette::Window),
                             QColor(255, 240, 119), QColor(238, 238, 238)};
    for (int i = 0; i < 7; ++i)
        tlo(tglKolor[static_cast<size_t>(i)], KoloryHarmonogramow[static_cast<size_t>(i)]);
    biezacyKolor_ = KoloryHarmonogramow[0];
    // Dashes hold the labels' places until a plan gives them text.
    lblMiesiac->setText(QString(19, '-'));
    lblOd1->setText(QString(9, '-'));
    lbldo1->setText(QString(9, '-'));

    // The left column keeps the width of the schedule layout, the wider of
    // the two, so the calendar and the employee list stand still when the
    // layout changes.
    lewa->addStrut(lewa->sizeHint().width());

    // Every Zakres::NowyPlan read dereferences nowyPlan_, so nothing reading a range may run
    // before the dialogs exist.
    nowyPlan_ = new frmNowyPlan(*this);
    zmianaZakresu_ = new frmZmianaZakresu(*this);
    Czysc_Kalendarz();
    UstawTypPlanu(TypPlanu::Harmonogramowy);
    Blokuj_Przyciski(true);
}

frmEdytorPlanuPracy::~frmEdytorPlanuPracy()
{
    delete nowyPlan_;
    delete zmianaZakresu_;
    // Each global is cleared only while it still points at this window or its list.
    if (globalne().edytor == this)
        globalne().edytor = nullptr;
    if (globalne().listaPracownikow == lista_.get())
        globalne().listaPracownikow = nullptr;
}

// ---- fields -----------------------------------------------------------------

QLineEdit* frmEdytorPlanuPracy::pole(Pole p, int i) const
{
    // Out-of-range indices give nullptr, which every caller treats as no field: wartosc then
    // answers "-1", and the setters do nothing.
    const bool siedem = i >= 0 && i < 7;
    const auto s = static_cast<size_t>(i);
    switch (p) {
    case Pole::Od: return siedem ? txtOd[s] : nullptr;
    case Pole::Do: return siedem ? txtdo[s] : nullptr;
    case Pole::PrzeOd: return siedem ? txtPrzeOd[s] : nullptr;
    case Pole::PrzeDo: return siedem ? txtPrzeDo[s] : nullptr;
    case Pole::Pozostale: return i >= 0 && i < 4 ? txtPozostale[s] : nullptr;
    case Pole::Norma: return i == 0 ? txtNorma : nullptr;
    case Pole::StartDnia: return i == 0 ? txtStartDnia : nullptr;
    }
    return nullptr;
}

bool frmEdytorPlanuPracy::znajdzPole(QObject* o, Pole& p, int& indeks) const
{
    // A linear search in which the first match wins. No widget can match twice, since pole()
    // returns each one only for its own indices.
    for (Pole q : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo, Pole::Pozostale, Pole::Norma, Pole::StartDnia})
        for (int i = 0; i < 7; ++i)
            if (pole(q, i) == o) {
                p = q;
                indeks = i;
                return true;
            }
    return false;
}

QString frmEdytorPlanuPracy::tekst(Pole p, int i) const
{
    QLineEdit* e = pole(p, i);
    return e ? e->text() : QString();
}

void frmEdytorPlanuPracy::ustawTekst(Pole p, int i, const QString& t)
{
    if (QLineEdit* e = pole(p, i))
        e->setText(t);
}

QString frmEdytorPlanuPracy::wartosc(Pole p, int i) const
{
    QLineEdit* e = pole(p, i);
    return e ? e->property("tag").toString() : QStringLiteral("-1");
}

void frmEdytorPlanuPracy::ustawWartosc(Pole p, int i, const QString& w)
{
    if (QLineEdit* e = pole(p, i))
        e->setProperty("tag", w);
}

void frmEdytorPlanuPracy::utrataFokusu(Pole p, int i)
{
    QLineEdit* e = pole(p, i);
    if (!e)
        return;
    // Windows 0 and 3 are the ones checked with SprawdzGodzine's second argument set.
    const bool zero = p == Pole::Pozostale && (i == 0 || i == 3);
    const WynikGodziny w = SprawdzGodzine(e->text(), zero);
    if (w.blad != BladGodziny::Brak) {
        // One box, then the focus goes back; the field being entered meanwhile
        // is not judged on the way, so two bad fields never answer each other.
        powrot_ = e;
        globalne().Komunikat(komunikatGodziny(w.blad), seams::Icon::Exclamation);
        e->setFocus();
        return;
    }
    // A valid text is rewritten in its checked form and its minutes are stored in the tag. A
    // negative result is stored too but does not mark the plan as changed.
    e->setText(w.tekst);
    e->setProperty("tag", QString::number(w.minuty));
    if (w.minuty >= 0)
        globalne().ZmianyNiezapisane = true;
}

void frmEdytorPlanuPracy::ustawFokus(Pole p, int i)
{
    if (QLineEdit* e = pole(p, i))
        e->setFocus();
}

bool frmEdytorPlanuPracy::eventFilter(QObject* o, QEvent* z)
{
    // Only the time fields are handled here; events of any other object go to the base filter.
    Pole p{};
    int i = 0;
    if (!znajdzPole(o, p, i))
        return QWidget::eventFilter(o, z);
    // The rejected field getting its focus back ends the wait, so later focus losses are judged
    // again.
    if (z->type() == QEvent::FocusIn && o == powrot_) {
        powrot_ = nullptr;
    } else if (z->type() == QEvent::FocusOut) {
        if (powrot_ && powrot_ != o)
            return false;  // the focus is on its way back to a rejected field
        if (powrot_ == o)
            powrot_ = nullptr;
        // Leaving the rejected field itself is judged again, which shows the box anew if the field
        // is still wrong.
        utrataFokusu(p, i);
    } else if (z->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(z);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const auto s = static_cast<size_t>(i);
        // Enter walks a schedule row: Od to Do to PrzeOd to PrzeDo of the same index. In PrzeDo
        // and the other fields, Enter passes through.
        if (enter && (p == Pole::Od || p == Pole::Do || p == Pole::PrzeOd)) {
            QLineEdit* dalej = p == Pole::Od ? txtdo[s] : p == Pole::Do ? txtPrzeOd[s] : txtPrzeDo[s];
            dalej->setFocus();
            return true;
        }
        // Od and Do swallow any printable key except digits and ':'. Control keys, Backspace and
        // keys with no text still reach the field.
        if (p == Pole::Od || p == Pole::Do) {
            const QString t = k->text();
            if (enter)
                return true;
            if (!t.isEmpty() && k->key() != Qt::Key_Backspace) {
                const QChar c = t.at(0);
                if (c.isPrint() && !((c >= u'0' && c <= u'9') || c == u':'))
                    return true;
            }
        }
    }
    return QWidget::eventFilter(o, z);
}

// ---- day cells and pickers --------------------------------------------------

QString frmEdytorPlanuPracy::tagDnia(int k) const
{
    return k >= 0 && k < 42 ? cmdDzien[static_cast<size_t>(k)]->property("tag").toString() : QString();
}

void frmEdytorPlanuPracy::ustawDzien(int k, const QString& tag, int harmonogram)
{
    // A schedule index outside the colour table leaves the cell untouched.
    if (harmonogram >= 0 && harmonogram < static_cast<int>(KoloryHarmonogramow.size()))
        ustawDzienKolorem(k, tag, KoloryHarmonogramow[static_cast<size_t>(harmonogram)]);
}

// Taken from the cell's "kolor" property before blinking starts, so each tick can return the cell
// to it.
void frmEdytorPlanuPracy::zapamietajKolorBledu(int k) { kolorBledu_ = kolorDnia(k); }

void frmEdytorPlanuPracy::ustawDzienKolorem(int k, const QString& tag, const QColor& kolor)
{
    if (k < 0 || k >= 42)
        return;
    cmdDzien[static_cast<size_t>(k)]->setProperty("tag", tag);
    tlo(cmdDzien[static_cast<size_t>(k)], kolor);
}

QColor frmEdytorPlanuPracy::kolorDnia(int k) const
{
    return k >= 0 && k < 42 ? cmdDzien[static_cast<size_t>(k)]->property("kolor").value<QColor>() : QColor();
}

QDate frmEdytorPlanuPracy::zakresOd(Zakres z) const
{
    return z == Zakres::Edytor ? dtpOd->date() : nowyPlan_->dtpOd->date();
}

QDate frmEdytorPlanuPracy::zakresDo(Zakres z) const
{
    return z == Zakres::Edytor ? dtpDo->date() : nowyPlan_->dtpDo->date();
}

void frmEdytorPlanuPracy::ustawZakres(Zakres z, const QDate& od, const QDate& doDnia)
{
    QDateEdit* a = z == Zakres::Edytor ? dtpOd : nowyPlan_->dtpOd;
    QDateEdit* b = z == Zakres::Edytor ? dtpDo : nowyPlan_->dtpDo;
    // Both ends set without the pickers' ordering pulling one back.
    const QSignalBlocker ba(a), bb(b);
    a->setDate(od);
    b->setDate(doDnia);
}

// Only stores the month; cmdMiesiac_Click(255) is what redraws it.
void frmEdytorPlanuPracy::ustawMiesiac(const QDate& dzien) { dtpMiesiac_ = dzien; }
void frmEdytorPlanuPracy::ustawEtykieteMiesiaca(const QString& t) { lblMiesiac->setText(t); }
void frmEdytorPlanuPracy::ustawEtykietyZakresu(const QString& od, const QString& doDnia)
{
    lblOd1->setText(od);
    lbldo1->setText(doDnia);
}

bool frmEdytorPlanuPracy::dniWolneZaznaczone() const { return chkDniWolne->isChecked(); }

void frmEdytorPlanuPracy::wyczyscListePlanow() { cboPlany->clear(); }
void frmEdytorPlanuPracy::dodajPlan(const QString& nazwa) { cboPlany->addItem(nazwa); }
void frmEdytorPlanuPracy::dodajBrakPlanu(const QString& brak) { cboPlany->addItem(brak); }
// Showing an entry this way emits no activated signal, so the plan is not opened.
void frmEdytorPlanuPracy::pokazOstatniPlan() { cboPlany->setCurrentIndex(cboPlany->count() - 1); }
void frmEdytorPlanuPracy::ustawWlaczony(bool w) { setEnabled(w); }
void frmEdytorPlanuPracy::uruchomMiganie() { Timer->start(); }
void frmEdytorPlanuPracy::zatrzymajMiganie() { Timer->stop(); }

// ---- calendar ---------------------------------------------------------------

void frmEdytorPlanuPracy::Czysc_Kalendarz()
{
    // Resets every cell to no number, the day-off tag and window colour, a plain font and no
    // tooltip. The enabled state is left as it was.
    const QColor tloOkna = KoloryHarmonogramow[4];
    for (QPushButton* b : cmdDzien) {
        b->setText(QString());
        b->setProperty("tag", QStringLiteral("4"));
        tlo(b, tloOkna);
        QFont f = b->font();
        f.setBold(false);
        f.setPointSize(9);
        b->setFont(f);
        b->setToolTip(QString());
    }
}

void frmEdytorPlanuPracy::Blokuj_Kalendarz()
{
    for (QPushButton* b : cmdDzien)
        b->setEnabled(false);
}

void frmEdytorPlanuPracy::Wpisz_Cyfry(int pierwsza)
{
    Czysc_Kalendarz();
    // The month's length is kept in liczbaDniMiesiaca_, which Odznacz_Uzywane and cmdMiesiac_Click
    // reuse, and the shown month is pinned to its first day.
    liczbaDniMiesiaca_ = DniWMiesiacu(static_cast<uint8_t>(dtpMiesiac_.month()), dtpMiesiac_.year());
    dtpMiesiac_ = QDate(dtpMiesiac_.year(), dtpMiesiac_.month(), 1);
    for (int d = 1; d <= liczbaDniMiesiaca_; ++d) {
        // pierwsza is the 1-based column of day 1. For a month starting on a Wednesday, pierwsza
        // is 4, so day 1 lands in cell 3 and day 31 in cell 33.
        const int k = pierwsza + d - 2;
        if (k >= 0 && k < 42)
            cmdDzien[static_cast<size_t>(k)]->setText(QString::number(d));
    }
}

void frmEdytorPlanuPracy::Odznacz_Uzywane(int pierwsza)
{
    const QDate f = zakresOd(Zakres::NowyPlan);
    const QDate l = zakresDo(Zakres::NowyPlan);
    const int y = dtpMiesiac_.year();
    const int m = dtpMiesiac_.month();
    const bool miesiacF = y == f.year() && m == f.month();
    const bool miesiacL = y == l.year() && m == l.month();
    // Only plan days are enabled. With a range from 15 March to 10 May, March enables days 15 to
    // 31, April all its days and May days 1 to 10.
    const int od = miesiacF ? f.day() : 1;
    const int doDnia = miesiacL ? l.day() : liczbaDniMiesiaca_;
    for (int d = od; d <= doDnia; ++d) {
        const int k = pierwsza + d - 2;
        if (k >= 0 && k < 42)
            cmdDzien[static_cast<size_t>(k)]->setEnabled(true);
    }
}

void frmEdytorPlanuPracy::BlokujCzyste()
{
    // Cells before day 1 and after the month's last day carry no number and are disabled.
    for (QPushButton* b : cmdDzien)
        if (b->text().trimmed().isEmpty())
            b->setEnabled(false);
}

void frmEdytorPlanuPracy::ZaznaczDniWolne()
{
    auto& g = globalne();
    // With no days-off file, the calendar still loses any marks left from an earlier month.
    if (!g.DniWolneWczytane) {
        for (QPushButton* b : cmdDzien) {
            b->setToolTip(QString());
            QFont f = b->font();
            f.setBold(false);
            f.setPointSize(9);
            b->setFont(f);
        }
        return;
    }
    const int y = dtpMiesiac_.year();
    const int m = dtpMiesiac_.month();
    const int dni = DniWMiesiacu(static_cast<uint8_t>(m), y);
    for (int d = 1; d <= dni; ++d) {
        // The same cell formula as Wpisz_Cyfry, counted from the first day's column.
        const int k = g.PierwszyDzienMiesiaca - 1 + d - 1;
        if (k < 0 || k >= 42)
            continue;
        // The key of a day and month is its time in the year 2000.
        const int32_t klucz = dzienNr(QDate(2000, m, d)) * 1440;
        for (const DzienWolnyPlanu& w : g.DniWolne) {
            // An entry matches when it has the day's key and either repeats every year (cykl not
            // zero) or holds the shown year in rok, as RozdzielDaty split it. When several entries
            // match, the last one's tooltip stays.
            if (w.data != klucz || !(w.cykl != 0 || w.rok + 2000 == y))
                continue;
            QPushButton* b = cmdDzien[static_cast<size_t>(k)];
            b->setToolTip(w.opis.trimmed());
            QFont f = b->font();
            f.setBold(true);
            f.setPointSize(16);
            b->setFont(f);
        }
    }
}

void frmEdytorPlanuPracy::BlokujPrzyciskiZmianyMiesiaca()
{
    auto& g = globalne();
    // Back is disabled when the shown month holds the table's first day, and forward when the
    // month reaches or passes its last day. For a table from 15 March to 10 May, showing March
    // disables back only.
    const int n = DniWMiesiacu(static_cast<uint8_t>(dtpMiesiac_.month()), dtpMiesiac_.year());
    const int a = dzienNr(QDate(dtpMiesiac_.year(), dtpMiesiac_.month(), 1));
    int lo = g.PierwszyDzienTablicy;
    const int hi = g.PierwszyDzienTablicy + static_cast<int>(g.TablicaDni.size()) - 1;
    lo = std::max(lo, 0);
    cmdMiesiac[0]->setEnabled(true);
    cmdMiesiac[1]->setEnabled(true);
    if (a + n - 1 >= lo && a <= lo)
        cmdMiesiac[0]->setEnabled(false);
    if (a + n - 1 >= hi)
        cmdMiesiac[1]->setEnabled(false);
}

void frmEdytorPlanuPracy::cmdMiesiac_Click(int indeks)
{
    auto& g = globalne();
    Blokuj_Kalendarz();
    // Stopped because the blink tick finds its cell from PierwszyDzienMiesiaca, which the new
    // month changes.
    Timer->stop();
    const QDate f = zakresOd(Zakres::NowyPlan);
    const QDate l = zakresDo(Zakres::NowyPlan);
    int y = dtpMiesiac_.year();
    int m = dtpMiesiac_.month();
    // 0 steps back, 255 only redraws, and any other value steps forward. A step never leaves the
    // months of the new-plan dialog's range, and the label is renamed only after a step.
    bool nazwa = false;
    if (indeks == 0 && dtpMiesiac_ > f) {
        if (y > f.year() && m == 1) {
            m = 12;
            --y;
        } else if (y > f.year() || (y == f.year() && m > f.month())) {
            --m;
        }
        nazwa = true;
    } else if (indeks != 0 && indeks != 255 && dtpMiesiac_ < l) {
        if (y < l.year() && m == 12) {
            m = 1;
            ++y;
        } else if (y < l.year() || (y == l.year() && m < l.month())) {
            ++m;
        }
        nazwa = true;
    }
    dtpMiesiac_ = QDate(y, m, 1);
    if (nazwa)
        lblMiesiac->setText(nazwaMiesiaca(dtpMiesiac_));
    // Qt counts Monday as 1 through Sunday as 7, so a Sunday first day gives 7 % 7 + 1 = 1 (column
    // 0) and a Monday gives 2.
    g.PierwszyDzienMiesiaca = static_cast<uint8_t>(dtpMiesiac_.dayOfWeek() % 7 + 1);
    Wpisz_Cyfry(g.PierwszyDzienMiesiaca);

    // Paint the plan's days of the shown month.
    const bool miesiacF = y == f.year() && m == f.month();
    const bool miesiacL = y == l.year() && m == l.month();
    const QDate pierwszy = miesiacF ? f : dtpMiesiac_;
    const QDate ostatni = miesiacL ? l : QDate(y, m, liczbaDniMiesiaca_);
    // Painting runs from the range's first day in its first month to its last day in its last
    // month; days outside the table are skipped.
    for (QDate d = pierwszy; d <= ostatni; d = d.addDays(1)) {
        const int idx = dzienNr(d) - g.PierwszyDzienTablicy;
        if (idx < 0 || idx >= static_cast<int>(g.TablicaDni.size()))
            continue;
        // Each plan day takes its table value, clamped to the seven schedules, as both its tag and
        // its colour.
        const int s = std::clamp(g.TablicaDni[static_cast<size_t>(idx)], 0, 6);
        const int k = g.PierwszyDzienMiesiaca - 1 + d.day() - 1;
        ustawDzien(k, QString::number(s), s);
    }
    // Cells are disabled again after painting, then only the range's days are enabled.
    Blokuj_Kalendarz();
    Odznacz_Uzywane(g.PierwszyDzienMiesiaca);
    ZaznaczDniWolne();
    BlokujPrzyciskiZmianyMiesiaca();
}

void frmEdytorPlanuPracy::tglKolor_Click(int indeks)
{
    // The flag keeps a click from starting a new selection while one is in progress.
    if (!trwaWyborHarmonogramu_)
        WybierzHarmonogram(indeks);
}

void frmEdytorPlanuPracy::WybierzHarmonogram(int indeks)
{
    if (trwaWyborHarmonogramu_)
        return;
    trwaWyborHarmonogramu_ = true;
    // Exactly one button stays checked: the one picked, or none for an index outside 0..6.
    for (int i = 0; i < 7; ++i)
        tglKolor[static_cast<size_t>(i)]->setChecked(i == indeks);
    trwaWyborHarmonogramu_ = false;
}

void frmEdytorPlanuPracy::cmdDzien_Click(int indeks)
{
    auto& g = globalne();
    if (indeks < 0 || indeks >= 42)
        return;
    // The highest checked button wins; with none checked, schedule 0 is used.
    int s = 0;
    for (int i = 0; i < 7; ++i)
        if (tglKolor[static_cast<size_t>(i)]->isChecked())
            s = i;
    const QColor kolor = KoloryHarmonogramow[static_cast<size_t>(s)];
    // Painting the rejected, blinking day with a different colour ends the blink; the same colour
    // keeps it going.
    if (Timer->isActive() && indeks == g.PierwszyDzienMiesiaca - 1 + g.dzienBledu.dzien &&
        kolorBledu_ != kolor)
        Timer->stop();
    if (g.BiezacyTypPlanu != TypPlanu::Harmonogramowy) {
        // A presence plan paints the whole weekday column with the current kind of day and leaves
        // TablicaDni alone. For example, cell 9 paints cells 2, 9, 16, 23, 30 and 37.
        for (int k = indeks % 7; k < 42; k += 7)
            ustawDzienKolorem(k, QString::number(biezacyZnacznik_), biezacyKolor_);
        g.ZmianyNiezapisane = true;
        return;
    }
    const auto si = static_cast<size_t>(s);
    // A working schedule needs its start and end times; the day off needs none.
    if (s != 4 && (txtOd[si]->text().trimmed().isEmpty() || txtdo[si]->text().trimmed().isEmpty())) {
        g.Komunikat("Przypisanie wybranego harmonogrmu na dzień jest niemożliwe. Harmonogram jest niepełny, sprawdź "
                    "czy został zdefiniowany czas wejścia, wyjścia i opcjonalnie godzina występowania przerwy.",
                    seams::Icon::Exclamation);
        return;
    }
    QPushButton* b = cmdDzien[static_cast<size_t>(indeks)];
    const int dzien = b->text().trimmed().toInt();
    // An empty cell, before or after the month, has no day number and changes nothing.
    if (dzien < 1)
        return;
    // Only 1 January 2000, the first plan date, is checked. There, the cell is refused when the
    // schedule's start minus window 0, both as Wartosc reads their stored values, falls below
    // zero.
    if (dtpMiesiac_.year() == 2000 && dtpMiesiac_.month() == 1 && dzien == 1 && s != 4 &&
        Wartosc(txtOd[si]->property("tag").toString()) - Wartosc(txtPozostale[0]->property("tag").toString()) < 0) {
        g.Komunikat(QStringLiteral("Poczatek okresu wejść wypda przed 01-01-2000.\rZapis planu pracy niemżliwy."));
        return;
    }
    const int idx = dzienNr(QDate(dtpMiesiac_.year(), dtpMiesiac_.month(), dzien)) - g.PierwszyDzienTablicy;
    // A cell outside the plan's days is never enabled; the table is never
    // written outside its bounds whatever happens.
    if (idx < 0 || idx >= static_cast<int>(g.TablicaDni.size()))
        return;
    // The cell and the table change together, so a redraw of the month shows the same schedule.
    ustawDzienKolorem(indeks, QString::number(s), kolor);
    g.TablicaDni[static_cast<size_t>(idx)] = s;
    g.ZmianyNiezapisane = true;
}

void frmEdytorPlanuPracy::UstawTabliceDni()
{
    auto& g = globalne();
    // The table is rebuilt over the new-plan dialog's range, filled with 4 (the day off), and
    // keeps the old values on days both ranges share. An old table over days 100 to 109 and a new
    // range of 105 to 120 give 16 entries, the first five copied.
    const int f = dzienNr(zakresOd(Zakres::NowyPlan));
    const int l = dzienNr(zakresDo(Zakres::NowyPlan));
    const int lo = g.PierwszyDzienTablicy;
    const int hi = lo + static_cast<int>(g.TablicaDni.size()) - 1;
    const std::vector<int32_t> kopia = g.TablicaDni;
    // A range that ends before it starts gives an empty table.
    std::vector<int32_t> nowa(static_cast<size_t>(std::max(0, l - f + 1)), 4);
    // While TablicaDniGotowa is false, nothing is copied and every day starts as a day off.
    if (g.TablicaDniGotowa && !kopia.empty() && !(hi < f || lo > l))
        for (int d = std::max(lo, f); d <= std::min(hi, l); ++d)
            nowa[static_cast<size_t>(d - f)] = kopia[static_cast<size_t>(d - lo)];
    g.PierwszyDzienTablicy = f;
    g.TablicaDni = std::move(nowa);
    g.TablicaDniGotowa = true;
}

void frmEdytorPlanuPracy::tglKolorNONE_Click(int indeks)
{
    if (!trwaWyborZnacznika_)
        WybierzRodzajDnia(indeks);
}

void frmEdytorPlanuPracy::WybierzRodzajDnia(int indeks)
{
    trwaWyborZnacznika_ = true;
    // Kind 0 is a day off (colour 0, tag 1) and any higher index is a working day (colour 1, tag
    // 2); cmdDzien_Click writes these to the cells.
    const bool pracujacy = indeks >= 1;
    tglKolorNONE[0]->setChecked(!pracujacy);
    tglKolorNONE[1]->setChecked(pracujacy);
    biezacyKolor_ = KoloryHarmonogramow[pracujacy ? 1 : 0];
    biezacyZnacznik_ = pracujacy ? 2 : 1;
    trwaWyborZnacznika_ = false;
}

void frmEdytorPlanuPracy::Timer_Timer()
{
    auto& g = globalne();
    // The same cell that cmdDzien_Click compares with dzienBledu; a day outside the grid is never
    // drawn.
    const int k = g.PierwszyDzienMiesiaca + g.dzienBledu.dzien - 1;
    if (k < 0 || k >= 42)
        return;
    QPushButton* b = cmdDzien[static_cast<size_t>(k)];
    // The cell's stored colour decides the phase, so the blink needs no state of its own.
    tlo(b, kolorDnia(k) == kMiganie ? kolorBledu_ : kMiganie);
}

void frmEdytorPlanuPracy::Blokuj_Przyciski(bool blokuj)
{
    // Locking greys every schedule time field and unlocking whitens them. Schedule 4's fields are
    // skipped and stay disabled.
    const bool w = !blokuj;
    for (QWidget* x : {static_cast<QWidget*>(ramZakresPlanu), static_cast<QWidget*>(dtpOd),
                       static_cast<QWidget*>(dtpDo), static_cast<QWidget*>(lblOdN), static_cast<QWidget*>(lblDoN),
                       static_cast<QWidget*>(tglKolorNONE[0]), static_cast<QWidget*>(tglKolorNONE[1]),
                       static_cast<QWidget*>(lblDzienPracujacyNONE), static_cast<QWidget*>(txtNorma),
                       static_cast<QWidget*>(lblNormaDzienna), static_cast<QWidget*>(cmdZapisz),
                       static_cast<QWidget*>(cmdZakres), static_cast<QWidget*>(cmdMiesiac[0]),
                       static_cast<QWidget*>(cmdMiesiac[1])})
        x->setEnabled(w);
    for (QPushButton* t : tglKolor)
        t->setEnabled(w);
    const QColor kolor = blokuj ? KoloryHarmonogramow[4] : kBialy;
    for (int i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        const auto s = static_cast<size_t>(i);
        for (QLineEdit* e : {txtOd[s], txtdo[s], txtPrzeOd[s], txtPrzeDo[s]}) {
            e->setEnabled(w);
            tlo(e, kolor);
        }
    }
    for (QLineEdit* e : txtPozostale) {
        e->setEnabled(w);
        tlo(e, kolor);
    }
    for (QPushButton* b : cmdDzien)
        b->setEnabled(w);
    // Unlocking enables deletion, while locking leaves it as it was, which lets nieudanyOdczyt
    // keep it enabled over a damaged file.
    if (w)
        cmdUsun->setEnabled(true);
}

QList<QWidget*> frmEdytorPlanuPracy::kontrolkiHarmonogramow() const
{
    // Schedule 4 contributes only its colour button, so showing the schedule layout never reveals
    // its hidden time fields.
    QList<QWidget*> l = opisyHarmonogramow_;
    for (int i = 0; i < 7; ++i) {
        const auto s = static_cast<size_t>(i);
        l << tglKolor[s];
        if (i != 4)
            l << txtOd[s] << txtdo[s] << txtPrzeOd[s] << txtPrzeDo[s];
    }
    for (QLineEdit* e : txtPozostale)
        l << e;
    // The month row, Zakres and the range labels also hide for a presence plan.
    l << cmdMiesiac[0] << cmdMiesiac[1] << lblMiesiac << cmdZakres << lblOd1 << lbldo1 << lblOpisOd << lblOpisDo;
    return l;
}

QList<QWidget*> frmEdytorPlanuPracy::kontrolkiBezPlanu() const
{
    return {ramZakresPlanu,        tglKolorNONE[0], tglKolorNONE[1], lblDzienWolnyNONE,
            lblDzienPracujacyNONE, lblNormaDzienna, txtNorma,        lblStartDnia,
            txtStartDnia};
}

void frmEdytorPlanuPracy::UstawTypPlanu(TypPlanu typ)
{
    auto& g = globalne();
    setEnabled(false);
    if (typ == TypPlanu::BezPlanuPracy) {
        // A presence plan's calendar shows no day numbers, and the day-off kind is preselected.
        for (QPushButton* b : cmdDzien)
            b->setText(QString());
        tlo(tglKolorNONE[0], KoloryHarmonogramow[0]);
        tlo(tglKolorNONE[1], KoloryHarmonogramow[1]);
        WybierzRodzajDnia(0);
        for (QWidget* w : kontrolkiHarmonogramow())
            w->hide();
        for (QWidget* w : kontrolkiBezPlanu())
            w->show();
        chkDniWolne->show();
        if (g.DniWolneWczytane) {
            chkDniWolne->setEnabled(true);
            chkDniWolne->setChecked(g.DniWolneWlaczone);
        } else {
            // Disabled, it still shows the plan's own flag, which a save keeps.
            chkDniWolne->setEnabled(false);
            chkDniWolne->setChecked(g.DniWolneWlaczone);
        }
    } else {
        for (QWidget* w : kontrolkiBezPlanu())
            w->hide();
        chkDniWolne->hide();
        for (QWidget* w : kontrolkiHarmonogramow())
            w->show();
    }
    setEnabled(true);
}

void frmEdytorPlanuPracy::ResetujKalendarzBezPlanu()
{
    // Every cell becomes a day off: tag 1, the marker WybierzRodzajDnia gives a day off, in colour
    // 0.
    for (int k = 0; k < 42; ++k)
        ustawDzien(k, QStringLiteral("1"), 0);
}

// ---- opening a plan ---------------------------------------------------------

void frmEdytorPlanuPracy::pokazPlanNaLiscie(const QString& nazwa)
{
    // An exact, case-sensitive match. An unknown name shows the list's last entry, and no
    // activated signal follows.
    const int i = cboPlany->findText(nazwa, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cboPlany->setCurrentIndex(i >= 0 ? i : cboPlany->count() - 1);
}

bool frmEdytorPlanuPracy::zapiszOtwarty(const QString& nazwa, bool komunikaty)
{
    if (globalne().BiezacyTypPlanu == TypPlanu::Harmonogramowy)
        return ZapiszPlanHarmonogramowy(nazwa, komunikaty);
    // A presence plan is saved here with the third argument false; the exit path passes its own
    // arguments.
    return ZapiszPlanBezPlanuPracy(nazwa, komunikaty, false);
}

void frmEdytorPlanuPracy::zamknijPlan()
{
    // Releases the lock only when one is held, and leaves the list on kBrakPlanu, so the next pick
    // opens a plan afresh.
    auto& g = globalne();
    Blokuj_Przyciski(true);
    Czysc_Kalendarz();
    lblOd1->clear();
    lbldo1->clear();
    lblMiesiac->clear();
    cmdUsun->setEnabled(false);
    cmdPrzydziel->setEnabled(false);
    Timer->stop();
    g.BiezacyPlan = kBrakPlanu;
    g.ZmianyNiezapisane = false;
    g.HarmonogramyWczytane = false;
    if (g.BlokadaPlanu > 0)
        libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
    g.BlokadaPlanu = 0;
    pokazPlanNaLiscie(kBrakPlanu);
}

void frmEdytorPlanuPracy::nieudanyOdczyt()
{
    auto& g = globalne();
    // A WynikBlokady of -1 shows no box and leaves deletion disabled; any other value reports a
    // damaged file and allows deleting it.
    if (g.WynikBlokady != -1) {
        g.Komunikat(QStringLiteral("Plik planu pracy jest uszkodzony.\rOdczyt niemożliwy."));
        cmdUsun->setEnabled(true);
    } else {
        cmdUsun->setEnabled(false);
    }
    // The lock below leaves cmdZapisz disabled, which keeps cmdZapisz_Click off this file even
    // though cboPlany_Click still records its name.
    cmdPrzydziel->setEnabled(false);
    g.ZmianyNiezapisane = false;
    g.HarmonogramyWczytane = false;
    Czysc_Kalendarz();
    lblOd1->clear();
    lbldo1->clear();
    lblMiesiac->clear();
    // No save may write this window over the file that failed to open.
    const bool usun = cmdUsun->isEnabled();
    Blokuj_Przyciski(true);
    cmdUsun->setEnabled(usun);
}

void frmEdytorPlanuPracy::cboPlany_Click()
{
    auto& g = globalne();
    const QString t = cboPlany->currentText();
    // While the dialog's KopiaIstniejacegoPlanu is set, a pick neither asks about unsaved changes
    // nor is swallowed: it sets PomijajWyborPlanu and goes on to open the plan.
    const bool kopia = nowyPlan_->KopiaIstniejacegoPlanu;
    // Choosing no plan asks about unsaved changes unless a copy or a skip is under way. Cancel, or
    // a failed save after Yes, puts the open plan back on the list.
    if (t == kBrakPlanu) {
        if (g.BiezacyPlan != kBrakPlanu && g.ZmianyNiezapisane && !kopia && !g.PomijajWyborPlanu) {
            const seams::Answer a =
                g.Komunikat(kZmianyNiezapisane, seams::Icon::Exclamation, seams::Buttons::YesNoCancel);
            if (a == seams::Answer::Cancel || (a == seams::Answer::Yes && !zapiszOtwarty(g.BiezacyPlan, true))) {
                pokazPlanNaLiscie(g.BiezacyPlan);
                return;
            }
        }
        zamknijPlan();
        return;
    }
    // A pending skip is consumed by exactly one pick, which then does nothing.
    if (g.PomijajWyborPlanu) {
        g.PomijajWyborPlanu = false;
        return;
    }
    if (t == g.BiezacyPlan)
        return;
    if (kopia) {
        g.PomijajWyborPlanu = true;
    } else if (g.BiezacyPlan != kBrakPlanu && g.ZmianyNiezapisane) {
        const seams::Answer a = g.Komunikat(kZmianyNiezapisane, seams::Icon::Exclamation, seams::Buttons::YesNoCancel);
        if (a == seams::Answer::Cancel || (a == seams::Answer::Yes && !zapiszOtwarty(g.BiezacyPlan, true))) {
            // The open plan stays open, under its lock, and the list names it.
            pokazPlanNaLiscie(g.BiezacyPlan);
            return;
        }
    }
    // Leaving is decided: the previous plan's lock goes.
    if (g.BlokadaPlanu > 0)
        libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
    g.BlokadaPlanu = 0;
    // The blink belongs to the plan being left.
    Timer->stop();
    const std::optional<TypPlanu> typ = SprawdzTypPlanu(t);
    // An unreadable type closes everything and falls back to the schedule type.
    if (!typ) {
        g.Komunikat(QStringLiteral("Nie udana próba odczytu typu planu pracy"));
        g.BiezacyTypPlanu = TypPlanu::Harmonogramowy;
        zamknijPlan();
        return;
    }
    g.BiezacyTypPlanu = *typ;
    if (g.BiezacyTypPlanu == TypPlanu::Harmonogramowy) {
        const bool ok = g.NowyFormat ? OtworzPlanHarmonogramowy(t) : OtworzPlanHarmonogramowyStary(t);
        if (ok) {
            BlokujPrzyciskiZmianyMiesiaca();
            UstawTypPlanu(TypPlanu::Harmonogramowy);
            // Assignment is offered only while the employee list has rows.
            cmdPrzydziel->setEnabled(lstListaPracownikow->topLevelItemCount() > 0);
            // Redraws the opened plan's current month without stepping, once the layout is in
            // place.
            cmdMiesiac_Click(255);
        } else {
            nieudanyOdczyt();
        }
        // Runs after a failed read too, disabling the now empty cells.
        BlokujCzyste();
    } else {
        const bool ok = g.NowyFormat ? OtworzPlanBezPlanuPracy(t) : OtworzPlanBezPlanuPracyStary(t);
        if (ok) {
            UstawTypPlanu(TypPlanu::BezPlanuPracy);
            cmdPrzydziel->setEnabled(lstListaPracownikow->topLevelItemCount() > 0);
        } else {
            nieudanyOdczyt();
        }
    }
    // The name is recorded even after a failed read, so the list keeps showing the file that was
    // picked.
    g.BiezacyPlan = t;
    g.PomijajWyborPlanu = false;
    pokazPlanNaLiscie(t);
}

// ---- commands -----------------------------------------------------------------

void frmEdytorPlanuPracy::cmdZapisz_Click()
{
    auto& g = globalne();
    // Nothing is saved while no plan is open, nor over a plan that failed to open.
    if (g.BiezacyPlan == kBrakPlanu || !cmdZapisz->isEnabled())
        return;
    zapiszOtwarty(g.BiezacyPlan, true);
}

void frmEdytorPlanuPracy::cmdUsun_Click()
{
    auto& g = globalne();
    Timer->stop();
    // The question comes before the name is read; with no plan chosen, nothing is then deleted.
    if (g.Komunikat("Czy napewno usunąć plik planu pracy?", seams::Icon::Question, seams::Buttons::YesNo) !=
        seams::Answer::Yes)
        return;
    const QString n = cboPlany->currentText();
    if (n == kBrakPlanu)
        return;
    // The plan's own entry goes, its name taken literally: wildcards or
    // backslashes in it never reach another file.
    const std::string katalog = platform::resolvePath(katalogPlanow(globalne()).toStdString());
    // PlikPlanu's entry is used when it gives one; otherwise the name plus ".PLN" is used.
    const std::string wpis = PlikPlanu(n).value_or((n + ".PLN").toStdString());
    // A plan another program holds open is refused as a file in use; the
    // file is held while it is removed, so nobody takes it meanwhile.
    platform::FileError blad = platform::FileError::None;
    platform::File trzymany =
        platform::File::open(platform::entryPath(katalog, wpis), platform::Access::ReadWrite,
                             platform::Share::None, platform::Disposition::OpenExisting, &blad);
    // A missing file is not refused here; the delete below reports it. Any other open failure is
    // shown with its file error number, or 75 when that number is 0.
    if (!trzymany.isOpen() && blad != platform::FileError::NotFound) {
        const int numer = files::numerBleduPliku(blad);
        g.PokazBladPliku(static_cast<int16_t>(numer == 0 ? 75 : numer), QString(), QString(), true);
        return;
    }
    // A failed delete is reported in the table's words, with no file name.
    const files::ReporterBledu zglos = [&g](int numer, const std::string&, const std::string&, bool pokaz) {
        return g.PokazBladPliku(static_cast<int16_t>(numer), QString(), QString(), pokaz);
    };
    if (!files::UsunPlikWKatalogu(katalog, wpis, true, zglos))
        return;
    // The held handle is released only after a successful delete; on a failure it goes when the
    // function returns.
    trzymany = platform::File();
    const int i = cboPlany->findText(n, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name no longer on the list leaves the plan open.
    if (i < 0)
        return;
    cboPlany->removeItem(i);
    // The file is gone: nothing is left to ask about.
    g.ZmianyNiezapisane = false;
    zamknijPlan();
}

void frmEdytorPlanuPracy::cmdZakres_Click()
{
    auto& g = globalne();
    Timer->stop();
    g.PomijajWyborPlanu = false;
    // Passes the new-plan dialog's pickers, which hold the open plan's range.
    zmianaZakresu_->pokaz(zakresOd(Zakres::NowyPlan), zakresDo(Zakres::NowyPlan));
}

void frmEdytorPlanuPracy::cmdNowy_Click()
{
    auto& g = globalne();
    Timer->stop();
    if (g.ZmianyNiezapisane && g.BiezacyPlan != kBrakPlanu) {
        const seams::Answer a =
            g.Komunikat("Zmiany w edytowanym planie pracy nie zostały zapisane na dysk. Czy chcesz zapisać zmiany?",
                        seams::Icon::Question, seams::Buttons::YesNoCancel);
        // Cancel, or a save that fails after Yes, leaves the open plan as it is and shows no
        // dialog.
        if (a == seams::Answer::Cancel)
            return;
        if (a == seams::Answer::Yes && !zapiszOtwarty(g.BiezacyPlan, true))
            return;
    }
    // Set before the dialog runs, so the next list pick of a plan is swallowed and a pick of no
    // plan asks nothing.
    g.PomijajWyborPlanu = true;
    nowyPlan_->pokaz();
    setEnabled(true);
}

bool frmEdytorPlanuPracy::maPracownikow() const { return lstListaPracownikow->topLevelItemCount() > 0; }

void frmEdytorPlanuPracy::cmdPrzydziel_Click()
{
    // The bar is reset even when nothing gets assigned.
    postep_->prgBar->setValue(0);
    const QString plan = cboPlany->currentText();
    // Needs a plan name, at least one employee and a przydziel service; otherwise nothing happens.
    if (plan.isEmpty() || lstListaPracownikow->topLevelItemCount() == 0 || !uslugi.przydziel)
        return;
    uslugi.przydziel(plan, *postep_);
    // The plan just written shows whole where the screen has the room.
    okna::DopasujKolumnyIOkno(lstListaPracownikow);
}

void frmEdytorPlanuPracy::cmdOProgramie_Click()
{
    okna::PokazOProgramie(this, globalne().TytulProgramu, okna::WersjaProgramu{2, 0, 0}, globalne().NazwaPakietu);
}

void frmEdytorPlanuPracy::lstListaPracownikow_ColumnClick(int kolumna)
{
    // Always ascending, so clicking a header again does not reverse the order.
    lstListaPracownikow->sortItems(kolumna - 1, Qt::AscendingOrder);
}

bool frmEdytorPlanuPracy::cmdWyjdz_Click()
{
    auto& g = globalne();
    // Two questions: whether to end, and then, with a changed plan open, whether to save. No to
    // the first, Cancel to the second or a failed save keeps the program running.
    if (g.Komunikat("Czy zakończyć program?", seams::Icon::Question, seams::Buttons::YesNo) != seams::Answer::Yes)
        return false;
    if (g.ZmianyNiezapisane && g.BiezacyPlan != kBrakPlanu) {
        const seams::Answer a = g.Komunikat(kZmianyNiezapisane, seams::Icon::Exclamation, seams::Buttons::YesNoCancel);
        if (a == seams::Answer::Cancel)
            return false;
        if (a == seams::Answer::Yes) {
            // A schedule plan is saved here with its second argument false, unlike through
            // zapiszOtwarty. A failure shows the box below and keeps the program open.
            const bool ok = g.BiezacyTypPlanu == TypPlanu::Harmonogramowy
                                ? ZapiszPlanHarmonogramowy(g.BiezacyPlan, false)
                                : ZapiszPlanBezPlanuPracy(g.BiezacyPlan, true, false);
            if (!ok) {
                g.Komunikat("Nieudana próba zapisu pliku planu pracy.");
                return false;
            }
        }
    }
    if (g.BlokadaPlanu > 0)
        libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
    // Set to -1 after release, where zamknijPlan leaves 0.
    g.BlokadaPlanu = -1;
    seams::endProgram(0);
    return true;
}

void frmEdytorPlanuPracy::closeEvent(QCloseEvent* z)
{
    // The window never closes by itself: a close goes through cmdWyjdz_Click and its questions,
    // and only seams::endProgram ends the run. Once the run has ended, a close does nothing more.
    z->ignore();
    if (!seams::ended())
        cmdWyjdz_Click();
}

} // namespace grafikon
