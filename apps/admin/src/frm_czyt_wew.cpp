/*
 * Runs the card service window. Showing the window queues CzekajNaKarte on a zero timer, so the
 * polling loop runs inside the dialog's own event loop. The loop waits for a card by calling
 * ZGRC_TestCard every 100 ms, reads it through InformacjeOKarcie, then waits for it to be taken
 * out, until Zakoncz is set or the window goes. Every close path goes through Form_Unload once,
 * which switches off any emulation EmulowanieWewnetrznego switched on. Pumps and message boxes can
 * delete the window, so each step rechecks a QPointer before it touches a member.
 */
#include "frm_czyt_wew.h"

#include "bledy.h"
#include "dia_system.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/seams.h"
#include "widzety.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace admin {
namespace {

// The most event bytes a card holds.
constexpr int kPojemnoscKarty = 912;
// Bit of the card type byte that marks a blocked card. When it is set, InformacjeOKarcie switches
// the block button to unblocking.
constexpr uint8_t kZablokowana = 0x80;

// The emulated reader number as typed in the settings, as a reader address:
// a text that is no number is 0, and 251 or more stands for reader 1.
uint8_t czytnikEmulujacy()
{
    bool ok = false;
    const int n = numerEmulowanegoCzytnika().trimmed().toInt(&ok);
    // A failed parse or a negative number gives 0. For example " 12 " gives 12, "x" and "-3" give
    // 0, and "300" gives 1 on the next line.
    if (!ok || n < 0)
        return 0;
    return n >= 251 ? 1 : static_cast<uint8_t>(n);
}

} // namespace

QString NazwaZKarty(const char* bajty, int dlugosc)
{
    QString tekst;
    // The loop also stops after dlugosc bytes, so a full field with no 0 byte is read whole.
    for (int i = 0; i < dlugosc; ++i) {
        uint8_t b = static_cast<uint8_t>(bajty[i]);
        if (b == 0)
            break;
        // Only these six bytes are remapped. For example 0xB1 becomes 0xB9, which the 1250 table
        // shows as ą. Every other byte goes through unchanged.
        switch (b) {
        case 0xA1: b = 0xA5; break;  // Ą
        case 0xA6: b = 0x8C; break;  // Ś
        case 0xAC: b = 0x8F; break;  // Ź
        case 0xB1: b = 0xB9; break;  // ą
        case 0xB6: b = 0x9C; break;  // ś
        case 0xBC: b = 0x9F; break;  // ź
        default: break;
        }
        // Each byte becomes exactly one character, appended as a UCS-4 code point.
        const char32_t znak = platform::cp1250ToUnicode(b);
        tekst += QString::fromUcs4(&znak, 1);
    }
    return tekst;
}

QString TekstTypuKarty(uint8_t typ)
{
    // Only the two low bits choose the type. For example 0x83 (blocked, both low bits set) gives
    // "służbowa indywidualna".
    switch (typ & 0x03) {
    case 0: return "systemowa";
    case 1: return "indywidualna";
    case 2: return "służbowa";
    default: return "służbowa indywidualna";
    }
}

QString TekstAktywnosciKarty(uint8_t typ)
{
    // 0x20 is tested before 0x40, so a byte with both bits shows odd months. For example 0x61
    // gives "miesiące nieparzyste".
    if (typ & 0x20)
        return "miesiące nieparzyste";
    if (typ & 0x40)
        return "miesiące parzyste";
    return "bez ograniczeń";
}

