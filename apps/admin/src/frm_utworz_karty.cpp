/*
 * Builds a modal dialog that writes one card per chosen employee row at the internal reader,
 * keeping the window in step with a polling loop. The constructor only lays out the widgets. The
 * first show runs Form_Activate, which resets the labels and counts the chosen rows. The first
 * press of cmdUtworz runs GenerujKarty inside that click. For each chosen row, GenerujKarty steps
 * through insert, format and remove states, pumping events between reader calls. Two fields are
 * shared between the button, the close paths and the running loop: StanPrzycisku counts presses,
 * and a value above 1 means interrupt; ZamknijOkno is set by any close. Koniec puts the window
 * into its final state.
 */
#include "frm_utworz_karty.h"

#include "bledy.h"
#include "dia_system.h"
#include "globalne.h"
#include "lista.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/seams.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {
namespace {

// Bytes of the surname buffer; the card takes its first 30.
constexpr size_t kBuforNazwiska = 32;
// Bytes of the first-name buffer passed to BuforNazwy.
constexpr size_t kBuforImienia = 16;

// Shows the reader communication message for the last result and reader address with
// Abort/Retry/Ignore buttons, and returns the operator's answer.
seams::Answer pytanieOBlad(QWidget* okno)
{
    const AdminGlobals& g = globalne();
    return seams::messageBox(PokazBladKomunikacjiCzytnika(g.OstatniWynik, g.AdresCzytnika),
                             seams::Buttons::AbortRetryIgnore, seams::Icon::Critical, g.TytulProgramu,
                             okno);
}

} // namespace

// Reads rows 1..count of list 1, an empty vector when that list is absent. The selection flag of
// row r is WybraniPracownicy[r], so index 0 of that vector is never read.
std::vector<WierszPracownika> WierszeOknaPracownikow()
{
    std::vector<WierszPracownika> wiersze;
    QTreeWidget* l = lista(1);
    const int liczba = l ? l->topLevelItemCount() : 0;
    const std::vector<bool>& wybrani = globalne().WybraniPracownicy;
    for (int r = 1; r <= liczba; ++r) {
        const auto w = static_cast<int16_t>(r);
        WierszPracownika p;
        // A flag beyond the vector counts as not chosen: with a vector of size 3, row 3 is not
        // chosen.
        p.wybrany = static_cast<size_t>(r) < wybrani.size() && wybrani[static_cast<size_t>(r)];
        p.karta = CzytajZListy(1, w, 1);
        p.nazwisko = CzytajZListy(2, w, 1);
        p.imie = CzytajZListy(3, w, 1);
        wiersze.push_back(p);
    }
    return wiersze;
}

// Trims, converts to code page 1250, and copies at most `dlugosc` bytes over a space-filled
// buffer. For example, " Kowalski " with 32 gives "Kowalski" followed by 24 spaces. The length
// limit counts encoded bytes, not characters.
std::string BuforNazwy(const QString& nazwa, size_t dlugosc)
{
    std::string bufor(dlugosc, ' ');
    const std::string bajty = platform::utf8ToCp1250(textcode::trimSpaces(nazwa).toStdString());
    bufor.replace(0, std::min(bajty.size(), dlugosc), bajty, 0, std::min(bajty.size(), dlugosc));
    return bufor;
}

