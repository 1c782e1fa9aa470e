/*
 * Edits the system settings: the serial port, the system number, the internal reader's mode and
 * the time standard. Form_Load fills the controls from globalne().ustawienia. OKButton_Click
 * checks the fields, writes the settings back and sends the standard its update hour and
 * configuration. CancelButton_Click restores the port and reloads the controls. All members share
 * one link, globalne().LinkHandle: OtwarciePortu opens it, zamknijLacze closes it, and every
 * library call stores its result in OstatniWynik. The free functions at the end read the live
 * controls of the registered DiaSystem window, not the saved settings.
 */
#include "dia_system.h"

#include "bledy.h"
#include "dia_czytniki.h"
#include "dia_wzorzec.h"
#include "filtr_cyfr.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "konfiguracja.h"
#include "platform/clock.h"
#include "widzety.h"
#include "zegar_komputera.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {
namespace {

// Every failed call to the time standard is reported with this address. TestCzytnikaWew reports
// its close result with 0 instead.
constexpr uint8_t kWzorzec = 254;  // the time standard's address

// A whole number 0..max of plain digits (spaces around allowed); -1 otherwise.
int liczba(const QString& text, int max)
{
    // Surrounding spaces are ignored. Capping the text at nine digits keeps toInt within int
    // range, because 999999999 fits.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return -1;
    // Only the digits 0..9 pass, so a sign or a decimal point is rejected. For example, "+5" and
    // "1a" give -1, " 12 " gives 12, and "300" with max 255 gives -1.
    for (QChar c : t)
        if (c < '0' || c > '9')
            return -1;
    const int v = t.toInt();
    return v <= max ? v : -1;
}

// The value of a number field, or -1 when the text is no number at all.
int wartoscPola(const QString& text) { return liczba(text, 999'999'999); }

// The port setting as a byte (0 when it is no port number).
uint8_t portJakoBajt(const QString& port)
{
    // The port is stored as its number text ("3"), so "COM3" or an empty setting becomes 0.
    const int v = liczba(port, 255);
    return v < 0 ? 0 : static_cast<uint8_t>(v);
}

// The hour label and the hour field share this tooltip.
const QString kOpisGodziny =
    "W tym polu wpisz godzinę o której wzorzec czasu ma aktualizować czytniki.";

} // namespace