// Builds the holder, card and status groups and the button row. The value labels stay empty until
// InformacjeOKarcie fills them.
frmCzytWew::frmCzytWew(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCzytWew");
    setWindowTitle("Karty");
    setModal(true);

    fraInfoPosiadacz = new QGroupBox("Informacje o posiadaczu karty", this);
    fraInfoPosiadacz->setObjectName("fraInfoPosiadacz");
    lblImie = etykieta("lblImię", "Imię:", fraInfoPosiadacz);
    labImie = etykieta("labImię", "", fraInfoPosiadacz);
    lblNazwisko = etykieta("lblNazwisko", "Nazwisko:", fraInfoPosiadacz);
    labNazwisko = etykieta("labNazwisko", "", fraInfoPosiadacz);
    auto* posiadacz = new QGridLayout(fraInfoPosiadacz);
    posiadacz->addWidget(lblImie, 0, 0);
    posiadacz->addWidget(labImie, 0, 1);
    posiadacz->addWidget(lblNazwisko, 1, 0);
    posiadacz->addWidget(labNazwisko, 1, 1);
    posiadacz->setColumnStretch(1, 1);

    fraInfoKarta = new QGroupBox("Informacje o karcie", this);
    fraInfoKarta->setObjectName("fraInfoKarta");
    lblNrKarty = etykieta("lblNrKarty", "Nr karty:", fraInfoKarta);
    labNrKarty = etykieta("labNrKarty", "", fraInfoKarta);
    lblNrSystemu = etykieta("lblNrSystemu", "Nr systemu:", fraInfoKarta);
    labNrSystemu = etykieta("labNrSystemu", "", fraInfoKarta);
    lblTypKarty = etykieta("lblTypKarty", "Typ karty:", fraInfoKarta);
    labTypKarty = etykieta("labTypKarty", "", fraInfoKarta);
    lblAktywnosc = etykieta("lblAktywność", "Aktywność karty:", fraInfoKarta);
    labAktywnosc = etykieta("labAktywność", "", fraInfoKarta);
    lblLiczbaBajtow = etykieta("lblLiczbaBajtów", "Liczba bajtów zajętych przez dane:", fraInfoKarta);
    labLiczbaBajtow = etykieta("labLiczbaBajtów", "", fraInfoKarta);
    ProgressBarKarty = new QProgressBar(fraInfoKarta);
    ProgressBarKarty->setObjectName("ProgressBarKarty");
    ProgressBarKarty->setTextVisible(false);
    ProgressBarKarty->setValue(0);
    auto* karta = new QGridLayout(fraInfoKarta);
    karta->addWidget(lblNrKarty, 0, 0);
    karta->addWidget(labNrKarty, 0, 1);
    karta->addWidget(lblNrSystemu, 1, 0);
    karta->addWidget(labNrSystemu, 1, 1);
    karta->addWidget(lblTypKarty, 2, 0);
    karta->addWidget(labTypKarty, 2, 1);
    karta->addWidget(lblAktywnosc, 3, 0);
    karta->addWidget(labAktywnosc, 3, 1);
    karta->addWidget(lblLiczbaBajtow, 4, 0);
    karta->addWidget(labLiczbaBajtow, 4, 1);
    auto* pasek = new QHBoxLayout();
    pasek->addWidget(new QLabel("0%", fraInfoKarta));
    pasek->addWidget(ProgressBarKarty, 1);
    pasek->addWidget(new QLabel("100%", fraInfoKarta));
    karta->addLayout(pasek, 5, 0, 1, 2);
    karta->setColumnStretch(1, 1);

    fraStatus = new QGroupBox("Status", this);
    fraStatus->setObjectName("fraStatus");
    lblStatus = etykieta("lblStatus", "Status", fraStatus);
    lblStatus->setAutoFillBackground(true);
    lblStatus->setAlignment(Qt::AlignCenter);
    auto* status = new QVBoxLayout(fraStatus);
    status->addWidget(lblStatus);

    cmdZablokowanie = przycisk("cmdZablokowanie", "Z&ablokowanie karty", this);
    cmdUsuniecieDanych = przycisk("cmdUsunięcieDanych", "&Usunięcie danych z karty", this);
    OKButton = przycisk("OKButton", "&Zamknij", this);
    // No button is auto-default, so Enter presses none of them while the loop is running.
    cmdZablokowanie->setAutoDefault(false);
    cmdUsuniecieDanych->setAutoDefault(false);
    OKButton->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout();
    przyciski->addWidget(cmdZablokowanie);
    przyciski->addWidget(cmdUsuniecieDanych);
    przyciski->addStretch(1);
    przyciski->addWidget(OKButton);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(fraInfoPosiadacz);
    uklad->addWidget(fraInfoKarta);
    uklad->addWidget(fraStatus);
    uklad->addLayout(przyciski);

    connect(OKButton, &QPushButton::clicked, this, &frmCzytWew::OKButton_Click);
    connect(cmdUsuniecieDanych, &QPushButton::clicked, this, &frmCzytWew::cmdUsuniecieDanych_Click);
    connect(cmdZablokowanie, &QPushButton::clicked, this, &frmCzytWew::cmdZablokowanie_Click);
}

