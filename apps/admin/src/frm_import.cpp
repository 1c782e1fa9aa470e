/*
 * Loads a text file of events, pages it in a fixed-pitch preview, converts every line through the
 * typed mask, writes the result as a new file in a day folder of the archive and hands that file
 * to the library conversion with a progress bar. Control runs from cmdImportuj_Click through
 * Laduj_Import (fills Linie) and Pokaz_strone, then from cmdKonwertuj_Click through
 * Sprawdz_format, Konwertuj (fills Wynik), the reader and date checks, the archive write and
 * libbind::ConvertData. One window object is kept in the window registry: closeEvent sets
 * doZaladowania_, so the next Otworz resets the page, preview, progress and mask through
 * Form_Load. The mask can be saved to and read from ".if" files.
 */
#include "frm_import.h"

#include "files/files.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "import_maska.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "progress/bar_progress.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace admin {
namespace {

// True for an empty line as well as for one of spaces only, since find_first_not_of gives npos for
// both.
bool pustaLinia(const std::string& linia)
{
    return linia.find_first_not_of(' ') == std::string::npos;
}

// stat follows the resolved path; a missing path, any stat failure or a plain file all give false.
bool jestKatalogiem(const QString& sciezka)
{
    struct stat st{};
    return ::stat(platform::resolvePath(sciezka.toStdString()).c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// A failure to create is not reported by itself: the change of directory
// that follows tells.
void utworzKatalog(const QString& sciezka)
{
    ::mkdir(platform::resolvePath(sciezka.toStdString()).c_str(), 0777);
}

// The libraries resolve every relative path against the current directory;
// true when it is now `sciezka`.
bool ustawKatalog(const QString& sciezka)
{
    return libbind::SetDir(sciezka.toStdString()) == 0;
}


// The folder the mask and import dialogs start in: <data root>/importy,
// when there is one (the program never creates it).
void katalogImportow(QFileDialog& dialog)
{
    // When the folder is absent the dialog keeps its own starting directory.
    const QString importy = globalne().SciezkaDanych + "/importy";
    if (jestKatalogiem(importy))
        dialog.setDirectory(QString::fromStdString(platform::resolvePath(importy.toStdString())));
}

// The chosen file, or empty when the dialog was cancelled or gave no name.
QString wybranyPlik(QFileDialog& dialog)
{
    // Accepted with an empty selection also gives an empty name, so callers test only isEmpty().
    if (seams::execDialog(dialog) != QDialog::Accepted)
        return {};
    const QStringList pliki = dialog.selectedFiles();
    return pliki.isEmpty() ? QString() : pliki.front();
}

// The first filter is the one the dialog starts with; the second lets any file be picked.
const QStringList kFiltrFormatu = {QStringLiteral("Plik formatu importu (*.if)"),
                                   QStringLiteral(" Wszystkie pliki (*)")};

} // namespace

// Every button is built through the local lambda with autoDefault off, so Enter typed in the mask
// field does not press a button of the dialog.
frmImport::frmImport(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmImport");
    setWindowTitle("Administrator - Import");
    okna::OferujMaksymalizacje(*this);
    auto button = [this](const char* name, const QString& text) {
        auto* b = przycisk(name, text, this);
        b->setAutoDefault(false);
        return b;
    };
    // Mask and preview share one fixed-pitch font, so that the mask can be
    // typed column for column under the loaded lines.
    const QFont staly = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* lblFormat = new QLabel("Definicja formatu danych wejściowych:", this);
    txtFormat = new QLineEdit(this);
    txtFormat->setObjectName("txtFormat");
    txtFormat->setFont(staly);
    lstPodglad = new QListWidget(this);
    lstPodglad->setObjectName("lstPodglad");
    lstPodglad->setFont(staly);

    cmdWstecz = button("cmdWstecz", "<<");
    cmdNaprzod = button("cmdNaprzod", ">>");
    lblStrona = new QLabel("Strona", this);
    lblStrona->setObjectName("lblStrona");
    auto* fraPodglad = new QGroupBox("Podgląd danych", this);
    auto* podglad = new QHBoxLayout(fraPodglad);
    podglad->addWidget(cmdWstecz);
    podglad->addWidget(cmdNaprzod);
    podglad->addWidget(lblStrona, 1);

    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    // Reset to 0 here, on each Form_Load and after a successful import; BarProgress drives it
    // during the conversion.
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    auto* fraPostep = new QGroupBox("Postęp importu", this);
    (new QVBoxLayout(fraPostep))->addWidget(prgBar);

    auto* fraOpis = new QGroupBox("Opis formatu", this);
    auto* opis = new QHBoxLayout(fraOpis);
    // The legend lists the letters the mask uses; it is text only and is not read by the code.
    auto* legenda1 = new QLabel("R - rok\nM - miesiąc\nD - dzień\ng - godzina\nm - minuta", this);
    auto* legenda2 = new QLabel("O - operacja\nK - numer pracown.\nC - numer rejestr,", this);
    legenda1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legenda2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    opis->addWidget(legenda1);
    opis->addWidget(legenda2);
    cmdZapiszF = button("cmdZapiszF", "&Zapisz");
    cmdOdczytajF = button("cmdOdczytajF", "&Odczytaj");
    auto* fraFormat = new QGroupBox("Format", this);
    auto* format = new QVBoxLayout(fraFormat);
    format->addWidget(fraOpis);
    format->addWidget(cmdZapiszF);
    format->addWidget(cmdOdczytajF);

    cmdImportuj = button("cmdImportuj", "&Wczytaj plik importu");
    cmdKonwertuj = button("cmdKonwertuj", "&Importuj do bazy");
    auto* fraKonwersja = new QGroupBox("Konwersja", this);
    auto* konwersja = new QVBoxLayout(fraKonwersja);
    konwersja->addWidget(cmdImportuj);
    konwersja->addWidget(cmdKonwertuj);

    cmdZamknij = button("cmdZamknij", "&Zamknij");

    // Columns 0 and 1 hold the mask and the preview with the paging and progress boxes under them;
    // column 2 holds the format and conversion boxes across rows 0 to 2 and the close button in
    // row 3. Row 2 and column 0 take the spare space, so the preview grows with the window.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFormat, 0, 0, 1, 2);
    grid->addWidget(txtFormat, 1, 0, 1, 2);
    grid->addWidget(lstPodglad, 2, 0, 1, 2);
    grid->addWidget(fraPodglad, 3, 0);
    grid->addWidget(fraPostep, 3, 1);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(fraFormat);
    prawa->addWidget(fraKonwersja);
    prawa->addStretch(1);
    grid->addLayout(prawa, 0, 2, 3, 1);
    grid->addWidget(cmdZamknij, 3, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    connect(cmdImportuj, &QPushButton::clicked, this, &frmImport::cmdImportuj_Click);
    connect(cmdNaprzod, &QPushButton::clicked, this, &frmImport::cmdNaprzod_Click);
    connect(cmdWstecz, &QPushButton::clicked, this, &frmImport::cmdWstecz_Click);
    connect(cmdKonwertuj, &QPushButton::clicked, this, &frmImport::cmdKonwertuj_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &frmImport::cmdZamknij_Click);
    connect(cmdZapiszF, &QPushButton::clicked, this, &frmImport::cmdZapiszF_Click);
    connect(cmdOdczytajF, &QPushButton::clicked, this, &frmImport::cmdOdczytajF_Click);
}

// Resets only the visible state: page numbers, preview, page label, progress and the starting
// mask; Linie and Wynik keep what they held.
void frmImport::Form_Load()
{
    Strona = 0;
    OstatniaStrona = 0;
    lstPodglad->clear();
    lblStrona->setText("Strona");
    prgBar->setValue(0);
    txtFormat->setText(kMaskaPoczatkowa);
}

// The mark is cleared before Form_Load, so one opening resets once; the dialog then runs modally
// until hidden or closed.
void frmImport::Otworz()
{
    frmImport& okno = seams::programWindows().get<frmImport>();
    if (okno.doZaladowania_) {
        okno.doZaladowania_ = false;
        okno.Form_Load();
    }
    seams::execDialog(okno);
}

// Marks the window for a reset at its next opening; hide() through cmdZamknij does not pass here,
// so that path keeps the loaded lines and the mask.
void frmImport::closeEvent(QCloseEvent* event)
{
    doZaladowania_ = true;
    QDialog::closeEvent(event);
}

void frmImport::cmdZamknij_Click() { hide(); }

// Opens the file read-only for an existing path, reads it whole, and maps a read failure that left
// no error code to Io. On any failure the error is shown and false returned before Linie changes,
// so the previous lines stay. Strona is reset first in both cases.
bool frmImport::Laduj_Import(const QString& fileName)
{
    Strona = 0;
    platform::FileError blad = platform::FileError::None;
    const std::string sciezka = fileName.toStdString();
    platform::File plik = platform::File::open(sciezka, platform::Access::Read,
                                               platform::Share::Read,
                                               platform::Disposition::OpenExisting, &blad);
    std::string tresc;
    if (plik.isOpen() && !plik.readAll(tresc))
        blad = plik.lastError() == platform::FileError::None ? platform::FileError::Io
                                                             : plik.lastError();
    if (!plik.isOpen() || blad != platform::FileError::None) {
        globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(blad)), "",
                       "Nie można załadować pliku eksportu.", true);
        return false;
    }
    plik.close();
    // Editors on Linux often start a UTF-8 file with a byte-order mark; it
    // is no part of the first line.
    std::string_view bajty = tresc;
    if (bajty.starts_with("\xEF\xBB\xBF"))
        bajty.remove_prefix(3);
    Linie = PodzielNaLinie(bajty);
    OstatniaStrona =
        Linie.empty() ? 0 : static_cast<int32_t>((Linie.size() - 1) / kLiniiNaStronie);
    return true;
}

// The label is set even when nothing is listed, so an empty file still reads "Strona 1 z 1".
void frmImport::Pokaz_strone(int32_t p)
{
    lblStrona->setText("Strona " + QString::number(p + 1) + " z " +
                       QString::number(OstatniaStrona + 1));
    lstPodglad->clear();
    // A file of one blank line counts as empty.
    if (Linie.empty() || (Linie.size() == 1 && pustaLinia(Linie.front())))
        return;
    // Page p lists the lines p*k to p*k+k-1, cut at the end of Linie; each stored line is
    // converted from CP1250 for display.
    const size_t od = static_cast<size_t>(p) * kLiniiNaStronie;
    for (size_t i = od; i < Linie.size() && i < od + kLiniiNaStronie; ++i)
        lstPodglad->addItem(QString::fromStdString(platform::cp1250ToUtf8(Linie[i])));
}

void frmImport::cmdImportuj_Click()
{
    QFileDialog dialog(this, "Wczytaj plik do importu...");
    dialog.setObjectName("dlgPlikImportu");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("Wszystkie pliki (*)");
    katalogImportow(dialog);
    // A cancelled dialog leaves the loaded lines and the preview as they were.
    const QString plik = wybranyPlik(dialog);
    if (plik.isEmpty())
        return;
    // The result is not checked: after a failed load the old lines are shown again from page 0.
    Laduj_Import(plik);
    Pokaz_strone(Strona);
}

void frmImport::cmdNaprzod_Click()
{
    // Kept within 0..OstatniaStrona; at the last page the same page is redrawn.
    if (Strona < OstatniaStrona)
        ++Strona;
    Pokaz_strone(Strona);
}

void frmImport::cmdWstecz_Click()
{
    // Stops at page 0, which is then redrawn.
    if (Strona > 0)
        --Strona;
    Pokaz_strone(Strona);
}

bool frmImport::Sprawdz_format() { return admin::Sprawdz_format(txtFormat->text()); }

bool frmImport::Konwertuj()
{
    // An empty or single blank line file converts to nothing, and the caller stops without a
    // message.
    if (Linie.empty() || (Linie.size() == 1 && pustaLinia(Linie.front())))
        return false;
    const QString maska = txtFormat->text();
    // Wynik is rebuilt from scratch each time, one converted line for each loaded line, in order.
    Wynik.clear();
    for (const std::string& linia : Linie) {
        std::string wynik = KonwertujLinie(linia, maska);
        while (!Sprawdz_znaki(wynik)) {
            const seams::Answer a = seams::messageBox(
                "Nieprawidłowe znaki w linii importu.", seams::Buttons::AbortRetryIgnore,
                seams::Icon::Information, globalne().TytulProgramu, this);
            // Ignore keeps the converted line even though its characters failed the check.
            if (a == seams::Answer::Ignore)
                break;  // the line goes on as it is
            // Abort, or any answer other than Ignore and Retry, empties Wynik, so no partial
            // result reaches the archive.
            if (a != seams::Answer::Retry) {
                Wynik.clear();
                return false;
            }
        }
        Wynik.push_back(std::move(wynik));
    }
    return true;
}

void frmImport::cmdKonwertuj_Click()
{
    AdminGlobals& g = globalne();
    // An invalid mask stops here, before any line is converted.
    if (!Sprawdz_format())
        return;
    if (!Konwertuj())
        return;
    // The conversion takes the events of one reader per file and refuses
    // the whole file otherwise: say so before anything is archived.
    const std::vector<uint32_t> czytniki = CzytnikiLinii(Wynik);
    // Numbers are shown with three digits: readers 7 and 12 give "007, 012".
    if (czytniki.size() > 1) {
        QStringList numery;
        for (uint32_t c : czytniki)
            numery << QString::number(c).rightJustified(3, '0');
        seams::messageBox("Plik importu zawiera zdarzenia kilku czytników: " +
                              numery.join(", ") +
                              ".\nJeden plik importu może zawierać zdarzenia tylko jednego "
                              "czytnika. Import do bazy danych wstrzymany.",
                          seams::Buttons::Ok, seams::Icon::Exclamation, g.TytulProgramu, this);
        return;
    }
    // Lines whose moment the event store cannot hold are skipped by the
    // conversion; an import of nothing but such lines is refused here.
    const size_t pominiete = LiczbaPominietychLinii(Wynik);
    // Konwertuj succeeded, so Wynik holds at least one line and an empty result never matches
    // here.
    if (pominiete == Wynik.size()) {
        seams::messageBox("Brak poprawnych danych do importu.",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        return;
    }

    // The day folder name is two digits each of the year within its century, the month and the
    // day.
    const platform::LocalDateTime dzis = platform::localNow();
    const QString dzien = textcode::zeroPadded(dzis.year % 100, 2) + textcode::zeroPadded(dzis.month, 2) +
                          textcode::zeroPadded(dzis.day, 2);
    const QString dane = g.sciezkaKataloguDanych();
    // The archive and its day folder are entered to prove that they can be.
    const QString archiwum = dane + "/ARCHIWUM";
    // An existing folder is only entered; a missing one is created first, and a failed mkdir
    // surfaces as the failed change of directory.
    if (jestKatalogiem(archiwum)) {
        if (!ustawKatalog(archiwum)) {
            seams::messageBox("Brak dostępu do katalogu archiwum.",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            return;
        }
    } else {
        utworzKatalog(archiwum);
        if (!ustawKatalog(archiwum)) {
            seams::messageBox("Brak dostępu do katalogu archiwum",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            return;
        }
    }
    const QString katalogDnia = archiwum + "/" + dzien;
    // The day folder follows the same steps; on success the current directory stays inside it
    // until the change back to the data directory.
    if (jestKatalogiem(katalogDnia)) {
        if (!ustawKatalog(katalogDnia)) {
            seams::messageBox("Brak dostępu do katalogu\\" + g.KatalogDanych + "\\ARCHIWUM\\" + dzien,
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            return;
        }
    } else {
        utworzKatalog(katalogDnia);
        if (!ustawKatalog(katalogDnia)) {
            seams::messageBox("Brak dostępu do katalogu archiwum",
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            return;
        }
    }

    // A new archive file: a name already taken in the day folder (an earlier
    // import or readout in the same second) is never reused; wait a second
    // and take the time again.
    const std::string folder = platform::resolvePath(katalogDnia.toStdString());
    QString nazwa;
    platform::File plik;
    // Each pass builds the name from hour, minute and second. CreateNew also refuses a file made
    // between the existence check and the open: Exists leads to the wait, while any other error is
    // shown and stops the import.
    for (;;) {
        const platform::LocalDateTime teraz = platform::localNow();
        nazwa = textcode::zeroPadded(teraz.hour, 2) + textcode::zeroPadded(teraz.minute, 2) +
                textcode::zeroPadded(teraz.second, 2) + ".DAT";
        const std::string sciezka = folder + "/" + nazwa.toStdString();
        if (!files::PlikIstnieje(sciezka)) {
            platform::FileError blad = platform::FileError::None;
            plik = platform::File::open(sciezka, platform::Access::Write, platform::Share::None,
                                        platform::Disposition::CreateNew, &blad);
            if (plik.isOpen())
                break;
            if (blad != platform::FileError::Exists) {
                globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(blad)), "", "", true);
                return;
            }
        }
        // Events are processed before and after the one-second wait so the window keeps
        // repainting.
        seams::pump();
        platform::sleepMs(1000);
        seams::pump();
    }
    for (const std::string& linia : Wynik) {
        // Lines are written with CR LF endings; a write failure that left no error code is shown
        // as Io.
        if (!plik.write(linia + "\r\n")) {
            const platform::FileError blad = plik.lastError() == platform::FileError::None
                                                 ? platform::FileError::Io
                                                 : plik.lastError();
            plik.close();
            globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(blad)), "", "", true);
            return;
        }
    }
    plik.close();

    // The conversion runs with the data directory as the current directory, so the library's
    // relative paths resolve against it.
    if (!ustawKatalog(dane)) {
        seams::messageBox("Brak dostępu do katalogu dane.",
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        return;
    }
    {
        // The bar object lives only for the conversion call, and each progress update pumps
        // events.
        progress::BarProgress pasek(prgBar, [] { seams::pump(); });
        g.OstatniWynik = libbind::ConvertData((katalogDnia + "/" + nazwa).toStdString(), pasek.handle());
    }
    // The result is kept in the globals; on an error the progress bar stays where the conversion
    // left it.
    if (g.OstatniWynik != 0) {
        globalne().PokazBladBiblioteki(g.OstatniWynik, true);
        return;
    }
    seams::messageBox("Importowanie do bazy danych zakończone sukcesem!",
                      seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    // Shown only after success, with the number of lines the conversion skipped.
    if (pominiete > 0)
        seams::messageBox("Pominięto linie z nieprawidłową datą lub godziną: " +
                                    QString::number(pominiete) + ".",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    prgBar->setValue(0);
}

void frmImport::cmdZapiszF_Click()
{
    const QString maska = txtFormat->text();
    // A mask of spaces only counts as empty.
    if (textcode::trimSpaces(maska).isEmpty()) {
        seams::messageBox("Brak definicji formatu. Zapis niemożliwy.",
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        return;
    }
    QFileDialog dialog(this, "Zapis formatu importu...");
    dialog.setObjectName("dlgZapisFormatu");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".if".
    dialog.setDefaultSuffix("if");
    dialog.setNameFilters(kFiltrFormatu);
    katalogImportow(dialog);
    const QString plik = wybranyPlik(dialog);
    if (plik.isEmpty())
        return;
    platform::FileError blad = platform::FileError::None;
    // Only a failed write is reported; success gives no message.
    if (!ZapiszPlikFormatu(plik.toStdString(), maska, &blad))
        globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(blad)), "", "", true);
}

void frmImport::cmdOdczytajF_Click()
{
    QFileDialog dialog(this, "Opis formatu importu...");
    dialog.setObjectName("dlgOdczytFormatu");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("if");
    dialog.setNameFilters(kFiltrFormatu);
    katalogImportow(dialog);
    const QString plik = wybranyPlik(dialog);
    if (plik.isEmpty())
        return;
    platform::FileError blad = platform::FileError::None;
    // No value back means the read failed and the mask field keeps its text; otherwise the file's
    // mask replaces it.
    const std::optional<QString> maska = CzytajPlikFormatu(plik.toStdString(), &blad);
    if (!maska) {
        globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(blad)), "", "", true);
        return;
    }
    txtFormat->setText(*maska);
}

} // namespace admin