// Builds the controls only; Form_Load fills them. txtAktualizacja and StatusButton start disabled
// and are enabled only after chkWzorzecCzasu_Click has read the standard successfully.
DiaSystem::DiaSystem(QWidget* parent) : QDialog(parent)
{
    setObjectName("DiaSystem");
    setWindowTitle("Ustawienia systemu");
    setModal(true);

    cboPorty = new QComboBox(this);
    cboPorty->setObjectName("cboPorty");
    cboPorty->addItems({"COM1", "COM2", "COM3", "COM4"});
    txtSystem = new QLineEdit(this);
    txtSystem->setObjectName("txtSystem");
    txtSystem->setToolTip("W tym polu wpisz numer systemu.");
    // The digit filter does not limit the range; OKButton_Click still checks that the number is
    // 1..9999.
    FiltrujCyfryWPolu(txtSystem);

    auto* ramkaWew = new QGroupBox("Czytnik wewnętrzny", this);
    ramkaWew->setObjectName("FrameCzytnikWewnetrzny");
    const char* opisy[3] = {"Brak", "Rzeczywisty", "Emulacja na czytniku numer"};
    // The button ids equal the array indexes, so idClicked passes the mode index (0 none, 1 real,
    // 2 emulation) straight to optCzWewnetrzny_Click.
    auto* grupa = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optCzWewnetrzny[i] = new QRadioButton(opisy[i], ramkaWew);
        optCzWewnetrzny[i]->setObjectName(QString("optCzWewnętrzny(%1)").arg(i));
        grupa->addButton(optCzWewnetrzny[i], i);
    }
    txtNumerEmulowanego = new QLineEdit(ramkaWew);
    txtNumerEmulowanego->setObjectName("txtNumerEmulowanego");
    FiltrujCyfryWPolu(txtNumerEmulowanego);
    auto* wew = new QGridLayout(ramkaWew);
    wew->addWidget(optCzWewnetrzny[0], 0, 0);
    wew->addWidget(optCzWewnetrzny[1], 1, 0);
    wew->addWidget(optCzWewnetrzny[2], 2, 0);
    wew->addWidget(txtNumerEmulowanego, 2, 1);

    auto* ramkaWzorca = new QGroupBox("Wzorzec czasu", this);
    ramkaWzorca->setObjectName("FrameWzorzecCzasu");
    chkWzorzecCzasu = new QCheckBox("Wzorzec czasu znajduje się w systemie", ramkaWzorca);
    chkWzorzecCzasu->setObjectName("chkWzorzecCzasu");
    chkWzorzecCzasu->setToolTip(
        "Pole to należy zaznaczyć jeżeli w systemie znajduje się wzorzec czasu.");
    lblGodzina = new QLabel("Godzina rozpoczęcia aktualizacji ", ramkaWzorca);
    lblGodzina->setObjectName("lblGodzina");
    lblGodzina->setToolTip(kOpisGodziny);
    // This is the default shown until the standard's own update time is read; that time replaces
    // it as "HH:MM".
    txtAktualizacja = new QLineEdit("3:00", ramkaWzorca);
    txtAktualizacja->setObjectName("txtAktualizacja");
    txtAktualizacja->setToolTip(kOpisGodziny);
    txtAktualizacja->setEnabled(false);
    chkSygnalizacja = new QCheckBox("Sygnalizacja akustyczna błędu", ramkaWzorca);
    chkSygnalizacja->setObjectName("chkSygnalizacja");
    chkSygnalizacja->setToolTip("Opcja sygnalizacji akustycznej błędu przez wzorzec czasu.");
    chkBladCzasu = new QCheckBox("Wyświetlanie błedu aktualizacji czasu", ramkaWzorca);
    chkBladCzasu->setObjectName("chkBłądCzasu");
    chkBladCzasu->setToolTip("Opcję należy uaktywnić jeśli na wyświetlaczu wzorca ma się "
                             "pojawiać informacja o błędzie aktualizacji czasu w czytnikach.");
    StatusButton = new okna::Przycisk("&Status wzorca", ramkaWzorca);
    StatusButton->setObjectName("StatusButton");
    StatusButton->setToolTip("Wyświetlenie informacji o działaniu i konfiguracji wzorca czasu.");
    StatusButton->setEnabled(false);
    auto* wz = new QGridLayout(ramkaWzorca);
    wz->addWidget(chkWzorzecCzasu, 0, 0, 1, 2);
    wz->addWidget(lblGodzina, 1, 0);
    wz->addWidget(txtAktualizacja, 1, 1);
    wz->addWidget(chkSygnalizacja, 2, 0, 1, 2);
    wz->addWidget(chkBladCzasu, 3, 0, 1, 2);
    wz->addWidget(StatusButton, 4, 0);

    cmdCzas = new okna::Przycisk("&Ustaw czas", this);
    cmdCzas->setObjectName("cmdCzas");
    cmdCzas->setToolTip("Ustawienie czasu systemu");
    OKButton = new okna::Przycisk("&OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new okna::Przycisk("&Anuluj", this);
    CancelButton->setObjectName("CancelButton");

    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel("Numer portu:", this), 0, 0);
    gora->addWidget(cboPorty, 1, 0);
    gora->addWidget(new QLabel("Numer systemu:", this), 0, 1);
    gora->addWidget(txtSystem, 1, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdCzas);
    przyciski->addStretch();
    przyciski->addWidget(OKButton);
    przyciski->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gora);
    layout->addWidget(ramkaWew);
    layout->addWidget(ramkaWzorca);
    layout->addLayout(przyciski);

    // The handler is connected to clicked, not toggled, so a setChecked from code does not run it.
    // ustawWzorzec therefore calls the handler itself.
    connect(chkWzorzecCzasu, &QCheckBox::clicked, this, &DiaSystem::chkWzorzecCzasu_Click);
    connect(grupa, &QButtonGroup::idClicked, this, &DiaSystem::optCzWewnetrzny_Click);
    // activated fires only on a user choice, so the setCurrentIndex in Form_Load does not reopen
    // the port.
    connect(cboPorty, &QComboBox::activated, this, &DiaSystem::cboPorty_Click);
    connect(StatusButton, &QPushButton::clicked, this, &DiaSystem::StatusButton_Click);
    connect(cmdCzas, &QPushButton::clicked, this, &DiaSystem::cmdCzas_Click);
    connect(OKButton, &QPushButton::clicked, this, &DiaSystem::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &DiaSystem::CancelButton_Click);
}