// Clears all three flags, so a reloaded window starts its loop again and can be unloaded again.
void frmCzytWew::Form_Load()
{
    Zakoncz = false;
    zamkniete_ = false;
    aktywowane_ = false;
}

void frmCzytWew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The waiting loop runs inside the dialog's own event loop, so that the
    // loop's end can close the dialog.
    if (!aktywowane_) {
        // The flag keeps a second show of the same window from starting a second loop.
        aktywowane_ = true;
        QTimer::singleShot(0, this, &frmCzytWew::Form_Activate);
    }
}

// Runs the whole card loop. The slot returns only once the window is closing.
void frmCzytWew::Form_Activate() { CzekajNaKarte(); }

// Only sets the flag. The loop sees it at its next poll and closes the window itself through
// zamknij.
void frmCzytWew::OKButton_Click() { Zakoncz = true; }

// zamkniete_ makes the unload run once across zamknij, closeEvent and reject. Setting it and
// Zakoncz before anything else makes a running loop return at its next check.
void frmCzytWew::Form_Unload()
{
    if (zamkniete_)
        return;
    zamkniete_ = true;
    Zakoncz = true;
    // This can pump events and show a box, so the window may be gone after the call.
    OffEmulowanieWewnetrznego();
}

// The QPointer covers deletion during Form_Unload's pumping: done runs only if the window
// survived.
void frmCzytWew::zamknij()
{
    QPointer<frmCzytWew> self(this);
    Form_Unload();
    if (self)
        QDialog::done(QDialog::Rejected);
}

// Same guard as zamknij, so the close box also waits for the card to be taken out and switches
// emulation off first.
void frmCzytWew::closeEvent(QCloseEvent* event)
{
    QPointer<frmCzytWew> self(this);
    Form_Unload();
    if (self)
        QDialog::closeEvent(event);
}

// Escape and every other reject take the same unloading path.
void frmCzytWew::reject()
{
    QPointer<frmCzytWew> self(this);
    Form_Unload();
    if (self)
        QDialog::reject();
}

// indeks picks the status colour from the global table. Callers pass 0 when a card is in, 1 while
// clearing and 3 while waiting.
void frmCzytWew::ustawStatus(int indeks, const QString& tekst)
{
    UstawStatus(lblStatus, kolorWindows(globalne().KoloryStatusu[static_cast<size_t>(indeks)]), tekst);
}

bool frmCzytWew::EmulowanieWewnetrznego()
{
    AdminGlobals& g = globalne();
    // In mode 2 the numbered reader from the settings is switched into internal-reader emulation,
    // and EmulacjaWlaczona records it for OffEmulowanieWewnetrznego. Any other mode only checks
    // that a card test answers.
    if (trybCzytnikaWewnetrznego() == 2) {
        const uint8_t n = czytnikEmulujacy();
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_InternalOn)(g.LinkHandle, n);
        // On error the box names the emulating reader, and EmulacjaWlaczona stays false.
        if (PokazBladKomunikacji(g.OstatniWynik, n))
            return false;
        EmulacjaWlaczona = true;
        return true;
    }
    // Only the result code matters here; the card state read into stan is dropped.
    uint8_t stan = 0;
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_TestCard)(g.LinkHandle, &stan);
    return !PokazBladKomunikacji(g.OstatniWynik, 0);
}

