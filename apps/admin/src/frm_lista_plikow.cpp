/*
 * Handles the employee files that failed to load: frmListaPlikow shows them as rows of list 4, and
 * frmNaprawaPlikow rebuilds one of them as a new employee file. The two windows share
 * globalne().BiezacyWiersz, a row number counted from 1; the list window sets it before the repair
 * window's Form_Load reads that row through CzytajZListy. A confirmed repair writes the new file,
 * deletes the old file, removes the row from list 4 and adds the employee to the list numbered by
 * ListaNaprawionych. "&Usuń" deletes a row's file on disk before its row. When the list closes,
 * PozostalyUszkodzone records whether any rows were left.
 */
#include "frm_lista_plikow.h"

#include "frm_pracownicy.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "lista.h"
#include "pracownicy_wspolne.h"
#include "files/files.h"
#include "listy/listy.h"
#include "okna/widzety.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "seams/seams.h"
#include "textcode/textcode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace admin {
namespace {

// The list number passed to lista, CzytajZListy and ZarejestrujListe for the damaged-files list.
constexpr uint8_t kLista = 4;
// Column 0 of a list 4 row carries a tag under this role; in Form_Load the tag "1" picks the
// plan-file-missing text. cmdOk_Click also stores the plan text under this role on column 1 of the
// employee row it adds.
constexpr int kRolaZnacznika = Qt::UserRole;
// The bytes of the row's file name on disk (column 1 only shows them).
constexpr int kRolaNazwyPliku = Qt::UserRole + 1;

// Returns the 1-based row of the first selected item, or 0 when nothing is selected; with single
// selection there is at most one.
int pierwszyZaznaczony(QTreeWidget* l)
{
    for (int r = 0; r < l->topLevelItemCount(); ++r)
        if (l->topLevelItem(r)->isSelected())
            return r + 1;
    return 0;
}

// Free counterpart of NazwaPliku that reaches the list through lista(kLista), so the repair window
// can read it without a pointer to the list window; it yields an empty string when the list is
// missing or the row is out of range.
std::string nazwaPlikuWiersza(int wiersz)
{
    QTreeWidget* l = lista(kLista);
    QTreeWidgetItem* item = l && wiersz >= 1 ? l->topLevelItem(wiersz - 1) : nullptr;
    return item ? item->data(0, kRolaNazwyPliku).toByteArray().toStdString() : std::string();
}

// Deletes the file of a row of the list in DANE/PERSONEL by its name on
// disk, which is never read as a path or a pattern.
bool usunPlikWiersza(const std::string& nazwa)
{
    return files::UsunPlikWKatalogu(katalogPracownikow(), nazwa, true, globalne().reporterBledu());
}

} // namespace

// Rows below 1 or past the end are ignored silently; only the data role changes, and the visible
// text in column 0 stays the same.
void UstawNazwePlikuUszkodzonego(int16_t wiersz, const std::string& nazwa)
{
    if (QTreeWidget* l = lista(kLista))
        if (QTreeWidgetItem* item = wiersz >= 1 ? l->topLevelItem(wiersz - 1) : nullptr)
            item->setData(0, kRolaNazwyPliku, QByteArray::fromStdString(nazwa));
}

// The lambda finds the list widget through the window registry on every call, so list 4 always
// means the registry's frmListaPlikow.
void zarejestrujListePlikow()
{
    ZarejestrujListe(kLista, [] { return seams::programWindows().get<frmListaPlikow>().lstListaPlikow; });
}

// ---- frmListaPlikow ----------------------------------------------------------

frmListaPlikow::frmListaPlikow(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmListaPlikow");
    setWindowTitle("Administrator - lista plików");
    setModal(true);
    okna::OferujMaksymalizacje(*this);
    Frame1 = new QGroupBox("Lista plików nieodczytanych", this);
    Frame1->setObjectName("Frame1");
    lstListaPlikow = new QTreeWidget(Frame1);
    lstListaPlikow->setObjectName("lstListaPlikow");
    lstListaPlikow->setRootIsDecorated(false);
    lstListaPlikow->setSelectionMode(QAbstractItemView::SingleSelection);
    lstListaPlikow->setHeaderLabels(
        {"Nazwa pliku", "Numer", "Nazwisko", "Imię", "Nazwa planu pracy", "Grupa"});
    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(lstListaPlikow);
    cmdPopraw = new okna::Przycisk("&Popraw", this);
    cmdPopraw->setObjectName("cmdPopraw");
    cmdUsun = new okna::Przycisk("&Usuń", this);
    cmdUsun->setObjectName("cmdUsun");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdPopraw);
    buttons->addWidget(cmdUsun);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(cmdPopraw, &QPushButton::clicked, this, &frmListaPlikow::cmdPopraw_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmListaPlikow::cmdUsun_Click);
    // A single click stores the clicked row, counted from 1, for the repair window and for a later
    // double-click.
    connect(lstListaPlikow, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        globalne().BiezacyWiersz = lstListaPlikow->indexOfTopLevelItem(item) + 1;
    });
    connect(lstListaPlikow, &QTreeWidget::itemDoubleClicked, this, &frmListaPlikow::lstListaPlikow_DblClick);
}