// Closes any link that is still open when the window is destroyed.
DiaSystem::~DiaSystem() { Form_Unload(); }

void DiaSystem::Form_Load()
{
    const AdminSettings& s = globalne().ustawienia;
    // Drops a system number confirmed in an earlier session that was never saved with OK.
    oczekujacyNrSystemu.clear();
    // Kept so that Cancel can undo the port changes that cboPorty_Click writes straight into the
    // settings.
    strOldNrPortu = s.port;
    // A port without an entry in the list (5..10 from a hand-edited file)
    // shows no entry; the setting itself is used as it is.
    const int port = liczba(s.port, 255);
    // For example, "3" selects entry 2 (COM3), while "0" or "COM1" gives -1, which means no entry.
    cboPorty->setCurrentIndex(port >= 1 && port <= 4 ? port - 1 : -1);
    txtSystem->setText(s.nrSystemu);
    // Any text other than "Brak" or "Rzeczywisty" selects emulation, including the "Emulacja" that
    // OKButton_Click writes.
    const int tryb = s.trybWewnetrznego == "Brak" ? 0 : s.trybWewnetrznego == "Rzeczywisty" ? 1 : 2;
    optCzWewnetrzny[tryb]->setChecked(true);
    // setChecked does not emit idClicked, so the handler is called here to enable the emulated
    // number field.
    optCzWewnetrzny_Click(tryb);
    txtNumerEmulowanego->setText(s.numerEmulowanego);
    // A saved standard triggers a full read of it through ustawWzorzec(true). If any step fails,
    // the box is unchecked and the controls enabled here are disabled again.
    if (s.wzorzec == "Obecny") {
        lblGodzina->setEnabled(true);
        chkSygnalizacja->setEnabled(true);
        chkBladCzasu->setEnabled(true);
        ustawWzorzec(true);
    } else {
        chkWzorzecCzasu->setChecked(false);
        lblGodzina->setEnabled(false);
        chkSygnalizacja->setEnabled(false);
        chkBladCzasu->setEnabled(false);
    }
}

void DiaSystem::Form_Unload() { zamknijLacze(); }

// Does nothing when no link is open. The close result is kept in OstatniWynik, and the handle is
// cleared so that OtwarciePortu can open a link again.
void DiaSystem::zamknijLacze()
{
    AdminGlobals& g = globalne();
    if (g.LinkHandle) {
        g.OstatniWynik = libbind::velcomm().ZGRC_Close(g.LinkHandle);
        g.LinkHandle = nullptr;
    }
}

// The result is inverted: it is true only when opening failed. An existing link and a newly opened
// one both give false, so callers write "if (OtwarciePortu()) return;". A newly opened link stays
// open after the call.
bool DiaSystem::OtwarciePortu()
{
    AdminGlobals& g = globalne();
    if (g.LinkHandle)
        return false;
    // A setting that is not a number 0..255 is passed as port 0.
    g.LinkHandle = libbind::velcomm().ZGRC_Open(portJakoBajt(g.ustawienia.port));
    if (!g.LinkHandle) {
        // The library reports no cause: the platform's open of the same
        // port tells it.
        const uint8_t port = portJakoBajt(g.ustawienia.port);
        seams::messageBox(
            TekstBleduPortu(g.ustawienia.port, platform::probeSerialPort(port),
                            QString::fromStdString(platform::serialDeviceForPort(port))),
            seams::Buttons::Ok, seams::Icon::Critical, g.TytulProgramu, this);
        // The open failed; LinkHandle is still null, so a later call tries again.
        return true;
    }
    return false;
}

