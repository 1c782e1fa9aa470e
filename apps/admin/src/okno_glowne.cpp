/*
 * Builds the main window, a column of buttons in a frame under a picture, and runs the program's
 * start-up and shutdown. Form_Load fills the shared globals step by step and returns false
 * wherever the program must not go on. zwolnijZasoby releases the serial link and the start lock.
 * The button slots either open other windows, hiding this one for the groups, RFID and readout
 * windows, or end the program after releasing those resources.
 */
#include "okno_glowne.h"

#include "blokada/blokada.h"
#include "dia_czytniki.h"
#include "dia_system.h"
#include "frm_about.h"
#include "frm_grupy.h"
#include "frm_import.h"
#include "frm_odczyt_zdarzen.h"
#include "frm_pracownicy.h"
#include "frm_rfid.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "powloka/start.h"
#include "konfiguracja.h"
#include "libcheck/libcheck.h"
#include "rejestr/rejestr.h"
#include "sprawdz_katalogi.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {
namespace {

// Packs a colour with red in the low byte, so kolor(187, 187, 255) is 0xFFBBBB.
int32_t kolor(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

} // namespace

OknoGlowne::OknoGlowne(QWidget* parent) : QWidget(parent)
{
    setObjectName("OknoGłówne");
    auto button = [this](const char* name, const QString& text) { return przycisk(name, text, this); };
    cmdCzytniki = button("cmdCzytniki", "&Rejestratory");
    cmdOdczytZdarzen = button("cmdOdczytZdarzen", "&Odczyt zdarzeń");
    cmdOdczytZdarzen->setToolTip("Odczytuje zdarzenia z w ybranych czytników.");
    cmdPracownicy = button("cmdPracownicy", "P&racownicy");
    cmdGrupy = button("cmdGrupy", "&Grupy");
    cmdRFID = button("cmdRFID", "&RFID");
    cmdImport = button("cmdImport", "&Import");
    ComSystem = button("ComSystem", "&Ustawienia systemu");
    cmdPomoc = button("cmdPomoc", "&Pomoc");
    cmdOProgramie = button("cmdOProgramie", "&O programie");
    cmdKoniec = button("cmdKoniec", "&Zakończ program");
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(Frame1);
    // The buttons are stacked in the frame in this order, top to bottom.
    for (QPushButton* b : {cmdCzytniki, cmdOdczytZdarzen, cmdPracownicy, cmdGrupy, cmdRFID,
                           cmdImport, ComSystem, cmdPomoc, cmdOProgramie, cmdKoniec})
        inner->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Frame1);

    connect(cmdKoniec, &QPushButton::clicked, this, &OknoGlowne::cmdKoniec_Click);
    connect(cmdOProgramie, &QPushButton::clicked, this, &OknoGlowne::cmdOProgramie_Click);
    connect(cmdImport, &QPushButton::clicked, this, &OknoGlowne::cmdImport_Click);
    connect(ComSystem, &QPushButton::clicked, this, &OknoGlowne::ComSystem_Click);
    connect(cmdCzytniki, &QPushButton::clicked, this, &OknoGlowne::cmdCzytniki_Click);
    connect(cmdPracownicy, &QPushButton::clicked, this, &OknoGlowne::cmdPracownicy_Click);
    connect(cmdGrupy, &QPushButton::clicked, this, &OknoGlowne::cmdGrupy_Click);
    connect(cmdRFID, &QPushButton::clicked, this, &OknoGlowne::cmdRFID_Click);
    connect(cmdOdczytZdarzen, &QPushButton::clicked, this, &OknoGlowne::cmdOdczytZdarzen_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &OknoGlowne::cmdPomoc_Click);
}

// No help file belongs to the program: the button says so instead of
// doing nothing.
void OknoGlowne::cmdPomoc_Click()
{
    seams::messageBox("Program nie ma pliku pomocy.", seams::Buttons::Ok,
                      seams::Icon::Information, globalne().TytulProgramu, this);
}