// Cleared at load; done sets the flag again from the rows that remain.
void frmListaPlikow::Form_Load() { globalne().PozostalyUszkodzone = false; }

// Re-sorting changes the row order, so row numbers taken before a sort can point to a different
// row afterwards.
void frmListaPlikow::Form_Activate() { lstListaPlikow->sortItems(1, Qt::AscendingOrder); }

void frmListaPlikow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Sorts before the modal loop starts, and showEvent sorts again once the window appears.
void frmListaPlikow::Pokaz()
{
    Form_Activate();
    seams::execDialog(*this);
}

std::string frmListaPlikow::NazwaPliku(int wiersz) const
{
    QTreeWidgetItem* item = wiersz >= 1 ? lstListaPlikow->topLevelItem(wiersz - 1) : nullptr;
    return item ? item->data(0, kRolaNazwyPliku).toByteArray().toStdString() : std::string();
}

// accept, reject and zamknijGdyPusta all end here, so the flag always matches the row count at
// closing.
void frmListaPlikow::done(int result)
{
    globalne().PozostalyUszkodzone = lstListaPlikow->topLevelItemCount() > 0;
    QDialog::done(result);
}

// Closes as accepted once the last row is gone, which leaves PozostalyUszkodzone false.
void frmListaPlikow::zamknijGdyPusta()
{
    if (lstListaPlikow->topLevelItemCount() == 0)
        done(QDialog::Accepted);
}

// The repair window runs modally on the stack and reads row BiezacyWiersz, which the caller has
// already set. Its "&Usuń plik" only raises a flag; the deletion runs here through cmdUsun_Click,
// which takes the selected row again.
void frmListaPlikow::napraw()
{
    frmNaprawaPlikow okno(this);
    okno.Form_Load();
    seams::execDialog(okno);
    const bool usun = okno.usunPlik;
    if (usun)
        cmdUsun_Click();
    // A confirmed repair removes its row and a delete removes one too, so the list may now be
    // empty; in that case it closes rather than re-sorting.
    if (lstListaPlikow->topLevelItemCount() == 0) {
        zamknijGdyPusta();
        return;
    }
    Form_Activate();
}

// Only the row count is checked here; the row comes from the BiezacyWiersz that the click handler
// stored.
void frmListaPlikow::lstListaPlikow_DblClick()
{
    if (lstListaPlikow->topLevelItemCount() > 0)
        napraw();
}

void frmListaPlikow::cmdPopraw_Click()
{
    globalne().BiezacyWiersz = pierwszyZaznaczony(lstListaPlikow);
    if (globalne().BiezacyWiersz > 0)
        napraw();
}

// The file is deleted first, and the row goes only if that succeeds, so a failed delete keeps the
// row. After the removal BiezacyWiersz is clamped to the new count: deleting row 3 of 3 leaves it
// at 2, while deleting row 1 of 3 leaves it at 1, which is now the former row 2.
void frmListaPlikow::cmdUsun_Click()
{
    if (lstListaPlikow->topLevelItemCount() == 0) {
        zamknijGdyPusta();
        return;
    }
    AdminGlobals& g = globalne();
    g.BiezacyWiersz = pierwszyZaznaczony(lstListaPlikow);
    if (g.BiezacyWiersz < 1)
        return;
    if (!usunPlikWiersza(NazwaPliku(g.BiezacyWiersz)))
        return;
    // takeTopLevelItem hands over the item, so it has to be deleted here.
    delete lstListaPlikow->takeTopLevelItem(g.BiezacyWiersz - 1);
    if (g.BiezacyWiersz > lstListaPlikow->topLevelItemCount())
        g.BiezacyWiersz = lstListaPlikow->topLevelItemCount();
    zamknijGdyPusta();
}

// ---- frmNaprawaPlikow --------------------------------------------------------

