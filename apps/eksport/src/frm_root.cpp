#include "frm_root.h"

#include "eksporty.h"
#include "eksportuj.h"
#include "formaty.h"
#include "frm_edycja_eksportu.h"
#include "globalne.h"
#include "inifile/inifile.h"
#include "katalogi/katalogi.h"
#include "libcheck/libcheck.h"
#include "libbind/libbind.h"
#include "listy/listy.h"
#include "okna/frm_about.h"
#include "okna/frm_obrazek.h"
#include "okna/pole_daty.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "plik_ini.h"
#include "rejestr/rejestr.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace eksport {
namespace {

const okna::WersjaProgramu kWersjaProgramu{2, 0, 0};

// The loading window's bar as the table loaders drive it.
class PasekObrazka : public admindata::PasekWczytywania {
public:
    explicit PasekObrazka(QProgressBar* bar) : bar_(bar) {}
    int wartosc() const override { return bar_->value(); }
    void ustaw(int pozycja) override { bar_->setValue(std::clamp(pozycja, 0, 100)); }

private:
    QProgressBar* bar_;
};

QDate dzis()
{
    const platform::LocalDateTime t = platform::localNow();
    return QDate(t.year, t.month, t.day);
}

// The key codes the handlers know: Insert, Delete and Escape.
int16_t kodKlawisza(int key)
{
    switch (key) {
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Escape:
        return 27;
    default:
        return 0;
    }
}

QPushButton* przycisk(const char* nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* b = new okna::Przycisk(tekst, rodzic);
    b->setObjectName(nazwa);
    return b;
}

okna::PoleDaty* wybierakDaty(const char* nazwa, const QDate& data, QWidget* rodzic)
{
    auto* d = new okna::PoleDaty(rodzic);
    d->setObjectName(nazwa);
    d->setDisplayFormat("dd-MM-yyyy");
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(2000, 1, 1));
    d->setDate(data);
    return d;
}

void blad(QWidget* rodzic, const QString& tekst, seams::Icon icon = seams::Icon::Critical)
{
    seams::messageBox(tekst, seams::Buttons::Ok, icon, globalne().ProgramTitle, rodzic);
}

} // namespace

frmRoot::frmRoot(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmRoot");
    lstEksport = new QTreeWidget(this);
    lstEksport->setObjectName("lstEksport");
    lstEksport->setRootIsDecorated(false);
    lstEksport->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEksport->setHeaderLabels({"Nazwa eksportu", "Nazwa formatu"});
    lstEksport->header()->setSectionsClickable(true);

    lblPrzedzial = new QLabel("Przedział eksportu :", this);
    lblOd = new QLabel("Od", this);
    lblDo = new QLabel("do", this);
    dtpOd = wybierakDaty("dtpOd", QDate(2001, 4, 1), this);
    dtpDo = wybierakDaty("dtpDo", QDate(2001, 4, 19), this);

    cmdDodaj = przycisk("cmdDodaj", "&Dodaj", this);
    cmdEdytuj = przycisk("cmdEdytuj", "&Edytuj", this);
    cmdUsun = przycisk("cmdUsun", "&Usuń", this);
    cmdEksportuj = przycisk("cmdEksportuj", "&Eksportuj", this);
    cmdWyjdz = przycisk("cmdWyjdz", "&Zamknij", this);
    cmdCopyright = przycisk("cmdCopyright", "Copyright © Morvela", this);

    // The list with its buttons beside it; below, the period and Zamknij on
    // one line, so the keyboard order reads as the window does.
    auto* okres = new QHBoxLayout;
    okres->addWidget(lblPrzedzial);
    okres->addWidget(lblOd);
    okres->addWidget(dtpOd);
    okres->addWidget(lblDo);
    okres->addWidget(dtpDo);
    okres->addStretch();
    auto* przyciski = new QVBoxLayout;
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdEksportuj})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(cmdCopyright);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstEksport, 0, 0);
    grid->addLayout(przyciski, 0, 1);
    grid->addLayout(okres, 1, 0);
    grid->addWidget(cmdWyjdz, 1, 1);
    okna::UstawKolumny(lstEksport, {{"Eksport kadr z pełnym zakresem"}, {"Format kadrowo-płacowy RCP"}});
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{lstEksport, cmdDodaj}, {cmdDodaj, cmdEdytuj},
                        {cmdEdytuj, cmdUsun}, {cmdUsun, cmdEksportuj}, {cmdEksportuj, cmdCopyright},
                        {cmdCopyright, dtpOd}, {dtpOd, dtpDo}, {dtpDo, cmdWyjdz}})
        setTabOrder(a, b);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmRoot::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmRoot::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmRoot::cmdUsun_Click);
    connect(cmdEksportuj, &QPushButton::clicked, this, &frmRoot::cmdEksportuj_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmRoot::cmdWyjdz_Click);
    connect(cmdCopyright, &QPushButton::clicked, this, &frmRoot::cmdCopyright_Click);
    connect(dtpOd, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpOd_Change);
    connect(dtpDo, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpDo_Change);
    connect(lstEksport->header(), &QHeaderView::sectionClicked, this, &frmRoot::lstEksport_ColumnClick);
    connect(lstEksport, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdytuj_Click(); });

    for (QWidget* w : std::initializer_list<QWidget*>{lstEksport, dtpOd, dtpDo, cmdDodaj, cmdEdytuj,
                                                      cmdUsun, cmdEksportuj, cmdWyjdz, cmdCopyright})
        w->installEventFilter(this);

    listy::ZarejestrujListe(kListaEksportow, [this] { return lstEksport; });
}