// The first line is always the busy text, and None and Busy return it alone. Other causes add a
// second line; for example, port "1" with NoDevice names /dev/ttyS0 as the device used when the
// variable is unset.
QString TekstBleduPortu(const QString& port, platform::SerialOpenError przyczyna,
                        const QString& urzadzenie)
{
    using platform::SerialOpenError;
    const QString zajety = "Port COM" + port + " jest zajęty przez inny program.";
    const int numer = portJakoBajt(port);
    QString drugaLinia;
    switch (przyczyna) {
    case SerialOpenError::None:
    case SerialOpenError::Busy:
        return zajety;
    case SerialOpenError::NoDevice:
        drugaLinia = "Urządzenie " + urzadzenie + " nie istnieje (port COM" +
                     QString::number(numer) + " to urządzenie wskazane zmienną ZELVARO_COM" +
                     QString::number(numer) + ", a bez niej /dev/ttyS" +
                     QString::number(numer - 1) + ").";
        break;
    case SerialOpenError::NoPermission:
        drugaLinia = "Brak uprawnień do urządzenia " + urzadzenie +
                     " (użytkownik nie należy do grupy dialout).";
        break;
    case SerialOpenError::NotSerial:
        drugaLinia = "Plik " + urzadzenie + " nie jest portem szeregowym.";
        break;
    case SerialOpenError::Failed:
        drugaLinia = "Nie można otworzyć urządzenia " + urzadzenie + ".";
        break;
    }
    return zajety + "\n" + drugaLinia;
}

// setChecked emits no clicked, so the handler is run by hand. Setting the box to true starts the
// whole read of the standard again.
void DiaSystem::ustawWzorzec(bool zaznaczony)
{
    chkWzorzecCzasu->setChecked(zaznaczony);
    chkWzorzecCzasu_Click();
}

// Returns true on a failed call so that the caller can stop at once. Unchecking the box runs the
// unchecked branch of the handler, which disables the standard's controls; no further read is
// attempted.
bool DiaSystem::bladWzorca(uint8_t wynik)
{
    globalne().OstatniWynik = wynik;
    if (wynik == 0)
        return false;
    PokazBladKomunikacji(wynik, kWzorzec);
    ustawWzorzec(false);
    return true;
}