// Both radio groups start on their first option and the checkbox starts ticked. Each radio's
// objectName carries its index, as in "optTypKarty(1)".
frmUtworzKarty::frmUtworzKarty(ListaPracownikowDoKart pracownicy, QWidget* parent)
    : QDialog(parent), pracownicy_(std::move(pracownicy))
{
    setObjectName("frmUtworzKarty");
    setWindowTitle("Administrator- tworzenie kart");
    setModal(true);

    frmTypKarty = new QGroupBox("Typ karty", this);
    frmTypKarty->setObjectName("frmTypKarty");
    auto* typy = new QVBoxLayout(frmTypKarty);
    const char* const nazwyTypow[] = {"Indywidualna", "Wyjścia służbowego",
                                      "Wyjścia służbowego (indywidualna)"};
    for (int i = 0; i < 3; ++i) {
        optTypKarty[i] = new QRadioButton(nazwyTypow[i], frmTypKarty);
        optTypKarty[i]->setObjectName(QString("optTypKarty(%1)").arg(i));
        typy->addWidget(optTypKarty[i]);
    }
    optTypKarty[0]->setChecked(true);

    frmAktywnosc = new QGroupBox("Aktywność karty", this);
    frmAktywnosc->setObjectName("frmAktywność");
    auto* aktywnosci = new QVBoxLayout(frmAktywnosc);
    const char* const nazwyAktywnosci[] = {"Bez ograniczeń", "Miesiące parzyste",
                                           "Miesiące nieparzyste"};
    for (int i = 0; i < 3; ++i) {
        optAktywnosc[i] = new QRadioButton(nazwyAktywnosci[i], frmAktywnosc);
        optAktywnosc[i]->setObjectName(QString("optAktywnosc(%1)").arg(i));
        aktywnosci->addWidget(optAktywnosc[i]);
    }
    optAktywnosc[0]->setChecked(true);

    fraStatus = new QGroupBox("Status", this);
    fraStatus->setObjectName("fraStatus");
    lblStatus = etykieta("lblStatus", "Status", fraStatus);
    lblStatus->setAutoFillBackground(true);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblTworzenie = etykieta("lblTworzenie", "Tworzenie karty dla pracownika:", fraStatus);
    lblNumerOpis = etykieta("lblNumerOpis", "Numer karty:", fraStatus);
    lblNumer = etykieta("lblNumer", "Numer", fraStatus);
    lblNazwiskoOpis = etykieta("lblNazwiskoOpis", "Nazwisko:", fraStatus);
    lblNazwisko = etykieta("lblNazwisko", "Nazwisko", fraStatus);
    lblImieOpis = etykieta("lblImieOpis", "Imię:", fraStatus);
    lblImie = etykieta("lblImie", "Imię", fraStatus);
    lblPozostaloOpis =
        etykieta("lblPozostaloOpis", "Pozostało pracowników do wygenerowania:", fraStatus);
    lblPozostalo = etykieta("lblPozostalo", "0", fraStatus);
    auto* status = new QGridLayout(fraStatus);
    status->addWidget(lblStatus, 0, 0, 1, 2);
    status->addWidget(lblTworzenie, 1, 0, 1, 2);
    status->addWidget(lblNumerOpis, 2, 0);
    status->addWidget(lblNumer, 2, 1);
    status->addWidget(lblNazwiskoOpis, 3, 0);
    status->addWidget(lblNazwisko, 3, 1);
    status->addWidget(lblImieOpis, 4, 0);
    status->addWidget(lblImie, 4, 1);
    status->addWidget(lblPozostaloOpis, 5, 0);
    status->addWidget(lblPozostalo, 5, 1);
    status->setColumnStretch(1, 1);

    chkUstawienia = new QCheckBox("Zastosuj ustawienia dla wszystkich pracowników", this);
    chkUstawienia->setObjectName("chkUstawienia");
    chkUstawienia->setChecked(true);

    cmdUtworz = new okna::Przycisk("&Utwórz", this);
    cmdUtworz->setObjectName("cmdUtworz");
    cmdWyjdz = new okna::Przycisk("&Zamknij", this);
    cmdWyjdz->setObjectName("cmdWyjdz");
    // Neither button becomes the default button when it has focus, so Enter does not start or
    // close a run.
    cmdUtworz->setAutoDefault(false);
    cmdWyjdz->setAutoDefault(false);

    auto* opcje = new QHBoxLayout();
    opcje->addWidget(frmTypKarty);
    opcje->addWidget(frmAktywnosc);
    auto* przyciski = new QHBoxLayout();
    przyciski->addWidget(chkUstawienia, 1);
    przyciski->addWidget(cmdUtworz);
    przyciski->addWidget(cmdWyjdz);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(opcje);
    uklad->addWidget(fraStatus);
    uklad->addLayout(przyciski);

    connect(chkUstawienia, &QCheckBox::toggled, this, &frmUtworzKarty::chkUstawienia_Click);
    connect(cmdUtworz, &QPushButton::clicked, this, &frmUtworzKarty::cmdUtworz_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmUtworzKarty::cmdWyjdz_Click);
}

// Form_Activate runs on the first show only; a later show keeps the window's state.
void frmUtworzKarty::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!aktywowane_) {
        aktywowane_ = true;
        Form_Activate();
    }
}