void frmCzytWew::OffEmulowanieWewnetrznego()
{
    // Only emulation that this window switched on gets switched off.
    if (!EmulacjaWlaczona)
        return;
    QPointer<frmCzytWew> self(this);
    AdminGlobals& g = globalne();
    const auto testCard = ZGR_FN(Velcomm, ZGRC_TestCard);
    uint8_t stan = 0;
    g.OstatniWynik = testCard(g.LinkHandle, &stan);
    UstawOczekiwanie(true);
    ustawStatus(3, "Proszę wyjąć kartę z czytnika.");
    // Polls with pumping until the reader reports no card or an error, so emulation never ends
    // with a card still in the reader.
    while (g.OstatniWynik == 0 && stan != 0) {
        seams::pump();
        // If the window was deleted during the pump, the function returns without touching any
        // member and without sending InternalOff.
        if (!self)
            return;
        g.OstatniWynik = testCard(g.LinkHandle, &stan);
    }
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_InternalOff)(g.LinkHandle);
    // On failure a second box follows the communication error, and EmulacjaWlaczona stays true.
    if (PokazBladKomunikacji(g.OstatniWynik, 0)) {
        seams::messageBox("Nie powiodło się wyłączenie emulacji czytnika wewnętrznego.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, g.TytulProgramu, self);
        return;
    }
    // The flag is cleared only while the window still exists.
    if (self)
        EmulacjaWlaczona = false;
}

void frmCzytWew::CzekajNaKarte()
{
    QPointer<frmCzytWew> self(this);
    // After a pump or a box: the window went (deleted or unloaded by its
    // close box) and the loop ends without touching it.
    const auto odeszlo = [&] { return !self || zamkniete_; };
    AdminGlobals& g = globalne();
    const auto testCard = ZGR_FN(Velcomm, ZGRC_TestCard);
    const auto pytanie = [&](const QString& tekst) {
        return seams::messageBox(tekst, seams::Buttons::RetryCancel, seams::Icon::Critical,
                                 g.TytulProgramu, this);
    };

    // Start shows the waiting display. Wloz polls for a card every 100 ms. Wyjmij polls until the
    // card is taken out. Koniec leaves the loop and closes the window.
    enum class Krok { Start, Wloz, Wyjmij, Koniec };
    ObecnoscKarty = 0;
    Krok krok = Krok::Start;
    while (krok != Krok::Koniec) {
        switch (krok) {
        case Krok::Start:
            UstawOczekiwanie(true);
            krok = Krok::Wloz;
            break;

        case Krok::Wloz: {
            // Pumping lets OK, the close box and the card buttons run between polls, and after it
            // the window may be gone.
            seams::pump();
            if (odeszlo())
                return;
            platform::sleepMs(100);
            g.OstatniWynik = testCard(g.LinkHandle, &ObecnoscKarty);
            // A reader error asks Retry or Cancel: Retry polls again in Wloz, and anything else
            // ends the loop. In mode 1 the text is fixed; otherwise it describes the error for the
            // reader address.
            if (g.OstatniWynik != 0) {
                const QString tekst = trybCzytnikaWewnetrznego() == 1
                                          ? QString("Czytnik wewnętrzny nie odpowiedział.")
                                          : PokazBladKomunikacjiCzytnika(g.OstatniWynik, g.AdresCzytnika);
                const seams::Answer a = pytanie(tekst);
                if (odeszlo())
                    return;
                if (a != seams::Answer::Retry)
                    krok = Krok::Koniec;
                break;
            }
            // No card yet: keep polling unless OK was pressed.
            if (ObecnoscKarty == 0) {
                if (Zakoncz)
                    krok = Krok::Koniec;
                break;
            }
            // A card arrived after OK was pressed, so the loop ends without reading it.
            if (Zakoncz) {
                krok = Krok::Koniec;
                break;
            }
            // The display switches to "card in reader" only when the data were read. On failure
            // the waiting display stays, but the loop still waits for the card to be taken out.
            if (InformacjeOKarcie() && !odeszlo())
                UstawOczekiwanie(false);
            if (odeszlo())
                return;
            krok = Krok::Wyjmij;
            break;
        }

        case Krok::Wyjmij: {
            seams::pump();
            if (odeszlo())
                return;
            platform::sleepMs(100);
            g.OstatniWynik = testCard(g.LinkHandle, &ObecnoscKarty);
            if (g.OstatniWynik != 0) {
                const seams::Answer a =
                    pytanie(PokazBladKomunikacjiCzytnika(g.OstatniWynik, g.AdresCzytnika));
                if (odeszlo())
                    return;
                // Retry waits for a card again with the display unchanged.
                krok = a == seams::Answer::Retry ? Krok::Wloz : Krok::Koniec;
                break;
            }
            // Card taken out: back to Start, which clears the display for the next card, or end if
            // OK was pressed.
            if (ObecnoscKarty == 0) {
                seams::pump();
                if (odeszlo())
                    return;
                krok = Zakoncz ? Krok::Koniec : Krok::Start;
                break;
            }
            // Card still in: poll again unless OK was pressed.
            if (Zakoncz)
                krok = Krok::Koniec;
            break;
        }

        case Krok::Koniec:
            break;
        }
    }
    // Reached only through Koniec. The early returns skip this because the window is already gone
    // or unloaded.
    zamknij();
}

