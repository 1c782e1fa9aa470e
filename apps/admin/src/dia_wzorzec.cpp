/*
 * Shows the time standard's status and the dialogs around it. statusWzorca() holds one shared
 * StatusWzorcaCzasu, and diaWzorzec reads its bytes once, when it is built, into labels and error
 * boxes. Its Wyświetl button lists the readers flagged in the status table through diaWzorzLista.
 * That list window serves both as a plain list and, with check boxes and a dodaj callback, as a
 * picker. diaCzySynchronizowac asks whether to set the readers to the computer's clock, shows that
 * clock live, and on OK runs the synchronisation function it was given.
 */
#include "dia_wzorzec.h"

#include "okna/widzety.h"
#include "platform/clock.h"
#include "seams/seams.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace admin {

// A function-local static, so every caller shares one status object, created on the first call;
// diaWzorzec reads it only when constructed, so later changes show only in a newly built window.
StatusWzorcaCzasu& statusWzorca()
{
    static StatusWzorcaCzasu status;
    return status;
}

bool bitCzytnika(const TablicaCzytnikow& t, int n)
{
    // Readers 1 to 250 map to bits: reader n is bit (n-1)%8 of byte (n-1)/8, e.g. reader 10 is bit
    // 1 of byte 1. Numbers outside 1..250 read as false instead of indexing the table.
    return n >= 1 && n <= 250 && ((t[(n - 1) / 8] >> ((n - 1) % 8)) & 1);
}

void ustawBitCzytnika(TablicaCzytnikow& t, int n)
{
    // Same mapping as bitCzytnika; numbers outside 1..250 are ignored, and setting a bit that is
    // already set changes nothing.
    if (n >= 1 && n <= 250)
        t[(n - 1) / 8] |= static_cast<uint8_t>(1u << ((n - 1) % 8));
}

// ---- diaWzorzec ----------------------------------------------------------------