void DiaSystem::chkWzorzecCzasu_Click()
{
    // The unchecked branch only disables the controls and leaves any open link as it is.
    if (!chkWzorzecCzasu->isChecked()) {
        txtAktualizacja->setEnabled(false);
        StatusButton->setEnabled(false);
        lblGodzina->setEnabled(false);
        chkSygnalizacja->setEnabled(false);
        chkBladCzasu->setEnabled(false);
        return;
    }
    // A failed open unchecks the box. The nested handler call then takes the unchecked branch, so
    // the recursion ends there.
    if (OtwarciePortu()) {
        ustawWzorzec(false);
        return;
    }
    AdminGlobals& g = globalne();
    StatusWzorcaCzasu& st = statusWzorca();
    // Fills the shared statusWzorca() bytes and table, which StatusButton_Click also refreshes
    // before showing diaWzorzec.
    if (bladWzorca(ZGR_FN(Velcomm, ZGRC_GetClockStatus)(g.LinkHandle, &st.bajty[0], &st.bajty[1],
                                                        &st.bajty[2], &st.bajty[3],
                                                        st.tabela.data())))
        return;
    // Bits 1 and 2 of the fourth byte are faults of the standard's own clock:
    // only a trusted clock sets the PC's.
    if ((st.bajty[3] & 0x06) == 0) {
        uint8_t dzien = 0, miesiac = 0, godzina = 0, minuta = 0, sekunda = 0;
        int32_t rok = 0;
        if (bladWzorca(ZGR_FN(Velcomm, ZGRC_GetClockDate)(g.LinkHandle, &dzien, &miesiac, &rok)))
            return;
        if (bladWzorca(
                ZGR_FN(Velcomm, ZGRC_GetClockTime)(g.LinkHandle, &godzina, &minuta, &sekunda)))
            return;
        // Builds the PC time from the standard's date and time, including a 32-bit year.
        platform::LocalDateTime czas;
        czas.year = rok;
        czas.month = miesiac;
        czas.day = dzien;
        czas.hour = godzina;
        czas.minute = minuta;
        czas.second = sekunda;
        SynchronizujZegarKomputera(czas);
    }
    uint8_t godzina = 0, minuta = 0;
    if (bladWzorca(ZGR_FN(Velcomm, ZGRC_GetClockActTime)(g.LinkHandle, &godzina, &minuta)))
        return;
    // For example, hour 3 and minute 0 give "03:00", which OKButton_Click parses back through
    // liczba.
    txtAktualizacja->setText(QString::asprintf("%02u:%02u", godzina, minuta));
    txtAktualizacja->setEnabled(true);
    StatusButton->setEnabled(true);
    uint8_t konfiguracja = 0;
    if (bladWzorca(ZGR_FN(Velcomm, ZGRC_GetClockConfig)(g.LinkHandle, &konfiguracja)))
        return;
    // Bit 1 shows update errors on the display and bit 0 is the beep. OKButton_Click writes the
    // same bits back as 1 + 2.
    chkBladCzasu->setChecked(konfiguracja & 0x02);
    chkSygnalizacja->setChecked(konfiguracja & 0x01);
    // A nonzero fourth status byte opens diaWzorzec modally, including the clock faults that
    // skipped the PC sync above.
    if (st.bajty[3] != 0) {
        diaWzorzec okno(this);
        seams::execDialog(okno);
    }
    // After a successful read the link stays open; OK, Cancel, cmdCzas_Click or the destructor
    // closes it.
    chkSygnalizacja->setEnabled(true);
    chkBladCzasu->setEnabled(true);
    lblGodzina->setEnabled(true);
}

// Only emulation needs the emulated reader's number.
void DiaSystem::optCzWewnetrzny_Click(int index) { txtNumerEmulowanego->setEnabled(index == 2); }

// Entry index 0..3 becomes port "1".."4" in the settings at once. A link is reopened on the new
// port only when one was open before.
void DiaSystem::cboPorty_Click(int index)
{
    AdminGlobals& g = globalne();
    const bool bylo = g.LinkHandle != nullptr;
    if (bylo)
        g.OstatniWynik = libbind::velcomm().ZGRC_Close(g.LinkHandle);
    g.ustawienia.port = QString::number(index + 1);
    if (bylo) {
        // The handle is cleared only after the new port is stored, because OtwarciePortu does
        // nothing while a handle exists.
        g.LinkHandle = nullptr;
        OtwarciePortu();
    }
}

// Reads the status again on every press, so the window shows current values, not those read when
// the box was checked.
void DiaSystem::StatusButton_Click()
{
    if (OtwarciePortu())
        return;
    AdminGlobals& g = globalne();
    StatusWzorcaCzasu& st = statusWzorca();
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetClockStatus)(
        g.LinkHandle, &st.bajty[0], &st.bajty[1], &st.bajty[2], &st.bajty[3], st.tabela.data());
    if (g.OstatniWynik != 0) {
        PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
        return;
    }
    diaWzorzec okno(this);
    seams::execDialog(okno);
}

