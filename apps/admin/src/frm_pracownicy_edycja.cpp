/*
 * Creates or edits one employee file from the editor's card number, surname and first name fields.
 * The opener's state reaches it through globalne(): NowyPracownik picks the path, BiezacyWiersz
 * names the row being edited, and EdycjaAnulowana and PlikPracownika carry the outcome back.
 * Otworz reads the current row's file once for an edit. cmdOk_Click then checks the fields and
 * either hands over to edycja, or checks the number of a new employee against the listed cards and
 * existing files before zapisz writes the whole file. zakoncz ends the dialog either way.
 */
#include "frm_pracownicy_edycja.h"

#include "globalne.h"
#include "lista.h"
#include "pracownicy_wspolne.h"
#include "widzety.h"
#include "admindata/personel.h"
#include "files/files.h"
#include "listy/listy.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "seams/seams.h"
#include "textcode/textcode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace admin {
namespace {

// The name of the current row's file, as the folder listed it.
std::string plikBiezacegoWiersza()
{
    // BiezacyWiersz is 1-based: row 1 is topLevelItem(0). A missing list, or a row below 1 or
    // above the item count, gives an empty name.
    QTreeWidget* l = lista(1);
    const int32_t r = globalne().BiezacyWiersz;
    if (!l || r < 1 || r > l->topLevelItemCount())
        return {};
    return listy::PlikWiersza(l->topLevelItem(r - 1));
}

// The entry of DANE/PERSONEL a listed name names, never a path it spells.
std::string wpisWPersonelu(const std::string& nazwa) { return platform::entryPath(katalogPracownikow(), nazwa); }

// The file of a name the editor builds (stem and number), in the spelling
// of an existing file that differs only in letter case.
std::string sciezkaNowegoPliku(const QString& nazwa)
{
    return platform::resolvePath(platform::joinPath(katalogPracownikow(), nazwa.toStdString()));
}

} // namespace

frmPracownicyEdycja::frmPracownicyEdycja(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPracownicyEdycja");
    setWindowTitle("Edycja pracownika");
    setModal(true);

    // Grupa and the buttons take grid rows 3 and 4, below the shared employee fields laid out from
    // row 0.
    const PolaPracownika pola = utworzPolaPracownika(this);
    txtNumer = pola.numer;
    txtNazwisko = pola.nazwisko;
    txtImie = pola.imie;
    lblGrupa = new QLabel(this);
    lblGrupa->setObjectName("lblGrupa");
    cmdOk = new okna::Przycisk("&Ok", this);
    cmdOk->setObjectName("cmdOk");
    // With auto-default off, Enter in a field is not taken by a button; the event filter decides
    // what Enter does.
    cmdOk->setAutoDefault(false);
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    cmdAnuluj->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    ulozPolaPracownika(grid, 0, pola);
    grid->addWidget(new QLabel("Grupa", this), 3, 0);
    grid->addWidget(lblGrupa, 3, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnuluj);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // Escape in any of these five widgets cancels; Enter is offered to enterWPolachPracownika.
    for (QWidget* w : {static_cast<QWidget*>(txtNumer), static_cast<QWidget*>(txtNazwisko),
                       static_cast<QWidget*>(txtImie), static_cast<QWidget*>(cmdOk),
                       static_cast<QWidget*>(cmdAnuluj)})
        w->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmPracownicyEdycja::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmPracownicyEdycja::cmdAnuluj_Click);
}

bool frmPracownicyEdycja::Otworz()
{
    // A new employee has no file to read. For an edit, a failed read sets EdycjaAnulowana and
    // returns false, so the opener never runs the dialog.
    if (!globalne().NowyPracownik && !OdczytajDatyKart()) {
        // Nothing was read, so nothing is written: the opener sees a cancel.
        globalne().EdycjaAnulowana = true;
        return false;
    }
    // The starting number is the number field as the opener filled it; text that is not a number
    // gives 0. Example: " 12 " gives 12. edycja compares against it, so keeping one's own number
    // is not reported as taken.
    numerPoczatkowy_ = static_cast<int16_t>(txtNumer->text().trimmed().toInt());
    txtNumer->setFocus();
    return true;
}

bool frmPracownicyEdycja::OdczytajDatyKart()
{
    platform::FileError e = platform::FileError::None;
    // The file is opened without sharing and read whole only to prove it can be read; the bytes
    // are not kept.
    platform::File f = platform::File::open(wpisWPersonelu(plikBiezacegoWiersza()),
                                            platform::Access::Read, platform::Share::None,
                                            platform::Disposition::OpenExisting, &e);
    std::string bytes;
    if (f.isOpen() && f.readAll(bytes))
        return true;
    // When the open succeeded but the read failed, the file's own error is used, or Io when it
    // reports none. When the open failed, e keeps the open's error.
    if (f.isOpen())
        e = f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError();
    // Every error number has a text, so the read failure is always reported.
    globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), QString(), QString(), true);
    return false;
}