frmNaprawaPlikow::frmNaprawaPlikow(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmNaprawaPlikow");
    setWindowTitle("Edycja pliku");
    setModal(true);
    lblNazwaPliku = new QLabel(this);
    lblNazwaPliku->setObjectName("lblNazwaPliku");
    const PolaPracownika pola = utworzPolaPracownika(this);
    txtNumer = pola.numer;
    txtNazwisko = pola.nazwisko;
    txtImie = pola.imie;
    lblPlanPracy = new QLabel(this);
    lblPlanPracy->setObjectName("lblPlanPracy");
    lblPlanPracy->setWordWrap(true);
    lblGrupa = new QLabel(this);
    lblGrupa->setObjectName("lblGrupa");
    cmdOk = new okna::Przycisk("&Zatwierdź", this);
    cmdOk->setObjectName("cmdOk");
    cmdUsunPlik = new okna::Przycisk("&Usuń plik", this);
    cmdUsunPlik->setObjectName("cmdUsunPlik");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Nazwa pliku", this), 0, 0);
    grid->addWidget(lblNazwaPliku, 0, 1);
    ulozPolaPracownika(grid, 1, pola);
    grid->addWidget(new QLabel("Plan pracy", this), 4, 0);
    grid->addWidget(lblPlanPracy, 4, 1);
    grid->addWidget(new QLabel("Grupa:", this), 5, 0);
    grid->addWidget(lblGrupa, 5, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdUsunPlik);
    grid->addLayout(buttons, 6, 0, 1, 2);

    for (QLineEdit* e : {txtNumer, txtNazwisko, txtImie})
        e->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmNaprawaPlikow::cmdOk_Click);
    connect(cmdUsunPlik, &QPushButton::clicked, this, &frmNaprawaPlikow::cmdUsunPlik_Click);
}

// Columns 1 to 6 of the row fill the fields. The file name on disk comes from the data role and
// not from the shown text, because it is that name which gets deleted later.
void frmNaprawaPlikow::Form_Load()
{
    const int32_t r = globalne().BiezacyWiersz;
    lblNazwaPliku->setText(CzytajZListy(1, static_cast<int16_t>(r), kLista));
    staraNazwa_ = nazwaPlikuWiersza(r);
    txtNumer->setText(CzytajZListy(2, static_cast<int16_t>(r), kLista));
    txtNazwisko->setText(CzytajZListy(3, static_cast<int16_t>(r), kLista));
    txtImie->setText(CzytajZListy(4, static_cast<int16_t>(r), kLista));
    nazwaPlanu_ = CzytajZListy(5, static_cast<int16_t>(r), kLista).trimmed();
    lblGrupa->setText(CzytajZListy(6, static_cast<int16_t>(r), kLista));

    QString tag;
    if (QTreeWidget* l = lista(kLista); l && r >= 1 && r <= l->topLevelItemCount())
        tag = l->topLevelItem(r - 1)->data(0, kRolaZnacznika).toString();
    const std::string plany = globalne().kontekstDanych().wDanych("PLANY");
    // The plan's name is shown only when its .PLN file is found in the PLANY data folder.
    // Otherwise one of two texts is shown, chosen by the tag. nazwaPlanu_ keeps the list text in
    // every case, and cmdOk_Click writes that text.
    if (!nazwaPlanu_.isEmpty() && files::PlikIstniejeDoslownie(plany, nazwaPlanu_.toStdString() + ".PLN"))
        lblPlanPracy->setText(nazwaPlanu_);
    else if (tag == "1")
        lblPlanPracy->setText(QStringLiteral("Plik planu pracy nie istnieje."));
    else
        lblPlanPracy->setText(QStringLiteral("Odzyskanie nazwy planu pracy nie powiodło się. Uruchom "
                                             "edytor planów pracy i przydziel plan pracownikowi."));
    txtNumer->setFocus();
}

bool frmNaprawaPlikow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the three fields are watched, so every Enter here is taken.
            enterWPolachPracownika(watched, {txtNumer, txtNazwisko, txtImie}, cmdOk);
            // Returning true stops the key here, so it reaches neither the field nor the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNaprawaPlikow::uwaga(const QString& tekst, QLineEdit* pole)
{
    seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
    pole->setFocus();
}

// Closes as rejected; the list window sees usunPlik and deletes the file itself.
void frmNaprawaPlikow::cmdUsunPlik_Click()
{
    usunPlik = true;
    done(QDialog::Rejected);
}