// Puts the window into its waiting state: the labels are greyed and cleared, the button is
// "&Start" with StanPrzycisku 0, and the options are editable.
void frmUtworzKarty::Form_Activate()
{
    ZamknijOkno = false;
    StanPrzycisku = 0;
    WyszarzEtykiety(true);
    cmdUtworz->setEnabled(true);
    for (QLabel* l : {lblNumer, lblNazwisko, lblImie, lblPozostalo})
        l->clear();
    Status(0);
    optTypKarty[0]->setChecked(true);
    cmdUtworz->setText("&Start");
    Blokuj(false);
    int liczba = 0;
    for (const WierszPracownika& w : pracownicy_())
        liczba += w.wybrany ? 1 : 0;
    LiczbaWybranych = static_cast<int16_t>(liczba);
    // With fewer than two chosen rows the checkbox stays ticked but disabled, so type and activity
    // are chosen once, before the start.
    chkUstawienia->setEnabled(LiczbaWybranych >= 2);
}

void frmUtworzKarty::chkUstawienia_Click()
{
    // Ticked: type and activity are chosen once, before the start; not
    // ticked: per employee, in the pause before each.
    Blokuj(!chkUstawienia->isChecked());
}

// true disables all six radio buttons, false enables them.
void frmUtworzKarty::Blokuj(bool blokada)
{
    for (int i = 0; i < 3; ++i) {
        optTypKarty[i]->setEnabled(!blokada);
        optAktywnosc[i]->setEnabled(!blokada);
    }
}

// Greys the status labels and drops the bold from the three value labels; false reverses both.
void frmUtworzKarty::WyszarzEtykiety(bool szare)
{
    for (QLabel* l : {lblTworzenie, lblNumer, lblImie, lblNazwisko, lblPozostalo, lblNumerOpis,
                      lblImieOpis, lblNazwiskoOpis, lblPozostaloOpis})
        l->setEnabled(!szare);
    for (QLabel* l : {lblNumer, lblImie, lblNazwisko}) {
        QFont f = l->font();
        f.setBold(!szare);
        l->setFont(f);
    }
}

// Maps a status code to a colour index and a text. Codes 4 and above 5 return without changing the
// label. In emulation (mode 2) the emulated reader number is parsed with spaces removed, so " 1 2"
// reads as 12; a non-number or a value outside 0..255 shows 0.
void frmUtworzKarty::Status(uint8_t kod)
{
    const bool emulacja = trybCzytnikaWewnetrznego() == 2;
    int n = 0;
    if (emulacja) {
        bool ok = false;
        n = numerEmulowanegoCzytnika().remove(' ').toInt(&ok);
        if (!ok || n < 0 || n > 255)
            n = 0;
    }
    int indeks = 0;
    QString tekst;
    switch (kod) {
    case 0:
        indeks = 0;
        tekst = "Oczekiwanie na uruchomienie.";
        break;
    case 1:
        indeks = 3;
        tekst = emulacja ? "Włóż kartę do czytnika nr.: " + QString::number(n)
                         : QString("Włóż kartę do czytnika wewnętrznego.");
        break;
    case 2:
        indeks = 1;
        tekst = emulacja ? "Formatowanie karty w czytniku." : "Formatowanie karty w czytniku wewnętrznym.";
        break;
    case 3:
        indeks = 4;
        tekst = emulacja ? "Wyjmij kartę z czytnika." : "Wyjmij kartę z czytnika wewnętrznego.";
        break;
    case 5:
        indeks = 2;
        tekst = "Zakończono generowanie kart.";
        break;
    default:
        return;
    }
    // indeks is 0..4, always inside the six entries of KoloryStatusu.
    UstawStatus(lblStatus, kolorWindows(globalne().KoloryStatusu[static_cast<size_t>(indeks)]), tekst);
}

// The low bits hold the type (1, 2 or 3) and the activity sets 0x40 or 0x20. For example, the
// second type with the third activity gives 0x02 | 0x20 = 0x22.
uint8_t frmUtworzKarty::TypKarty() const
{
    uint8_t typ = optTypKarty[2]->isChecked() ? 0x03 : optTypKarty[1]->isChecked() ? 0x02 : 0x01;
    if (optAktywnosc[1]->isChecked())
        typ |= 0x40;
    else if (optAktywnosc[2]->isChecked())
        typ |= 0x20;
    return typ;
}

