/*
 * Runs one read of the ticked readers of list 5 into the archive, shown in its own window. The
 * first show queues Form_Activate, which calls wykonaj once. wykonaj makes sure the ARCHIWUM
 * folder and today's day folder exist and can be entered, then handles each ticked reader in turn
 * in obsluzCzytnik: switch off, read into a new time-named .DAT file, convert, clear unless
 * noclear is set, and switch on again. Each reader's outcome is kept in a Czytnik record that
 * decides the final status and the list of readers left uncleared. przerwanie_ is raised by
 * "&Przerwij", by an Abort answer or by closing the window during the run.
 */
#include "frm_odczyt.h"

#include "bledy.h"
#include "frm_odczyt_zdarzen.h"
#include "globalne.h"
#include "okna/widzety.h"
#include "seams/seams.h"
#include "lista.h"
#include "files/files.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "progress/bar_progress.h"
#include "textcode/textcode.h"
#include "widzety.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <sys/stat.h>

namespace admin {
namespace {

constexpr uint8_t kLista = 5;

// Text form of platform::resolvePath applied to a path.
QString rozwiaz(const QString& path)
{
    return QString::fromStdString(platform::resolvePath(path.toStdString()));
}

// Uses the error_code overload, so a path that cannot be checked counts as missing and nothing is
// thrown.
bool istnieje(const QString& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path.toStdString()), ec);
}

} // namespace

// Form_Load runs here, so a new window starts with a zero bar, no abort and empty labels.
frmOdczyt::frmOdczyt(frmOdczytZdarzen* wybor, QWidget* parent) : QWidget(parent), wybor_(wybor)
{
    setWindowFlag(Qt::Window);
    setObjectName("frmOdczyt");
    setWindowTitle("Administrator - odczyt danych");
    lblNumer = okna::etykieta("lblNumer", QString(), this);
    lblNazwa = okna::etykieta("lblNazwa", QString(), this);
    lblNzX = okna::etykieta("lblNzX", QString(), this);
    lblStatus = okna::etykieta("lblStatus", QString(), this);
    lblStatus->setAutoFillBackground(true);
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    cmdPrzerwij = new okna::Przycisk("&Przerwij", this);
    cmdPrzerwij->setObjectName("cmdPrzerwij");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Czytnik nr.:", this), 0, 0);
    grid->addWidget(lblNumer, 0, 1);
    grid->addWidget(lblNzX, 0, 2);
    grid->addWidget(new QLabel("Nazwa czytnika:", this), 1, 0);
    grid->addWidget(lblNazwa, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Status:", this), 2, 0);
    grid->addWidget(lblStatus, 2, 1, 1, 2);
    grid->addWidget(prgBar, 3, 0, 1, 3);
    grid->addWidget(cmdPrzerwij, 4, 2, Qt::AlignRight);

    connect(cmdPrzerwij, &QPushButton::clicked, this, &frmOdczyt::cmdPrzerwij_Click);
    Form_Load();
}

void frmOdczyt::Form_Load()
{
    prgBar->setValue(0);
    przerwanie_ = false;
    lblNumer->clear();
    lblNazwa->clear();
    lblNzX->clear();
    lblStatus->clear();
}

// Stages 0 to 3 take their text and colour from KoloryStatusu. Any other stage, such as the 4 used
// after a failed run, shows an empty label on a black background.
void frmOdczyt::Status(uint8_t etap)
{
    static const char* const teksty[] = {
        "Odczyt danych z czytnika do archiwum",
        "Trwa procedura konwersji danych",
        "Usuwanie danych z czytnika",
        "Zakończono pomyślnie",
    };
    QString text;
    QColor tlo(0, 0, 0);
    if (etap <= 3) {
        text = QString::fromUtf8(teksty[etap]);
        tlo = kolorWindows(globalne().KoloryStatusu[etap]);
    }
    UstawStatus(lblStatus, tlo, text);
}

void frmOdczyt::cmdPrzerwij_Click() { przerwanie_ = true; }

void frmOdczyt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The run is queued rather than called, so the window can paint first. Form_Activate checks
    // aktywowany_ again, so even when several shows queue it, the run happens only once.
    if (!aktywowany_)
        QMetaObject::invokeMethod(this, &frmOdczyt::Form_Activate, Qt::QueuedConnection);
}