void DiaSystem::cmdCzas_Click()
{
    AdminGlobals& g = globalne();
    // The whole window is disabled while the PC's date and time panel is open. Even without the
    // panel, the standard or the readers are still set from the PC clock below.
    setEnabled(false);
    const bool panel = PanelDatyICzasu(this);
    setEnabled(true);
    if (!panel)
        seams::messageBox("Brak programu do ustawiania daty i czasu.",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    if (OtwarciePortu())
        return;
    if (chkWzorzecCzasu->isChecked()) {
        // The PC time is read after the panel closes, so it includes any change just made there.
        const platform::LocalDateTime teraz = platform::localNow();
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetClockTime)(
            g.LinkHandle, static_cast<uint8_t>(teraz.hour), static_cast<uint8_t>(teraz.minute),
            static_cast<uint8_t>(teraz.second));
        PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
        // The date is sent only if the time was accepted. A failure at either step sends
        // ClockActBreak, whose result replaces OstatniWynik.
        bool udane = g.OstatniWynik == 0;
        if (udane) {
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetClockDate)(
                g.LinkHandle, static_cast<uint8_t>(teraz.day), static_cast<uint8_t>(teraz.month),
                teraz.year);
            PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
            udane = g.OstatniWynik == 0;
        }
        if (udane) {
            seams::messageBox("Wzorzec czasu rozpoczął procedurę synchronizacji czasu w czytnikach",
                              seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        } else {
            g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_ClockActBreak)(g.LinkHandle);
            seams::messageBox("Błąd! Problemy z synchronizacją wzorca czasu!",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        }
    } else {
        // Without a standard, the readers are synchronised through diaCzySynchronizowac with
        // SynchronizujCzytniki.
        diaCzySynchronizowac okno(SynchronizujCzytniki, this);
        seams::execDialog(okno);
    }
    // Closes the link on every path that got past the open, including a link opened earlier by the
    // standard's read.
    zamknijLacze();
}

bool DiaSystem::TestCzytnikaWew()
{
    // Emulation is tested only when it is selected and a link exists. A failed open gives false,
    // the same as no warning.
    if (!optCzWewnetrzny[2]->isChecked() || OtwarciePortu())
        return false;
    AdminGlobals& g = globalne();
    bool wynik = false;
    g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_InternalOff)(g.LinkHandle);
    // Result 104 from InternalOff is the only case treated as a real internal reader answering; it
    // gives the warning and true.
    if (g.OstatniWynik == 104) {
        seams::messageBox("Czytnik wewnętrzny znajduje się w sieci. \rEmulacja czytnika może "
                          "działać nieprawidłowo.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, g.TytulProgramu, this);
        wynik = true;
    }
    // Always closes the link, including one opened before, so later steps must open it again.
    g.OstatniWynik = libbind::velcomm().ZGRC_Close(g.LinkHandle);
    g.LinkHandle = nullptr;
    PokazBladKomunikacji(g.OstatniWynik, 0);
    return wynik;
}