// Checks run in this order: card number, first name, surname. Each failure shows a message,
// focuses the field concerned and returns without writing anything.
void frmNaprawaPlikow::cmdOk_Click()
{
    AdminGlobals& g = globalne();
    int16_t numer = 0;
    if (const QString blad = bladNumeruKarty(txtNumer->text(), numer); !blad.isEmpty()) {
        uwaga(blad, txtNumer);
        return;
    }
    const QString imie = txtImie->text().trimmed();
    if (imie.isEmpty()) {
        uwaga(QStringLiteral("Prosze wprowadzić imię pracownika."), txtImie);
        return;
    }
    const QString nazwisko = txtNazwisko->text().trimmed();
    if (nazwisko.isEmpty()) {
        uwaga(QStringLiteral("Prosze wprowadzić nazwisko pracownika."), txtNazwisko);
        return;
    }
    const QString grupa = lblGrupa->text().trimmed();

    // A true result means the number is taken. The field is then given the nearest free number,
    // or, when NajblizszyWolnyNumer returns a negative value, the user is told that no number is
    // left; either way nothing is saved.
    if (SprawdzKarte(numer)) {
        const int16_t n = NajblizszyWolnyNumer(numeryZListy(1), numer);
        if (n >= 0) {
            seams::messageBox(QStringLiteral("Numer karty jest już wykorzystywany przez innego pracownika.") +
                                  "\r" + QStringLiteral("Najbliższy wolny numer : ") + QString::number(n),
                              seams::Buttons::Ok, seams::Icon::Information, g.TytulProgramu, this);
            txtNumer->setText(QString::number(n));
        } else {
            seams::messageBox(QStringLiteral("Brak wolnego numeru karty.") + "\r" +
                                  QStringLiteral("Została utworzona maksymalna liczba kart."),
                              seams::Buttons::Ok, seams::Icon::Information, g.TytulProgramu, this);
        }
        txtNumer->setFocus();
        return;
    }

    // The repaired file never takes the place of another file.
    const QString nowaNazwa = nazwaPlikuPracownika(nazwisko, numer);
    // Keeping the same name means overwriting the damaged file itself, which is allowed; a
    // different name is refused when a file already exists at that path.
    const bool taSamaNazwa = platform::sameName(nowaNazwa.toStdString(), staraNazwa_);
    const std::string nowaSciezka =
        platform::resolvePath(platform::joinPath(katalogPracownikow(), nowaNazwa.toStdString()));
    struct stat st{};
    if (!taSamaNazwa && ::stat(nowaSciezka.c_str(), &st) == 0) {
        uwaga(QStringLiteral("Plik o tej nazwie już istnieje."), txtNumer);
        return;
    }

    admindata::EmployeeFile p;
    p.surname = admindata::do1250(nazwisko);
    p.firstName = admindata::do1250(imie);
    // An empty plan, or the list's no-plan text, is stored as kBrakPlanu; any other plan is stored
    // as its 1250 bytes.
    p.plan = nazwaPlanu_.isEmpty() || nazwaPlanu_ == QLatin1String(admindata::kBrakPlanuNaLiscie.data())
                 ? std::string(admindata::kBrakPlanu)
                 : admindata::do1250(nazwaPlanu_);
    p.group = admindata::do1250(grupa);
    // The new file starts with a single history entry: the current time and the card number.
    p.history.push_back({TimeToLong(), static_cast<uint16_t>(numer)});
    const int blad = zapiszCalyPlikPracownika(nowaNazwa, p);
    // A write error shows the file-error message and keeps the dialog open, with the old file and
    // its row unchanged.
    if (blad != 0) {
        globalne().PokazBladPliku(static_cast<int16_t>(blad), QString(), QString(), true);
        return;
    }
    // The path is resolved again after writing, and the text after the last '/' becomes the name
    // recorded in the new employee row.
    const std::string zapisana = platform::resolvePath(nowaSciezka);
    const std::string nazwaNaDysku = zapisana.substr(zapisana.find_last_of('/') + 1);

    // The old file is deleted only after a successful write, and only under a different name; with
    // the same name this would delete the file just written.
    if (!taSamaNazwa)
        usunPlikWiersza(staraNazwa_);

    if (QTreeWidget* l = lista(kLista); l && g.BiezacyWiersz >= 1 && g.BiezacyWiersz <= l->topLevelItemCount())
        delete l->takeTopLevelItem(g.BiezacyWiersz - 1);

    // When cel is 6 and the employee window is not loaded, n is 0 and the entry goes to row 1.
    // Otherwise the count of list 1 decides: with 5 rows there, n is 5 and the fields are written
    // to row 6.
    const uint8_t cel = g.ListaNaprawionych;
    QTreeWidget* pracownicy = oknoPracownikowZaladowane() || cel != 6 ? lista(1) : nullptr;
    const int16_t n = static_cast<int16_t>(pracownicy ? pracownicy->topLevelItemCount() : 0);
    WpiszDoListy(1, static_cast<int16_t>(n + 1), QString::fromStdString(textcode::NumerTrzycyfrowy(numer)), cel);
    WpiszDoListy(2, static_cast<int16_t>(n + 1), nazwisko, cel);
    WpiszDoListy(3, static_cast<int16_t>(n + 1), imie, cel);
    // Only when cel is not 6 and list 1 has reached row n+1 does that row (index n) also get its
    // file name on disk and the plan tag.
    if (cel != 6 && pracownicy && n + 1 <= pracownicy->topLevelItemCount()) {
        QTreeWidgetItem* item = pracownicy->topLevelItem(n);
        listy::UstawPlikWiersza(item, nazwaNaDysku);
        item->setData(1, kRolaZnacznika, admindata::z1250(p.plan));
    }
    done(QDialog::Accepted);
}

} // namespace admin