bool frmPracownicyEdycja::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cmdAnuluj_Click();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            enterWPolachPracownika(watched, {txtNumer, txtNazwisko, txtImie}, cmdOk))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Closing the window and QDialog's own Escape come here, so every cancel path sets
// EdycjaAnulowana.
void frmPracownicyEdycja::reject() { cmdAnuluj_Click(); }

void frmPracownicyEdycja::cmdAnuluj_Click() { zakoncz(true); }

void frmPracownicyEdycja::zakoncz(bool anulowano)
{
    // EdycjaAnulowana is only ever set here, never cleared; the opener clears it before opening.
    if (anulowano)
        globalne().EdycjaAnulowana = true;
    hide();
    done(anulowano ? QDialog::Rejected : QDialog::Accepted);
}

void frmPracownicyEdycja::uwaga(const QString& tekst, QLineEdit* pole)
{
    seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
    pole->setFocus();
}

void frmPracownicyEdycja::numerZajety(int16_t numer, bool wpiszWolny)
{
    // The free number is searched among list 1's numbers, starting from the typed one; a negative
    // result means no number is free.
    const int16_t n = NajblizszyWolnyNumer(numeryZListy(1), numer);
    if (n < 0) {
        seams::messageBox(QStringLiteral("Brak wolnego numeru karty."),
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    } else {
        seams::messageBox(QStringLiteral("Numer karty jest już wykorzystywany przez innego pracownika.") + "\r" +
                              QStringLiteral("Najbliższy wolny numer : ") + QString::number(n),
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        // Only the new-employee path writes the free number into the field; the other paths keep
        // the typed number.
        if (wpiszWolny)
            txtNumer->setText(QString::number(n));
    }
    txtNumer->setFocus();
}

void frmPracownicyEdycja::cmdOk_Click()
{
    AdminGlobals& g = globalne();
    int16_t numer = 0;
    // bladNumeruKarty returns an empty text when the field is a valid number, and fills numer in
    // that case.
    if (const QString blad = bladNumeruKarty(txtNumer->text(), numer); !blad.isEmpty()) {
        uwaga(blad, txtNumer);
        return;
    }
    const QString imie = txtImie->text().trimmed();
    const QString nazwisko = txtNazwisko->text().trimmed();
    if (imie.isEmpty()) {
        uwaga(QStringLiteral("Proszę wprowadzić imię pracownika."), txtImie);
        return;
    }
    if (nazwisko.isEmpty()) {
        uwaga(QStringLiteral("Proszę wprowadzić nazwisko pracownika."), txtNazwisko);
        return;
    }

    if (!g.NowyPracownik) {
        // edycja ends the dialog itself when it succeeds; on failure the editor stays open, and
        // the return value is not needed here.
        edycja(numer, nazwisko, imie);
        return;
    }
    // A listed card already has the number. When no number is free at all, the editor closes as
    // cancelled, because nothing could be offered instead.
    if (SprawdzKarte(numer)) {
        const int16_t n = NajblizszyWolnyNumer(numeryZListy(1), numer);
        if (n < 0) {
            seams::messageBox(QStringLiteral("Brak wolnego numeru karty.") + "\r" +
                                  QStringLiteral("Została utworzona maksymalna liczba kart."),
                              seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
            zakoncz(true);
            return;
        }
        numerZajety(numer, true);
        return;
    }
    // When Rozszerzenie reports the number, the same message is shown, but the typed number is
    // left in the field.
    if (Rozszerzenie(numer)) {
        numerZajety(numer, false);
        return;
    }
    // A new employee starts with kBrakPlanu as plan and no group; zakoncz runs only when the write
    // succeeded.
    if (zapisz(numer, nazwisko, imie, true, std::string(admindata::kBrakPlanu), std::nullopt))
        zakoncz(false);
}

bool frmPracownicyEdycja::edycja(int16_t numer, const QString& nazwisko, const QString& imie)
{
    AdminGlobals& g = globalne();
    // Another listed employee has the number.
    if (numer != numerPoczatkowy_ && SprawdzKarte(numer)) {
        numerZajety(numer, false);
        return false;
    }
    // The old file, held exclusively while it is read.
    const std::string staryPlik = plikBiezacegoWiersza();
    const std::string staraSciezka = wpisWPersonelu(staryPlik);
    platform::FileError e = platform::FileError::None;
    platform::File f = files::OtworzZPonowieniami(staraSciezka, platform::Access::Read, platform::Share::None,
                                                  platform::Disposition::OpenExisting, &e);
    if (!f.isOpen()) {
        // A sharing violation gets its own message asking to wait and try again. Any other open
        // error is shown through PokazBladPliku's numbered text.
        if (e == platform::FileError::SharingViolation)
            seams::messageBox(QStringLiteral("Nieudana proba edycji danych pracownika. Dane pracownika mogą być "
                                             "zablokowane przez inny program.") +
                                  "\r" + QStringLiteral("Poczekaj chwilę i powtórz operację."),
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        else
            globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), QString(), QString(), true);
        return false;
    }
    std::string bytes;
    if (!f.readAll(bytes)) {
        f.close();
        globalne().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(platform::FileError::Io)), QString(),
                       QString(), true);
        return false;
    }
    // The file is closed before it is evaluated and replaced, so the old file is no longer held
    // when it may be deleted below.
    f.close();

    // The old file must be one the system can read back.
    const std::array<bool, 999> bezPowtorzen{};
    const admindata::OcenaPliku ocena =
        admindata::ocenPlikPracownika(platform::utf8ToCp1250(staryPlik), bytes, bezPowtorzen);
    // Outcomes 3, 4 and 5 of the evaluation end the edit as cancelled, with the invalid-file
    // message. Any other outcome goes on with the data read.
    if (ocena.regula == 3 || ocena.regula == 4 || ocena.regula == 5) {
        seams::messageBox(QStringLiteral("Wykryto nieprawidłowy plik ") + QString::fromStdString(staryPlik),
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
        zakoncz(true);
        return false;
    }
    // stary refers into ocena, which lives until the function returns.
    const admindata::EmployeeFile& stary = ocena.odczyt.plik;

    // Another employee file (a damaged one too) has the number as its
    // extension; the old file is the listed entry itself.
    const std::string ext = "." + textcode::NumerTrzycyfrowy(numer);
    for (const std::string& name : admindata::PlikiPracownikow(katalogPracownikow(), "*" + ext)) {
        if (name == staryPlik)
            continue;
        numerZajety(numer, false);
        return false;
    }

    // The new file goes in whole before the old one goes.
    if (!zapisz(numer, nazwisko, imie, false, stary.plan, stary.group.value_or(std::string())))
        return false;
    // When the new name equals the old one, zapisz already wrote over the old file and nothing is
    // deleted. Otherwise the old file is deleted. If that fails, the new file is unlinked so that
    // only the old one remains, and the editor stays open.
    if (g.PlikPracownika != staryPlik) {
        if (usunPlikPodBlokada(katalogPracownikow(), staryPlik) != 0) {
            const std::string nowaSciezka = wpisWPersonelu(g.PlikPracownika);
            ::unlink(nowaSciezka.c_str());
            seams::messageBox(QStringLiteral("Nie można utworzyć pliku dla pracownika."),
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            return false;
        }
    }
    zakoncz(false);
    return true;
}

bool frmPracownicyEdycja::zapisz(int16_t numer, const QString& nazwisko, const QString& imie, bool nowy,
                                 const std::string& plan, const std::optional<std::string>& grupa)
{
    // A fresh record is built, so the written history holds exactly one entry: the current time
    // and the number.
    admindata::EmployeeFile p;
    p.surname = admindata::do1250(nazwisko);
    p.firstName = admindata::do1250(imie);
    p.plan = plan;
    // A new employee leaves group unset; an edit always sets it, even when it is empty.
    if (!nowy)
        p.group = grupa.value_or(std::string());
    p.history.push_back({TimeToLong(), static_cast<uint16_t>(numer)});
    const QString nazwa = nazwaPlikuPracownika(nazwisko, numer);
    const int blad = zapiszCalyPlikPracownika(nazwa, p);
    // A nonzero result is a file error number. It is shown, and PlikPracownika keeps its previous
    // value.
    if (blad != 0) {
        globalne().PokazBladPliku(static_cast<int16_t>(blad), QString(), QString(), true);
        return false;
    }
    // The name as it stands in the folder (an existing case variant's spelling).
    const std::string path = sciezkaNowegoPliku(nazwa);
    // This keeps the part after the last '/'. With no '/' at all, npos + 1 wraps to 0 and the
    // whole path is kept.
    globalne().PlikPracownika = path.substr(path.find_last_of('/') + 1);
    return true;
}

} // namespace admin