diaWzorzec::diaWzorzec(QWidget* parent) : QDialog(parent)
{
    setObjectName("diaWzorzec");
    setWindowTitle("Wzorzec Czasu");
    setModal(true);
    const StatusWzorcaCzasu& st = statusWzorca();

    auto etykieta = [this](const char* name) { return okna::etykieta(name, QString(), this); };
    labWersja = etykieta("labWersja");
    labLetniZimowy = etykieta("labLetniZimowy");
    labAktualizacja = etykieta("labAktualizacja");

    auto* ramka = new QGroupBox("Błedy", this);
    auto* bledy = new QGridLayout(ramka);
    const char* opisy[4] = {"Nie zaktualizowano wszystkich czytników", "Błędy RTC",
                            "Problemy z zasilaniem RTC", "Błędne ustawienia w konfiguracji zegara"};
    for (int i = 0; i < 4; ++i) {
        chkBledy[i] = new QCheckBox(ramka);
        chkBledy[i]->setObjectName(QString("chkBłędy(%1)").arg(i));
        lblBledy[i] = new QLabel(opisy[i], ramka);
        lblBledy[i]->setObjectName(QString("lblBłędy(%1)").arg(i));
        bledy->addWidget(chkBledy[i], i, 0);
        bledy->addWidget(lblBledy[i], i, 1);
    }
    cmdWyswietl = new okna::Przycisk("&Wyświetl", this);
    cmdWyswietl->setObjectName("cmdWyświetl");
    cmdWyswietl->setToolTip("wyświetla liste niezaktualizowanych czytników");
    cmdOK = new okna::Przycisk("OK", this);
    cmdOK->setObjectName("cmdOK");

    auto* opis = new QGridLayout;
    opis->addWidget(new QLabel("Numer wersji:", this), 0, 0);
    opis->addWidget(labWersja, 0, 1);
    opis->addWidget(new QLabel("Czas:", this), 1, 0);
    opis->addWidget(labLetniZimowy, 1, 1);
    opis->addWidget(new QLabel("Aktualizacja czasu w czytnikach:", this), 2, 0);
    opis->addWidget(labAktualizacja, 2, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdWyswietl);
    przyciski->addStretch();
    przyciski->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(opis);
    layout->addWidget(ramka);
    layout->addLayout(przyciski);

    // The opening.
    cmdWyswietl->setEnabled(false);
    // Bytes 0 and 1 are joined by a dot, e.g. 3 and 12 show "3.12"; bit 1 of byte 2 picks summer
    // or winter time, and its bit 0 tells whether the readers' time update is still running.
    labWersja->setText(QString::number(st.bajty[0]) + "." + QString::number(st.bajty[1]));
    labLetniZimowy->setText(st.bajty[2] & 0x02 ? "letni" : "zimowy");
    labAktualizacja->setText(st.bajty[2] & 0x01 ? "w trakcie" : "zakończona");
    // Byte 3 carries one error flag in each of bits 0..3, in the order of opisy; each set flag
    // ticks its box and paints its label yellow on red, and auto-fill is what makes the red
    // background actually paint.
    for (int i = 0; i < 4; ++i) {
        if (!(st.bajty[3] & (1u << i)))
            continue;
        chkBledy[i]->setChecked(true);
        QPalette p = lblBledy[i]->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, QColor(255, 255, 0));
        lblBledy[i]->setPalette(p);
        lblBledy[i]->setAutoFillBackground(true);
    }
    // Bit 0 is the not-updated-readers error, the only one with a list behind it, so only that bit
    // enables Wyświetl.
    if (st.bajty[3] & 0x01)
        cmdWyswietl->setEnabled(true);

    connect(cmdWyswietl, &QPushButton::clicked, this, &diaWzorzec::cmdWyswietl_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void diaWzorzec::cmdWyswietl_Click()
{
    diaWzorzLista lista(this);
    // Walks all 250 possible reader numbers, adding each flagged one without a check box; Dodaj is
    // hidden, so this list is view only.
    for (int k = 1; k <= 250; ++k)
        if (bitCzytnika(statusWzorca().tabela, k))
            lista.dodajPozycje(k, false);
    lista.cmdDodaj->hide();
    lista.labText->setText("Lista nie zaktualizowanych czytników.");
    seams::execDialog(lista);
}

// ---- diaWzorzLista -------------------------------------------------------------

diaWzorzLista::diaWzorzLista(QWidget* parent) : QDialog(parent)
{
    setObjectName("diaWzorzLista");
    setWindowTitle("Wzorzec czasu");
    setModal(true);
    okna::OferujMaksymalizacje(*this);
    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName("lvwLista");
    lvwLista->setColumnCount(1);
    lvwLista->setHeaderLabels({"Numer Czytnika"});
    lvwLista->setRootIsDecorated(false);
    labText = new QLabel(this);
    labText->setObjectName("labText");
    labText->setWordWrap(true);
    cmdDodaj = new okna::Przycisk("&Dodaj", this);
    cmdDodaj->setObjectName("cmdDodaj");
    cmdZamknij = new okna::Przycisk("&Zamknij", this);
    cmdZamknij->setObjectName("cmdZamknij");
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdDodaj);
    przyciski->addStretch();
    przyciski->addWidget(cmdZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labText);
    layout->addWidget(lvwLista);
    layout->addLayout(przyciski);
    connect(cmdDodaj, &QPushButton::clicked, this, &diaWzorzLista::cmdDodaj_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void diaWzorzLista::dodajPozycje(int numer, bool zPolemWyboru)
{
    // Checkable items start ticked; items without a check box get no check state at all, which
    // cmdDodaj_Click relies on to skip them.
    auto* item = new QTreeWidgetItem(lvwLista, {QString::number(numer)});
    if (zPolemWyboru) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void diaWzorzLista::cmdDodaj_Click()
{
    QStringList zaznaczone;
    for (int i = 0; i < lvwLista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwLista->topLevelItem(i);
        // Only items holding a check state, i.e. added with a check box, can be collected; the
        // collected value is the reader number as text.
        if (item->data(0, Qt::CheckStateRole).isValid() && item->checkState(0) == Qt::Checked)
            zaznaczone << item->text(0);
    }
    // The ticked numbers go to dodaj when it is set, even when none are ticked; the window then
    // closes as accepted in every case.
    if (dodaj)
        dodaj(zaznaczone);
    accept();
}

// ---- diaCzySynchronizować ------------------------------------------------------

diaCzySynchronizowac::diaCzySynchronizowac(std::function<void()> synchronizuj, QWidget* parent)
    : QDialog(parent), synchronizuj_(std::move(synchronizuj))
{
    setObjectName("diaCzySynchronizować");
    setWindowTitle("Synchronizacja");
    setModal(true);
    Label1 = new QLabel(
        "Czy zsynchronizować czytniki zgodnie z czasem ustawionym w komputerze?", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    labCzasData = new QLabel(this);
    labCzasData->setObjectName("labCzasData");
    OKButton = new okna::Przycisk("OK", this);
    OKButton->setObjectName("OKButton");
    CancelButton = new okna::Przycisk("&Anuluj", this);
    CancelButton->setObjectName("CancelButton");
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(OKButton);
    przyciski->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(labCzasData);
    layout->addLayout(przyciski);

    // The display changes once a second; a short interval keeps it current.
    tmrSynchronizuj = new QTimer(this);
    tmrSynchronizuj->setObjectName("tmrSynchronizuj");
    tmrSynchronizuj->setInterval(100);
    connect(tmrSynchronizuj, &QTimer::timeout, this, &diaCzySynchronizowac::tmrSynchronizuj_Timer);
    connect(OKButton, &QPushButton::clicked, this, &diaCzySynchronizowac::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Filled once now, so the label is not empty during the first 100 ms before the timer fires.
    tmrSynchronizuj_Timer();
    tmrSynchronizuj->start();
}

void diaCzySynchronizowac::tmrSynchronizuj_Timer()
{
    const platform::LocalDateTime t = platform::localNow();
    const QTime czas(t.hour, t.minute, t.second);
    const QDate data(t.year, t.month, t.day);
    // The system's long time format with its 't' (time zone) letters removed and the leftover
    // spaces trimmed, e.g. "HH:mm:ss t" becomes "HH:mm:ss"; the date always uses a fixed
    // day-month-year pattern.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove('t');
    labCzasData->setText("Godzina: " + czas.toString(format.trimmed()) +
                         "    Data: " + data.toString("dd-MM-yyyy"));
}

void diaCzySynchronizowac::OKButton_Click()
{
    // Both buttons are disabled and the timer stopped before the synchronisation runs, so the
    // buttons cannot be used again and no tick overwrites the wait message; seams::pump runs
    // between these changes and the call.
    OKButton->setEnabled(false);
    CancelButton->setEnabled(false);
    Label1->setText("Trwa synchronizowanie czasu w czytnikach");
    labCzasData->setText("Prosze czekać...");
    tmrSynchronizuj->stop();
    seams::pump();
    // Without a function, OK only closes the window; with one, accept() comes only after it
    // returns.
    if (synchronizuj_)
        synchronizuj_();
    accept();
}

} // namespace admin