// The first press sets StanPrzycisku to 1 and runs the whole generation inside this call. A press
// during the run re-enters here through the event pump and only raises the counter. A value of 2
// ends the pause wait or interrupts the run.
void frmUtworzKarty::cmdUtworz_Click()
{
    QPointer<frmUtworzKarty> self(this);
    chkUstawienia->setEnabled(false);
    if (StanPrzycisku == 0) {
        cmdUtworz->setText("&Przerwij");
        Blokuj(true);
        StanPrzycisku = 1;
        GenerujKarty();
        // The window may have been destroyed while the run pumped events; nothing of it may be
        // touched then.
        if (!self)
            return;
    }
    // A press during the run only signals it; the run reads this at its
    // next test.
    if (StanPrzycisku < 255)
        ++StanPrzycisku;
}

// Setting ZamknijOkno lets a run still inside GenerujKarty leave at its next test instead of
// working on a closing window.
void frmUtworzKarty::cmdWyjdz_Click()
{
    ZamknijOkno = true;
    QDialog::done(QDialog::Rejected);
}

void frmUtworzKarty::closeEvent(QCloseEvent* event)
{
    ZamknijOkno = true;
    QDialog::closeEvent(event);
}

// Esc and other rejects take the same path as Zamknij.
void frmUtworzKarty::reject() { cmdWyjdz_Click(); }