bool frmRoot::Form_Load()
{
    EksportGlobals& g = globalne();
    // The title, then the period kept from the last run.
    g.ProgramTitle = "Vororiv";
    CzytajPlikINI(dtpOd, dtpDo);
    // The data root; the program folder when SCIEZKA.INI gives none.
    const QString programu = QDir(seams::programDir()).absolutePath();
    g.sciezkaDanych = QString::fromStdString(
        inifile::SciezkaDanychProgramu(programu.toStdString(), g.sciezkaDanych.toStdString()));
    // The libraries, then the data folders; each failure has shown its box.
    if (!libcheck::SprawdzBiblioteki(g.ProgramTitle, {libbind::Lib::Velbase, libbind::Lib::Velevedt}))
        return false;
    katalogi::KatalogiProgramu k;
    k.tytul = g.ProgramTitle;
    k.katalogProgramu = programu;
    k.sciezkaDanych = g.sciezkaDanych;
    k.katalogDanych = g.katalogDanych;
    k.folderProgramu = "EKSPORTY.TXT";
    k.folderDanych = "EKSPORTY";
    k.raportujBlad = reporterBledu();
    if (!katalogi::SprawdzKatalogiDanych(k))
        return false;
    setWindowTitle(g.ProgramTitle);
    // The lists, while the loading window shows.
    WczytajListy();
    // The export list sorted; the padding texts and the package name for later.
    ustawSortowanie(true);
    g.ciagZer = QString(1000, '0');
    g.ciagSpacji = QString(1000, ' ');
    g.nazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

void frmRoot::WczytajListy()
{
    EksportGlobals& g = globalne();
    okna::frmObrazek obrazek(g.ProgramTitle);
    obrazek.show();
    seams::pump();
    PasekObrazka pasek(obrazek.prgBar);
    const admindata::Kontekst k = kontekst();
    admindata::WczytajPracownikow(k, g.pracownicy, &pasek);
    admindata::WczytajCzytniki(k, g.czytniki, &pasek);
    WczytajFormaty();
    ustawSortowanie(false);
    ListaEksportow();
    okna::DopasujKolumny(lstEksport);
    obrazek.hide();
}

void frmRoot::ustawSortowanie(bool sortowana)
{
    sortowana_ = sortowana;
    if (sortowana)
        lstEksport->sortItems(kluczSortowania_, Qt::AscendingOrder);
}

void frmRoot::lstEksport_ColumnClick(int column)
{
    kluczSortowania_ = column;
    ustawSortowanie(true);
}

bool frmRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == lstEksport && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdEdytuj_Click();
            return true;
        }
        if (const int16_t kod = kodKlawisza(key)) {
            Klawisz(kod);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmRoot::Klawisz(int16_t KeyCode)
{
    switch (KeyCode) {
    case 45:
        cmdDodaj_Click();
        break;
    case 46:
        cmdUsun_Click();
        break;
    case 27:
        cmdWyjdz_Click();
        break;
    default:
        break;
    }
}

void frmRoot::dtpOd_Change() { okna::PoprawPoczatek(*dtpOd, *dtpDo); }

void frmRoot::dtpDo_Change() { okna::PoprawKoniec(*dtpOd, *dtpDo, dzis()); }

void frmRoot::pokazEdytor()
{
    ustawSortowanie(false);
    {
        frmEdycjaEksportu edytor(this);
        seams::execDialog(edytor);
    }
    ustawSortowanie(true);
    okna::DopasujKolumny(lstEksport);
    show();
    raise();
    activateWindow();
}

void frmRoot::cmdDodaj_Click()
{
    globalne().FlagaDodawania = true;
    pokazEdytor();
}

void frmRoot::cmdEdytuj_Click()
{
    if (lstEksport->topLevelItemCount() == 0)
        return;
    EksportGlobals& g = globalne();
    g.FlagaDodawania = false;
    const QList<QTreeWidgetItem*> wybrane = lstEksport->selectedItems();
    if (wybrane.isEmpty())
        return;
    const int wiersz = lstEksport->indexOfTopLevelItem(wybrane.front()) + 1;
    g.EdytowanyWiersz = wiersz;
    const QString plik = listy::CzytajZnacznik(1, static_cast<int16_t>(wiersz), kListaEksportow);
    if (!CzytajEksport(plik, g.BiezacyEksport)) {
        blad(this, "Nieudana próba odczytu eksportu.");
        return;
    }
    pokazEdytor();
}

void frmRoot::cmdUsun_Click()
{
    if (lstEksport->topLevelItemCount() == 0)
        return;
    if (seams::messageBox("Czy jesteś pewien, że chcesz usunąć eksport?", seams::Buttons::YesNo,
                          seams::Icon::Question, globalne().ProgramTitle, this) != seams::Answer::Yes)
        return;
    const QList<QTreeWidgetItem*> wybrane = lstEksport->selectedItems();
    if (wybrane.isEmpty())
        return;
    const int indeks = lstEksport->indexOfTopLevelItem(wybrane.front());
    const auto wiersz = static_cast<int16_t>(indeks + 1);
    const std::string path =
        platform::joinPath(katalogEksportow(), listy::CzytajZnacznik(1, wiersz, kListaEksportow).toStdString());
    if (!files::UsunPlik(path, false, reporterBledu())) {
        blad(this, "Nieudana próba usunięcia eksportu." + listy::CzytajZListy(1, wiersz, kListaEksportow));
        return;
    }
    delete lstEksport->takeTopLevelItem(indeks);
    const int pozostale = lstEksport->topLevelItemCount();
    if (pozostale > 0) {
        QTreeWidgetItem* nastepny = lstEksport->topLevelItem(std::min(indeks, pozostale - 1));
        lstEksport->setCurrentItem(nastepny);
        nastepny->setSelected(true);
    }
}

void frmRoot::cmdEksportuj_Click() { UruchomEksport(*this); }

void frmRoot::cmdWyjdz_Click()
{
    if (seams::messageBox("Czy na pewno zakończyć program?", seams::Buttons::YesNo, seams::Icon::Question,
                          globalne().ProgramTitle, this) != seams::Answer::Yes)
        return;
    ZapiszPlikINI(dtpOd, dtpDo);
    seams::endProgram(0);
}

void frmRoot::cmdCopyright_Click()
{
    EksportGlobals& g = globalne();
    okna::frmAbout about(g.ProgramTitle, kWersjaProgramu, this);
    about.lblPakiet->setText(g.nazwaPakietu);
    uint8_t major = 0;
    uint8_t minor = 0;
    int32_t iface = 0;
    g.OstatniWynik = libbind::velevedt().ZGRE_GetVersion(&major, &minor, &iface);
    about.lblCommVersion->setText("Biblioteka edytora zdarzeń " + okna::tekstWersjiBiblioteki(major, minor));
    g.OstatniWynik = libbind::velbase().ZGRB_GetVersion(&major, &minor, &iface);
    about.lblBaseVersion->setText("Biblioteka podstawowa " + okna::tekstWersjiBiblioteki(major, minor));
    seams::execDialog(about);
}

void frmRoot::closeEvent(QCloseEvent* event)
{
    // Closed from the title bar: the program ends at once, the period unsaved.
    seams::endProgram(0);
    event->accept();
}

} // namespace eksport