bool OknoGlowne::Form_Load(const QString& commandLine)
{
    AdminGlobals& g = globalne();
    // The command line: NOCLEAR alone, in any case, sets the flag.
    g.noclear = false;
    g.liniaPolecen = commandLine;
    // The flag is set only when the whole command line equals NOCLEAR. NOCLEAR followed by
    // anything else leaves it false, because it was reset just above.
    if (commandLine.toUpper() == "NOCLEAR")
        g.noclear = true;
    // The title first: every message below carries it.
    g.TytulProgramu = kNazwaProgramu;
    if (!powloka::JednaKopia(g, kNazwaProgramu, "Program " + g.TytulProgramu + " jest już uruchomiony."))
        return false;
    if (!libcheck::SprawdzBiblioteki(g.TytulProgramu, {libbind::Lib::Velbase, libbind::Lib::Velcomm}))
        return false;
    // The data folder's name and the flags the other windows start from.
    g.KatalogDanych = "DANE";
    g.uprawnieniaSkopiowane = false;
    g.flagaPortu = true;
    // Status colours.
    const QColor tlo = palette().color(QPalette::Window);
    // Six entries: five fixed status colours, then the window background as it is now.
    g.KoloryStatusu = {kolor(187, 187, 255), kolor(255, 187, 187), kolor(255, 187, 255),
                       kolor(187, 255, 187), kolor(255, 255, 0),
                       kolor(tlo.red(), tlo.green(), tlo.blue())};
    // Configuration and data root.
    CzytajKonfiguracje();
    // A missing SCIEZKA.INI, or one that gives an empty path, makes the program folder the data
    // root.
    if (g.SciezkaDanych.isEmpty())
        g.SciezkaDanych = powloka::KatalogProgramu();
    // No serial link open yet.
    g.LinkHandle = nullptr;
    // A false result here ends start-up before any lock is taken, so nothing is left to release.
    if (!SprawdzKatalogiDanych())
        return false;
    // Owner of the start lock.
    if (textcode::trimSpaces(seams::userName()).isEmpty())
        return true;  // never on this system: the user name is never empty
    // The library takes the lock in the LOCK folder of the current directory.
    libbind::SetDir(g.sciezkaKataloguDanych().toStdString());
    // Start lock, under "user z computer".
    const blokada::Wynik lock = blokada::Zajmij("EditR", "Readers");
    g.blokadaStartowa = lock.uchwyt;
    // -1 is the failed handle, the same value zwolnijZasoby treats as no lock. An empty owner name
    // gives the general message instead of naming who holds the data.
    if (g.blokadaStartowa == -1) {
        const QString& who = lock.posiadacz;
        QString tekst = "Blokada danych niemożliwa.";
        if (!who.isEmpty())
            tekst = "Uruchomienie aplikacji niemożliwe.Dostęp do danych zablokowany przez: " + who + ".";
        seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Critical, g.TytulProgramu);
        // The program is ended with code 1, and false is still returned to the start-up.
        seams::endProgram(1);
        return false;
    }
    // The caption, and the package name the about box shows.
    setWindowTitle(g.TytulProgramu);
    g.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

void OknoGlowne::zwolnijZasoby()
{
    AdminGlobals& g = globalne();
    // Each resource is reset after it is released, so calling this again releases nothing twice.
    if (g.LinkHandle) {
        libbind::velcomm().ZGRC_Close(g.LinkHandle);
        g.LinkHandle = nullptr;
    }
    if (g.blokadaStartowa != -1) {
        libbind::velbase().ZGRB_DeleteLock(g.blokadaStartowa);
        g.blokadaStartowa = -1;
    }
}

void OknoGlowne::Form_Unload()
{
    zwolnijZasoby();
    seams::endProgram(0);
}

void OknoGlowne::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void OknoGlowne::cmdKoniec_Click()
{
    const seams::Answer a = seams::messageBox("Zakończyć program ?", seams::Buttons::YesNo,
                                              seams::Icon::Question, globalne().TytulProgramu, this);
    // Any answer other than Yes keeps the program running with its link and lock.
    if (a != seams::Answer::Yes)
        return;
    zwolnijZasoby();
    seams::endProgram(0);
}

void OknoGlowne::cmdOProgramie_Click()
{
    AdminGlobals& g = globalne();
    frmAbout about(g.TytulProgramu, kWersjaProgramu, this);
    about.lblPakiet->setText(g.NazwaPakietu);
    uint8_t major = 0;
    uint8_t minor = 0;
    int32_t iface = 0;
    // The same major and minor variables serve both libraries and are read right after each call.
    // OstatniWynik ends up holding the base library's result.
    g.OstatniWynik = libbind::velcomm().ZGRC_GetVersion(&major, &minor, &iface);
    about.lblCommVersion->setText("Biblioteka komunikacyjna wersja " +
                                  tekstWersjiBiblioteki(major, minor));
    g.OstatniWynik = libbind::velbase().ZGRB_GetVersion(&major, &minor, &iface);
    about.lblBaseVersion->setText("Biblioteka podstawowa " + tekstWersjiBiblioteki(major, minor));
    seams::execDialog(about);
}

void OknoGlowne::cmdImport_Click() { frmImport::Otworz(); }

void OknoGlowne::ComSystem_Click() { seams::execDialog(ustawieniaSystemu()); }

void OknoGlowne::cmdCzytniki_Click() { PokazListeCzytnikow(this); }

void OknoGlowne::cmdPracownicy_Click() { OtworzOknoPracownikow(this); }

// The groups and RFID windows stand in for the main window while open.
void OknoGlowne::cmdGrupy_Click()
{
    hide();
    frmGrupy::Otworz(this);
}

void OknoGlowne::cmdRFID_Click()
{
    hide();
    frmRFID::Otworz(this);
}

// The readout chooser, once the link is open; the main window waits hidden
// until the chooser is unloaded.
void OknoGlowne::cmdOdczytZdarzen_Click()
{
    // A true result from OtwarciePortu opens nothing and leaves the main window shown.
    if (OtwarciePortu())
        return;
    hide();
    frmOdczytZdarzen& wybor = seams::programWindows().get<frmOdczytZdarzen>();
    // UniqueConnection stops repeated readouts from stacking connections to the same chooser, so
    // its zamkniety signal shows this window once.
    connect(&wybor, &frmOdczytZdarzen::zamkniety, this, &QWidget::show, Qt::UniqueConnection);
    wybor.show();
}

} // namespace admin