// SetDir returns 0 on success.
bool frmOdczyt::ustawKatalog(const QString& path) const
{
    return libbind::SetDir(path.toStdString()) == 0;
}

// The name is the current time as HHMMSS.DAT; at 14:05:09 it is "140509.DAT". Events are pumped
// around each one-second wait so the window keeps responding.
QString frmOdczyt::nowaNazwa() const
{
    auto nazwa = [] {
        const platform::LocalDateTime t = platform::localNow();
        return QString::asprintf("%02d%02d%02d.DAT", t.hour, t.minute, t.second);
    };
    QString n = nazwa();
    // A name is never used twice in one day folder: wait for the next second.
    while (files::PlikIstnieje((katalogDnia_ + "/" + n).toStdString())) {
        seams::pump();
        platform::sleepMs(1000);
        seams::pump();
        n = nazwa();
    }
    return n;
}

// Repeats the call until it returns 0, asking Abort/Retry/Ignore after each failure. Retry calls
// again, Abort raises przerwanie_ and returns the code, and Ignore or any other answer just
// returns the code. OstatniWynik holds the latest result.
uint8_t frmOdczyt::polecenie(const std::function<uint8_t()>& call, uint8_t reader)
{
    AdminGlobals& g = globalne();
    for (;;) {
        g.OstatniWynik = call();
        if (g.OstatniWynik == 0)
            return 0;
        const uint8_t wynik = g.OstatniWynik;
        switch (seams::messageBox(PokazBladKomunikacjiCzytnika(wynik, reader),
                                  seams::Buttons::AbortRetryIgnore, seams::Icon::Critical,
                                  g.TytulProgramu, this)) {
        case seams::Answer::Retry:
            continue;
        case seams::Answer::Abort:
            przerwanie_ = true;
            return wynik;
        default:
            return wynik;
        }
    }
}

void frmOdczyt::Form_Activate()
{
    if (aktywowany_)
        return;
    aktywowany_ = true;
    trwa_ = true;
    // The progress bar lives on this stack frame; pasek_ points to it only while wykonaj runs and
    // is cleared afterwards.
    progress::BarProgress pasek(prgBar, [] { seams::pump(); });
    pasek_ = &pasek;
    const bool doKonca = wykonaj();
    pasek_ = nullptr;
    trwa_ = false;
    // wykonaj returns false only when a folder cannot be entered. In every other case the finished
    // window waits one second and then closes itself.
    if (!doKonca) {
        // The run window stays open with the chooser usable again behind it.
        if (wybor_)
            wybor_->setEnabled(true);
        return;
    }
    platform::sleepMs(1000);
    Form_Unload();
}