void DiaSystem::OKButton_Click()
{
    AdminGlobals& g = globalne();
    // System number.
    const QString system = txtSystem->text();
    // For example, "0" gives 0 and "12345" exceeds 9999, so both are rejected. A text too long for
    // liczba gives -1 and is also rejected.
    if (system.isEmpty() || wartoscPola(system) < 1 || wartoscPola(system) > 9999) {
        seams::messageBox(system.isEmpty() ? "Brak numeru systemu."
                                           : "System może mieć numer z przedziału od 1 do 9999.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
        txtSystem->setSelection(0, 4);
        txtSystem->setFocus();
        return;
    }
    // A changed system number must be confirmed; once confirmed it waits
    // for this confirmation of the settings.
    auto obowiazujacy = [&] {
        return oczekujacyNrSystemu.isNull() ? g.ustawienia.nrSystemu : oczekujacyNrSystemu;
    };
    if (system != obowiazujacy()) {
        frmPotwierdzZmianeSystemu ostrzezenie(*this, this);
        seams::execDialog(ostrzezenie);
        if (system != obowiazujacy())
            return;
    }
    // Internal reader.
    QString tryb = "Brak";
    // Leaving emulation keeps the previous emulated number in the settings instead of clearing it.
    QString emulowany = g.ustawienia.numerEmulowanego;
    if (optCzWewnetrzny[1]->isChecked()) {
        tryb = "Rzeczywisty";
    } else if (optCzWewnetrzny[2]->isChecked()) {
        const QString numer = txtNumerEmulowanego->text();
        if (numer.isEmpty() || wartoscPola(numer) < 1 || wartoscPola(numer) > 250) {
            seams::messageBox(numer.isEmpty() ? "Brak numeru czytnika."
                                              : "Czytnik może mieć numer z przedziału od 1 do 250.",
                              seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
            txtNumerEmulowanego->setSelection(0, 3);
            txtNumerEmulowanego->setFocus();
            return;
        }
        tryb = "Emulacja";
        emulowany = numer;
    }
    // The settings, written whole.
    g.ustawienia.nrSystemu = system;
    // The pending number is now the saved one, so the next comparison uses g.ustawienia.
    oczekujacyNrSystemu.clear();
    g.ustawienia.trybWewnetrznego = tryb;
    g.ustawienia.numerEmulowanego = emulowany;
    g.ustawienia.wzorzec = chkWzorzecCzasu->isChecked() ? "Obecny" : "Brak";
    ZapiszKonfiguracje();
    // Emulation chosen: a warning when a real internal reader answers.
    TestCzytnikaWew();
    // The time standard's update hour and configuration.
    if (chkWzorzecCzasu->isChecked()) {
        const QString tekst = txtAktualizacja->text();
        const int dwukropek = tekst.indexOf(':');
        // For example, "3:00" gives 3 and 0. "24:00" and "3" (no colon) fail, and "3:5" gives
        // minute 5.
        const int godzina = dwukropek < 0 ? -1 : liczba(tekst.left(dwukropek), 23);
        const int minuta = dwukropek < 0 ? -1 : liczba(tekst.mid(dwukropek + 1), 59);
        if (godzina < 0 || minuta < 0) {
            seams::messageBox("Niepoprawna godzina rozpoczęcia aktualizacji!",
                              seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
            return;
        }
        // TestCzytnikaWew may have closed the link, so it is opened again here.
        if (OtwarciePortu())
            return;
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetClockActTime)(
            g.LinkHandle, static_cast<uint8_t>(godzina), static_cast<uint8_t>(minuta));
        if (g.OstatniWynik != 0) {
            PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
            return;
        }
        const uint8_t konfiguracja =
            (chkSygnalizacja->isChecked() ? 1 : 0) + (chkBladCzasu->isChecked() ? 2 : 0);
        g.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetClockConfig)(g.LinkHandle, konfiguracja);
        if (g.OstatniWynik != 0) {
            PokazBladKomunikacji(g.OstatniWynik, kWzorzec);
            return;
        }
    }
    // The link closes with the window.
    zamknijLacze();
    done(QDialog::Accepted);
}

void DiaSystem::CancelButton_Click()
{
    // The port is reopened only when a link was open, and it uses the restored old port.
    AdminGlobals& g = globalne();
    const bool bylo = g.LinkHandle != nullptr;
    zamknijLacze();
    g.ustawienia.port = strOldNrPortu;
    if (bylo)
        OtwarciePortu();
    // Unloaded and loaded again hidden: the controls drop every edit and show
    // the settings in memory once more.
    done(QDialog::Rejected);
    Form_Unload();
    Form_Load();
}

// Escape goes through the same restore path as the Anuluj button.
void DiaSystem::reject() { CancelButton_Click(); }

void DiaSystem::closeEvent(QCloseEvent* event)
{
    // The close is ignored; the window is hidden instead by the done(Rejected) in
    // CancelButton_Click.
    event->ignore();
    CancelButton_Click();
}

// ---- frmPotwierdźZmianęSystemu -----------------------------------------------

frmPotwierdzZmianeSystemu::frmPotwierdzZmianeSystemu(DiaSystem& ustawienia, QWidget* parent)
    : QDialog(parent), ustawienia_(ustawienia)
{
    setObjectName("frmPotwierdźZmianęSystemu");
    setWindowTitle("Ostrzeżenie");
    setModal(true);
    auto* uwaga = new QGroupBox("Uwaga", this);
    auto* lu = new QVBoxLayout(uwaga);
    lu->addWidget(new QLabel("Uwaga !", uwaga));
    auto* informacja = new QGroupBox("Informacja", this);
    auto* li = new QVBoxLayout(informacja);
    auto* tekst = new QLabel(
        "Akceptacja wprowadzonych danych spowoduje zmianę numeru systemu.\r\n"
        "Karty identyfikacyjne posiadające stary numer systemu, przestaną funkcjonować.\r\n"
        "Należy uaktualnić numer systemu we wszystkich czytnikach.",
        informacja);
    tekst->setObjectName("lblInformacja");
    tekst->setWordWrap(true);
    li->addWidget(tekst);
    auto* pytanie = new QLabel("Czy jesteś pewny, że chcesz kontynuwać?", this);
    auto* grupa = new QButtonGroup(this);
    optPotwierdzenie[0] = new QRadioButton("Nie", this);
    optPotwierdzenie[1] = new QRadioButton("Tak", this);
    for (int i = 0; i < 2; ++i) {
        optPotwierdzenie[i]->setObjectName(QString("optPotwierdzenie(%1)").arg(i));
        grupa->addButton(optPotwierdzenie[i], i);
    }
    // Nie is preselected and OK starts disabled, so OK is possible only after Tak is chosen.
    optPotwierdzenie[0]->setChecked(true);
    cmdOk = new okna::Przycisk("&OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setEnabled(false);
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");

    auto* opcje = new QHBoxLayout;
    opcje->addWidget(optPotwierdzenie[0]);
    opcje->addWidget(optPotwierdzenie[1]);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOk);
    przyciski->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(uwaga);
    layout->addWidget(informacja);
    layout->addWidget(pytanie);
    layout->addLayout(opcje);
    layout->addLayout(przyciski);

    connect(grupa, &QButtonGroup::idClicked, this,
            &frmPotwierdzZmianeSystemu::optPotwierdzenie_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPotwierdzZmianeSystemu::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmPotwierdzZmianeSystemu::cmdAnuluj_Click);
}

// Id 1 is Tak; choosing Nie again disables OK.
void frmPotwierdzZmianeSystemu::optPotwierdzenie_Click(int index) { cmdOk->setEnabled(index == 1); }

void frmPotwierdzZmianeSystemu::cmdOk_Click()
{
    // Stores the typed number as pending, so the repeated comparison in OKButton_Click sees it as
    // confirmed. It takes effect only when the settings are saved.
    ustawienia_.oczekujacyNrSystemu = ustawienia_.txtSystem->text();
    accept();
}

void frmPotwierdzZmianeSystemu::cmdAnuluj_Click() { reject(); }

// ---- the live settings -------------------------------------------------------

DiaSystem& ustawieniaSystemu() { return seams::programWindows().get<DiaSystem>(); }

// Has the same inverted result: true means the open failed.
bool OtwarciePortu() { return ustawieniaSystemu().OtwarciePortu(); }

// Returns the index of the checked mode button (0 none, 1 real, 2 emulation), or 0 when none is
// checked. It reads the live controls, so choices not yet confirmed with OK show up too.
int trybCzytnikaWewnetrznego()
{
    DiaSystem& s = ustawieniaSystemu();
    for (int i = 0; i < 3; ++i)
        if (s.optCzWewnetrzny[i]->isChecked())
            return i;
    return 0;
}

// Returns the field's text as it stands, even when emulation is not selected or the text was never
// checked.
QString numerEmulowanegoCzytnika() { return ustawieniaSystemu().txtNumerEmulowanego->text(); }

// Returns the control's text, which can differ from the saved g.ustawienia.nrSystemu while an edit
// is pending.
QString numerSystemu() { return ustawieniaSystemu().txtSystem->text(); }

// Reflects the box, which is unchecked after any failed read of the standard, even if the saved
// setting is "Obecny".
bool jestWzorzecCzasu() { return ustawieniaSystemu().chkWzorzecCzasu->isChecked(); }

} // namespace admin