void frmCzytWew::UstawOczekiwanie(bool oczekiwanie)
{
    QLabel* const opisy[] = {lblNazwisko, lblImie, lblTypKarty, lblAktywnosc,
                             lblNrSystemu, lblNrKarty, lblLiczbaBajtow};
    // true clears the values, greys the captions and both card buttons, and names the emulated
    // reader's number when emulation is on. false re-enables them and shows the card as present.
    if (oczekiwanie) {
        for (QLabel* l : {labNazwisko, labImie, labTypKarty, labAktywnosc, labNrSystemu, labNrKarty,
                          labLiczbaBajtow})
            l->clear();
        for (QLabel* l : opisy)
            l->setEnabled(false);
        cmdZablokowanie->setEnabled(false);
        cmdUsuniecieDanych->setEnabled(false);
        ustawStatus(3, EmulacjaWlaczona
                           ? "Oczekiwaniwanie na włożenie karty do czytnika nr. " +
                                 QString::number(czytnikEmulujacy())
                           : QString("Oczekiwaniwanie na włożenie karty do czytnika wewnętrznego."));
        return;
    }
    for (QLabel* l : opisy)
        l->setEnabled(true);
    cmdZablokowanie->setEnabled(true);
    cmdUsuniecieDanych->setEnabled(true);
    ustawStatus(0, "Karta w czytniku.");
}

bool frmCzytWew::InformacjeOKarcie()
{
    AdminGlobals& g = globalne();
    int32_t system = 0;
    int32_t karta = 0;
    int32_t bajty = 0;
    uint8_t typ = 0;
    // Buffers sized to the card's fields, 30 surname bytes and 16 first-name bytes, read with the
    // same lengths by NazwaZKarty.
    char nazwisko[30] = {};
    char imie[16] = {};
    g.OstatniWynik =
        ZGR_FN(Velcomm, ZGRC_GetCardInfo)(g.LinkHandle, &system, &karta, &bajty, &typ, nazwisko, imie);
    // After 125 the card's data are shown all the same (zero and empty), so
    // that the card can be cleared.
    QPointer<frmCzytWew> self(this);
    const uint8_t wynik = g.OstatniWynik;
    // Any other error returns false with its box shown. Result 125 falls through to the display
    // even when PokazBladKomunikacji reports it.
    if (PokazBladKomunikacji(wynik, 0) && wynik != 125)
        return false;
    if (!self)
        return false;

    labNrSystemu->setText(QString::number(system));
    labNrKarty->setText(QString::number(karta));
    labTypKarty->setText(TekstTypuKarty(typ));
    labAktywnosc->setText(TekstAktywnosciKarty(typ));
    // A blocked card offers unblocking and any other card offers blocking; ZablokujKarte carries
    // the choice to cmdZablokowanie_Click.
    if (typ & kZablokowana) {
        labTypKarty->setText(labTypKarty->text() + " - karta zablokowana");
        TrybOdblokowania();
    } else {
        TrybZablokowania();
    }

    // A count above 912 is treated as a damaged counter. The box asks for clearing, both card
    // buttons are enabled so the card can be cleared, and returning false leaves the waiting
    // status shown.
    if (bajty > kPojemnoscKarty) {
        seams::messageBox("Uszkodzony licznik danych na karcie.\rNależy wyczyścić pamięć karty.",
                          seams::Buttons::Ok, seams::Icon::Critical, g.TytulProgramu, this);
        if (!self)
            return false;
        cmdZablokowanie->setEnabled(true);
        cmdUsuniecieDanych->setEnabled(true);
        return false;
    }
    labLiczbaBajtow->setText(QString::number(bajty));
    // The bar spans the whole capacity; for example 456 bytes fill it half way.
    ProgressBarKarty->setRange(0, kPojemnoscKarty);
    ProgressBarKarty->setValue(bajty);

    labNazwisko->setText(NazwaZKarty(nazwisko, 30));
    labImie->setText(NazwaZKarty(imie, 16));
    return true;
}