// The system number comes from the settings, and a non-number gives 0. Rows are taken once, as a
// snapshot, before the loop. lblPozostalo counts the current employee too: with 3 chosen it shows
// 3 for the first one.
void frmUtworzKarty::GenerujKarty()
{
    QPointer<frmUtworzKarty> self(this);
    // A window closed during a wait ends the run at its next test, without
    // the run's end and without touching the window again.
    const auto odeszlo = [&] { return !self || ZamknijOkno; };
    AdminGlobals& g = globalne();
    const auto testCard = ZGR_FN(Velcomm, ZGRC_TestCard);

    bool ok = false;
    const int nrSystemu = numerSystemu().trimmed().toInt(&ok);
    const auto system = static_cast<uint16_t>(ok ? nrSystemu : 0);

    WyszarzEtykiety(false);
    int zrobione = 0;
    const std::vector<WierszPracownika> wiersze = pracownicy_();
    for (const WierszPracownika& w : wiersze) {
        if (!w.wybrany)
            continue;
        lblNumer->setText(w.karta);
        lblNazwisko->setText(w.nazwisko);
        lblImie->setText(w.imie);
        lblPozostalo->setText(QString::number(LiczbaWybranych - zrobione));
        // The card number is parsed back from the label; a non-number text gives 0.
        const auto karta = static_cast<uint16_t>(lblNumer->text().trimmed().toInt());

        if (!chkUstawienia->isChecked()) {
            // The pause: type and activity for this employee, then Utwórz.
            cmdWyjdz->setEnabled(true);
            StanPrzycisku = 1;
            cmdUtworz->setText("&Utwórz");
            Blokuj(false);
            Status(0);
            // Leaves when a press raises StanPrzycisku to 2 or the window is closed.
            while (StanPrzycisku <= 1 && !ZamknijOkno) {
                seams::pump();
                if (!self)
                    return;
                platform::sleepMs(10);  // no busy spin while the operator chooses
            }
            if (ZamknijOkno)
                return;
            // Back to 1, so a later press is read as an interrupt of this employee's card.
            StanPrzycisku = 1;
            cmdUtworz->setText("&Przerwij");
            Blokuj(true);
        }

        // Buffers and type are read after the pause, so choices made during it apply.
        const std::string nazwisko = BuforNazwy(lblNazwisko->text(), kBuforNazwiska);
        const std::string imie = BuforNazwy(lblImie->text(), kBuforImienia);
        const uint8_t typ = TypKarty();

        enum class Krok { Wloz, Formatuj, Wyjmij, Nastepny, Koniec };
        Krok krok = Krok::Wloz;
        bool pominiety = false;
        // Wloz repeats until a card is seen. Nastepny moves on to the next chosen row, and Koniec
        // ends the whole run.
        while (krok != Krok::Nastepny && krok != Krok::Koniec) {
            switch (krok) {
            case Krok::Wloz: {
                pominiety = false;
                cmdWyjdz->setEnabled(false);
                Status(1);
                platform::sleepMs(100);
                seams::pump();
                if (odeszlo())
                    return;
                uint8_t stan = 0;
                g.OstatniWynik = testCard(g.LinkHandle, &stan);
                if (g.OstatniWynik != 0) {
                    const seams::Answer a = pytanieOBlad(this);
                    if (odeszlo())
                        return;
                    // Retry leaves krok at Wloz, so the card is tested again; Ignore falls through
                    // to the checks below.
                    if (a == seams::Answer::Retry)
                        break;
                    if (a == seams::Answer::Abort) {
                        krok = Krok::Koniec;
                        break;
                    }
                }
                if (StanPrzycisku > 1) {
                    krok = Krok::Koniec;
                    break;
                }
                // 3: a card the reader cannot use yet counts as none.
                if (stan != 0 && stan != 3)
                    krok = Krok::Formatuj;
                break;
            }

            case Krok::Formatuj: {
                platform::sleepMs(500);
                Status(2);
                seams::pump();
                if (odeszlo())
                    return;
                // The name calls run only while the previous call returned 0, so OstatniWynik
                // keeps the first failure.
                g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_MakeCard)(g.LinkHandle, system, karta, typ);
                if (g.OstatniWynik == 0)
                    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetFirstName)(g.LinkHandle, imie.data());
                if (g.OstatniWynik == 0)
                    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetName)(g.LinkHandle, nazwisko.data());
                if (g.OstatniWynik == 0) {
                    krok = Krok::Wyjmij;
                    break;
                }
                // A failed card is not counted in `zrobione`. Retry goes back to Wloz, which
                // clears this flag.
                pominiety = true;
                const seams::Answer a = pytanieOBlad(this);
                if (odeszlo())
                    return;
                krok = a == seams::Answer::Retry   ? Krok::Wloz
                       : a == seams::Answer::Abort ? Krok::Koniec
                                                   : Krok::Wyjmij;
                break;
            }

            case Krok::Wyjmij: {
                // Also after an Ignore: a card left in the reader must never
                // be formatted for the next employee.
                Status(3);
                // Polls without a sleep until the reader reports no card. A true result from
                // PokazBladKomunikacji ends the run.
                for (;;) {
                    seams::pump();
                    if (odeszlo())
                        return;
                    uint8_t stan = 0;
                    g.OstatniWynik = testCard(g.LinkHandle, &stan);
                    if (PokazBladKomunikacji(g.OstatniWynik, g.AdresCzytnika)) {
                        if (odeszlo())
                            return;
                        krok = Krok::Koniec;
                        break;
                    }
                    if (StanPrzycisku > 1) {
                        krok = Krok::Koniec;
                        break;
                    }
                    if (stan == 0) {
                        if (!pominiety)
                            ++zrobione;
                        krok = Krok::Nastepny;
                        break;
                    }
                }
                break;
            }

            case Krok::Nastepny:
            case Krok::Koniec:
                break;
            }
        }
        // Koniec stops the employee loop; Nastepny goes on to the next chosen row.
        if (krok == Krok::Koniec)
            break;
    }
    // Reached after a normal end or an abort, but not when the window was left during a wait.
    Koniec();
}

// cmdUtworz is disabled here and Form_Activate runs only on the first show, so a window makes at
// most one run.
void frmUtworzKarty::Koniec()
{
    AdminGlobals& g = globalne();
    // Only an emulation the settings select is switched off here.
    if (trybCzytnikaWewnetrznego() == 2)
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_InternalOff)(g.LinkHandle);
    Status(5);
    cmdWyjdz->setEnabled(true);
    cmdUtworz->setEnabled(false);
    StanPrzycisku = 1;
    WyszarzEtykiety(true);
    for (QLabel* l : {lblNumer, lblNazwisko, lblImie, lblPozostalo})
        l->clear();
}

// The dialog lives on the stack and is run modally by seams::execDialog. Its rows come from
// WierszeOknaPracownikow when it activates and again when the run starts.
void UtworzKarty(QWidget* parent)
{
    frmUtworzKarty okno(WierszeOknaPracownikow, parent);
    seams::execDialog(okno);
}

} // namespace admin
