#include "frm_odczyt_zdarzen.h"

#include "frm_odczyt.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "lista.h"
#include "admindata/czytniki.h"
#include "textcode/textcode.h"
#include "widzety.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace admin {
namespace {

constexpr uint8_t kLista = 5;
constexpr int kRolaZnacznika = Qt::UserRole;  // the row's tag: 1 RCP reader, 0 other

} // namespace

frmOdczytZdarzen::frmOdczytZdarzen(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmOdczytZdarzen");
    setWindowTitle("Administrator - odczyt zdarzeń");

    Frame1 = new QGroupBox("Lista czytników", this);
    Frame1->setObjectName("Frame1");
    // A click on a title sorts by that column (the window sorts, the view
    // never does), from the window's creation to its close.
    lstListaCzytnikow = listy::ListaRaportu("lstListaCzytnikow", {"Numer", "Nazwa", "RCP"}, Frame1,
                                            {.naglowek = listy::Naglowek::ZeStrzalka});
    KolumnyWedlugZawartosci(lstListaCzytnikow);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lstListaCzytnikow);

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = przycisk(name, text, this);
        b->setToolTip(tip);
        b->installEventFilter(this);
        return b;
    };
    cmdOdczytaj = button("cmdOdczytaj", "&Odczytaj",
                         "Odczytuje zdarzenia oraz czyści pamięć wybranych czytników.");
    cmdZaznacz[0] = button("cmdZaznacz", "&RCP", "Zaznacza na liście czytniki RCP");
    cmdZaznacz[1] = button("cmdZaznacz", "&Nie RCP", "Zaznacza na liście czytniki nie RCP");
    cmdZaznacz[2] = button("cmdZaznacz", "&Wszystkie",
                           "Zaznacza na liście wszystkie dostępne czytniki");
    cmdPowrot = button("cmdPowrót", "&Zamknij", QString());
    lstListaCzytnikow->installEventFilter(this);

    auto* buttons = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
        cmdZaznacz[static_cast<size_t>(i)]->setProperty("Index", i);
        buttons->addWidget(cmdZaznacz[static_cast<size_t>(i)]);
        connect(cmdZaznacz[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdZaznacz_Click(i); });
    }
    buttons->addStretch();
    buttons->addWidget(cmdOdczytaj);
    buttons->addWidget(cmdPowrot);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    UstawKolejnoscTab({lstListaCzytnikow, cmdZaznacz[0], cmdZaznacz[1], cmdZaznacz[2], cmdOdczytaj,
                       cmdPowrot});

    connect(cmdOdczytaj, &QPushButton::clicked, this, &frmOdczytZdarzen::cmdOdczytaj_Click);
    connect(cmdPowrot, &QPushButton::clicked, this, &frmOdczytZdarzen::cmdPowrot_Click);
    connect(lstListaCzytnikow->header(), &QHeaderView::sectionClicked, this,
            &frmOdczytZdarzen::lstListaCzytnikow_ColumnClick);

    // The list helpers reach this list through the window registry.
    ZarejestrujListe(kLista, [] { return seams::programWindows().get<frmOdczytZdarzen>().lstListaCzytnikow; });
}

frmOdczytZdarzen::~frmOdczytZdarzen()
{
    if (odczyt_ && !odczyt_->trwa())
        delete odczyt_.data();
}

void frmOdczytZdarzen::Form_Load()
{
    // Rows go in in the order of the store; sorted once they are all in.
    lstListaCzytnikow->clear();
    std::vector<admindata::ReaderEntry> czytniki;
    const int16_t n = admindata::WczytajListeCzytnikow(globalne().kontekstDanych(), czytniki);
    // One unticked row per reader; its tag says whether it counts work time.
    for (int16_t i = 1; i <= n; ++i) {
        const admindata::ReaderEntry& c = czytniki[static_cast<size_t>(i)];
        const QString numer =
            QString::fromStdString(textcode::NumerTrzycyfrowy(c.numer.trimmed().toShort()));
        QTreeWidgetItem* item = wstawWiersz(lstListaCzytnikow, i, {numer, c.nazwa, c.rcp});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kRolaZnacznika, c.rcp.toUpper() == "TAK" ? 1 : 0);
    }
    // Nothing to read without readers; the caption warns when nothing is cleared.
    cmdOdczytaj->setEnabled(lstListaCzytnikow->topLevelItemCount() > 0);
    if (globalne().noclear)
        setWindowTitle(windowTitle() + " NOKILL!");
    // Ascending by the number.
    lstListaCzytnikow->sortItems(0, Qt::AscendingOrder);
}

frmOdczyt* frmOdczytZdarzen::oknoOdczytu() const { return odczyt_.data(); }

int frmOdczytZdarzen::liczbaWierszy() const { return lstListaCzytnikow->topLevelItemCount(); }

bool frmOdczytZdarzen::zaznaczony(int row) const
{
    const QTreeWidgetItem* item = lstListaCzytnikow->topLevelItem(row - 1);
    return item && item->checkState(0) == Qt::Checked;
}

int frmOdczytZdarzen::liczbaZaznaczonych() const
{
    int n = 0;
    for (int r = 1; r <= liczbaWierszy(); ++r)
        n += zaznaczony(r) ? 1 : 0;
    return n;
}

void frmOdczytZdarzen::cmdZaznacz_Click(int Index)
{
    const int rows = liczbaWierszy();
    if (rows == 0)
        return;
    setEnabled(false);
    for (int r = 0; r < rows; ++r) {
        QTreeWidgetItem* item = lstListaCzytnikow->topLevelItem(r);
        const int tag = item->data(0, kRolaZnacznika).toInt();
        const bool mark = Index == 2 || (Index == 0 && tag == 1) || (Index == 1 && tag == 0);
        item->setCheckState(0, mark ? Qt::Checked : Qt::Unchecked);
    }
    setEnabled(true);
}

void frmOdczytZdarzen::lstListaCzytnikow_ColumnClick(int column)
{
    lstListaCzytnikow->sortItems(column, Qt::AscendingOrder);
}

void frmOdczytZdarzen::cmdOdczytaj_Click()
{
    const QString& title = globalne().TytulProgramu;
    // With nothing marked there is nothing to read: refused here, before
    // anything is switched off or any folder made.
    if (liczbaZaznaczonych() == 0) {
        seams::messageBox("Nie zaznaczono żadnego czytnika.", seams::Buttons::Ok,
                          seams::Icon::Exclamation, title, this);
        return;
    }
    const seams::Answer a = seams::messageBox(
        "Wybrana operacja może być czasochłonna. Czy jesteś pewien, że chcesz kontynuować?",
        seams::Buttons::YesNo, seams::Icon::Information, title, this);
    if (a != seams::Answer::Yes)
        return;
    hide();
    // A window of its own, not a child: the run disables the chooser, and a
    // child would be disabled with it.
    odczyt_ = new frmOdczyt(this);
    odczyt_->show();
}

void frmOdczytZdarzen::cmdPowrot_Click() { Form_Unload(); }

void frmOdczytZdarzen::Form_Unload()
{
    if (rozladowany_)
        return;
    rozladowany_ = true;
    hide();
    emit zamkniety();
    zwolnijOkno(this);
}

bool frmOdczytZdarzen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cmdPowrot_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmOdczytZdarzen::closeEvent(QCloseEvent* event)
{
    // Closed by its frame: unloaded as by its close button. Never during a
    // run (the chooser is hidden then).
    if (odczyt_ && odczyt_->trwa()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

} // namespace admin