bool frmOdczyt::wykonaj()
{
    AdminGlobals& g = globalne();
    // The choice window waits; today's date names the day folder.
    seams::pump();
    if (wybor_)
        wybor_->setEnabled(false);
    const platform::LocalDateTime dzis = platform::localNow();
    // The two-digit year, month and day, each padded to two digits.
    const QString dzien = QString::asprintf("%02d%02d%02d", dzis.year % 100, dzis.month, dzis.day);
    // The archive lies in the data folder; it and its day folder are entered
    // to prove that they can be.
    const QString dane = g.sciezkaKataloguDanych();
    // The uppercase folder is tried first. When it is missing, a lowercase "archiwum" is created;
    // the mkdir result is ignored and access is judged by ustawKatalog.
    QString archiwum = rozwiaz(dane + "/ARCHIWUM");
    if (istnieje(archiwum)) {
        if (!ustawKatalog(archiwum + "/")) {
            seams::messageBox("Brak dostępu do katalogu archiwum.",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
            return false;
        }
    } else {
        archiwum = rozwiaz(dane + "/archiwum");
        ::mkdir(archiwum.toStdString().c_str(), 0777);
        if (!ustawKatalog(archiwum)) {
            seams::messageBox("Brak dostępu do katalogu archiwum",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
            return false;
        }
    }
    // The day folder, named once for the whole run.
    katalogDnia_ = rozwiaz(archiwum + "/" + dzien);
    if (istnieje(katalogDnia_)) {
        if (!ustawKatalog(katalogDnia_)) {
            seams::messageBox("Brak dostępu do katalogu\\" + g.KatalogDanych + "\\ARCHIWUM\\" + dzien,
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
            return false;
        }
    } else {
        ::mkdir(katalogDnia_.toStdString().c_str(), 0777);
        if (!ustawKatalog(katalogDnia_)) {
            seams::messageBox("Brak dostępu do katalogu archiwum",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
            return false;
        }
    }
    // How many readers are ticked, for the "k z n" label.
    QTreeWidget* l = lista(kLista);
    const int rows = l ? l->topLevelItemCount() : 0;
    // A reader is ticked when the check box in column 0 of its row is checked.
    auto marked = [l](int row) {
        const QTreeWidgetItem* item = l->topLevelItem(row - 1);
        return item && item->checkState(0) == Qt::Checked;
    };
    int n = 0;
    for (int r = 1; r <= rows; ++r)
        n += marked(r) ? 1 : 0;
    lblNzX->setText("1 z " + QString::number(n));
    Status(0);
    seams::pump();
    // The conversion finds ODCZYTY and MISC from the data folder; the archive
    // files are named by their full paths, so it stays current throughout.
    if (!ustawKatalog(dane)) {
        seams::messageBox("Brak dostępu do katalogu dane.",
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu);
        return false;
    }
    // Reader by reader.
    std::vector<Czytnik> czytniki;
    int k = 0;
    // An abort stops the loop before the next reader; k counts the ticked readers from 1.
    for (int r = 1; r <= rows && !przerwanie_; ++r) {
        if (!marked(r))
            continue;
        czytniki.emplace_back();
        obsluzCzytnik(r, ++k, n, czytniki.back());
        seams::pump();
    }
    // The end.
    if (wybor_)
        wybor_->setEnabled(true);
    // Success needs no abort, a record for every ticked reader and success for each one. With one
    // reader skipped after an abort, size falls below n and status 4 is shown.
    bool pomyslnie = !przerwanie_ && static_cast<int>(czytniki.size()) == n;
    for (const Czytnik& c : czytniki)
        pomyslnie = pomyslnie && c.pomyslnie;
    Status(pomyslnie ? 3 : 4);
    pokazNiewyczyszczone(czytniki);
    return true;
}

// The reader number is the trimmed text of list column 1 converted to an integer and narrowed to 8
// bits.
void frmOdczyt::obsluzCzytnik(int row, int k, int n, Czytnik& c)
{
    AdminGlobals& g = globalne();
    const libbind::VelcommApi& vc = libbind::velcomm();
    // Its file's name, the labels, and off.
    QString nazwa = nowaNazwa();
    lblNzX->setText(QString::number(k) + " z " + QString::number(n));
    lblNumer->setText(CzytajZListy(1, static_cast<int16_t>(row), kLista));
    pogrub(lblNumer);
    lblNazwa->setText(CzytajZListy(2, static_cast<int16_t>(row), kLista));
    pogrub(lblNazwa);
    c.numer = static_cast<uint8_t>(lblNumer->text().trimmed().toInt());
    const uint8_t reader = c.numer;
    Status(0);
    ZGRC_Link* link = g.LinkHandle;
    // The reader is switched off even when an abort is already pending. The result is kept,
    // because clearing and overall success both require it to be 0.
    const uint8_t wylaczenie = polecenie([&]() -> uint8_t { return ZGR_FN(Velcomm, ZGRC_ReaderOff)(link, reader); }, reader);

    // Read into the archive file.
    uint8_t odczyt = 0xFF;
    if (!przerwanie_) {
        for (;;) {
            const QString plik = katalogDnia_ + "/" + nazwa;
            g.OstatniWynik = libbind::Read(link, reader, plik.toStdString(), pasek_->handle());
            odczyt = g.OstatniWynik;
            // The file is recorded whenever it exists after an attempt, even a failed one, so the
            // uncleared-readers message can name it.
            if (istnieje(plik))
                c.plik = plik;
            // Result 12 ends the loop like success and marks the reader as empty: it counts as a
            // success and keeps no file.
            if (odczyt == 0 || odczyt == 12 || przerwanie_)
                break;
            const seams::Answer a = seams::messageBox(
                PokazBladKomunikacjiCzytnika(odczyt, reader), seams::Buttons::AbortRetryIgnore,
                seams::Icon::Critical, g.TytulProgramu, this);
            if (a == seams::Answer::Retry) {
                // A failed read may have left its file: the next try gets a new name.
                nazwa = nowaNazwa();
                continue;
            }
            if (a == seams::Answer::Abort)
                przerwanie_ = true;
            break;
        }
        c.pusty = odczyt == 12;
    }

    // Convert.
    uint8_t konwersja = 0xFF;
    // Conversion runs only after a read that returned 0, which excludes empty readers.
    if (!przerwanie_ && odczyt == 0) {
        Status(1);
        g.OstatniWynik = libbind::ConvertData(c.plik.toStdString(), pasek_->handle());
        konwersja = g.OstatniWynik;
        if (konwersja != 0)
            globalne().PokazBladBiblioteki(konwersja, true);
    }

    // Clear, only when the reader's events are safely in the store.
    pasek_->setRange(0, 100);
    pasek_->setPosition((k - 1) * 100 / n);
    // Clearing happens only after the switch-off, the read and the conversion all returned 0 and
    // no abort is pending. With noclear set nothing is cleared, but the reader still counts as
    // stored.
    if (!przerwanie_ && wylaczenie == 0 && odczyt == 0 && konwersja == 0) {
        Status(2);
        if (!g.noclear) {
            for (;;) {
                g.OstatniWynik = vc.ZGRC_ClearData(link, reader);
                if (g.OstatniWynik == 0) {
                    c.wyczyszczony = true;
                    break;
                }
                // Any answer other than Retry gives up and leaves wyczyszczony false.
                if (seams::messageBox(PokazBladKomunikacjiCzytnika(g.OstatniWynik, reader),
                                      seams::Buttons::RetryCancel, seams::Icon::Critical,
                                      g.TytulProgramu, this) != seams::Answer::Retry)
                    break;
            }
        }
    }

    // On again, whatever happened since it was switched off.
    const uint8_t wlaczenie = polecenie([&]() -> uint8_t { return ZGR_FN(Velcomm, ZGRC_ReaderOn)(link, reader); }, reader);
    pasek_->setPosition(k * 100 / n);

    // For example, read 0, conversion 0 and a successful clear, with both switch commands
    // returning 0, makes the reader successful. A conversion error with the switches at 0 makes it
    // unsuccessful unless the reader was empty.
    const bool wPamieci = odczyt == 0 && konwersja == 0 && (g.noclear || c.wyczyszczony);
    c.pomyslnie = wylaczenie == 0 && wlaczenie == 0 && (c.pusty || wPamieci);
    if (c.pusty)
        c.plik.clear();
}

// Does nothing when noclear is set. Readers that were cleared or empty are skipped; every other
// reader is listed with its three-digit number and, if one was kept, its file.
void frmOdczyt::pokazNiewyczyszczone(const std::vector<Czytnik>& czytniki) const
{
    if (globalne().noclear)
        return;
    QString text;
    for (const Czytnik& c : czytniki) {
        if (c.wyczyszczony || c.pusty)
            continue;
        text += "\r\nCzytnik " + QString::fromStdString(textcode::NumerTrzycyfrowy(c.numer));
        if (!c.plik.isEmpty())
            text += " - plik " + c.plik;
    }
    if (text.isEmpty())
        return;
    seams::messageBox("Pamięć następujących czytników nie została wyczyszczona:" + text,
                      seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu);
}

void frmOdczyt::closeEvent(QCloseEvent* event)
{
    AdminGlobals& g = globalne();
    // The window stays open and the abort flag stops the loop. When the run finishes, Form_Unload
    // closes the window again, this time with trwa_ false.
    if (trwa_) {
        // Closing during the run stops it: the library call in progress
        // returns 63, and the reader in hand is switched on again before
        // the run unloads the window.
        przerwanie_ = true;
        g.OstatniWynik = libbind::velcomm().ZGRC_Abort();
        event->ignore();
        return;
    }
    // Shows the chooser again, sends a further abort, and schedules the window's deletion once;
    // rozladowany_ prevents a second deleteLater.
    event->accept();
    if (wybor_)
        wybor_->show();
    g.OstatniWynik = libbind::velcomm().ZGRC_Abort();
    if (!rozladowany_) {
        rozladowany_ = true;
        deleteLater();
    }
}

// Closing goes through closeEvent, which also handles the chooser and the window's deletion.
void frmOdczyt::Form_Unload() { close(); }

} // namespace admin