void frmCzytWew::TrybZablokowania()
{
    ZablokujKarte = true;
    cmdZablokowanie->setText("Zablokowanie karty");
}

void frmCzytWew::TrybOdblokowania()
{
    ZablokujKarte = false;
    cmdZablokowanie->setText("Odblokowanie karty");
}

void frmCzytWew::cmdUsuniecieDanych_Click()
{
    AdminGlobals& g = globalne();
    QPointer<frmCzytWew> self(this);
    if (seams::messageBox("Wszystkie zapisane na karcie zdarzenia zostaną usunięte!\n\rCzy kontynuować?",
                          seams::Buttons::YesNo, seams::Icon::Question, g.TytulProgramu,
                          this) != seams::Answer::Yes)
        return;
    if (!self)
        return;
    ustawStatus(1, "Usuwanie danych z karty.");
    seams::pump();
    if (!self)
        return;
    // A 2-second pause, with pumps before and after it so the new status is painted. The window is
    // rechecked after each pump.
    platform::sleepMs(2000);
    seams::pump();
    if (!self)
        return;
    setCursor(Qt::WaitCursor);
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_ClearCardData)(g.LinkHandle);
    unsetCursor();
    if (PokazBladKomunikacji(g.OstatniWynik, 0) || !self)
        return;
    // After success the bar and the count show an empty card.
    ustawStatus(0, "Karta w czytniku.");
    ProgressBarKarty->setValue(0);
    labLiczbaBajtow->setText("0");
}

void frmCzytWew::cmdZablokowanie_Click()
{
    AdminGlobals& g = globalne();
    QPointer<frmCzytWew> self(this);
    setCursor(Qt::WaitCursor);
    // ZablokujKarte picks disable or enable. After success InformacjeOKarcie rereads the card, and
    // the card's blocked bit then flips the button text.
    g.OstatniWynik = ZablokujKarte ? ZGR_FN(Velcomm, ZGRC_DisableCard)(g.LinkHandle)
                                   : ZGR_FN(Velcomm, ZGRC_EnableCard)(g.LinkHandle);
    unsetCursor();
    if (PokazBladKomunikacji(g.OstatniWynik, 0) || !self)
        return;
    InformacjeOKarcie();
}

// The registry's instance of the window, shared by the free functions below.
frmCzytWew& oknoKart() { return seams::programWindows().get<frmCzytWew>(); }

bool EmulowanieWewnetrznego() { return oknoKart().EmulowanieWewnetrznego(); }

void PokazCzytnikWewnetrzny(QWidget* parent)
{
    frmCzytWew& okno = oknoKart();
    // Reparents to the caller so the modal window sits over it, keeping the current window flags.
    if (parent && okno.parentWidget() != parent)
        okno.setParent(parent, okno.windowFlags());
    // Returns when the loop closes the window. Unloading afterwards makes the next call to
    // oknoKart load it again with fresh flags.
    seams::execDialog(okno);
    seams::programWindows().unload<frmCzytWew>();
}

void OtworzCzytnikWewnetrzny(QWidget* parent)
{
    // The window opens only when the internal reader, real or emulated, can be used.
    if (EmulowanieWewnetrznego())
        PokazCzytnikWewnetrzny(parent);
}

} // namespace admin
