/*
 * Two windows for the RFID card list. frmRFID shows card number, dotted RFID number, first name
 * and surname. WczytajRFID and ZapiszRFID are given the window itself, whose row methods (wyczysc,
 * dodaj, liczbaWierszy, wiersz) move rows in and out. Closing saves unless the load left the list
 * read-only. frmDodajRFID is the modal add/edit dialog: it checks a card from 1 to 999 and five
 * parts from 1 to 255, then hands back KartaRFID and NumerRFID, with Anulowano telling a cancel.
 * Add, edit and delete turn sorting off while they change rows and on again afterwards, which
 * re-sorts by the last clicked column.
 */
#include "frm_rfid.h"

#include "globalne.h"
#include "rejestr_okien.h"
#include "lista.h"
#include "listy/porzadek.h"
#include "admindata/pracownicy.h"
#include "textcode/textcode.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace admin {
namespace {

// The number under which the list helpers know lstRFID.
constexpr uint8_t kLista = 8;
// Only rows that came from the loader carry a raw record; rows made in the window have none, so
// wiersz returns an empty array for them.
constexpr int kRolaSurowa = Qt::UserRole;  // a record kept as read (admindata::WierszRFID::surowy)
const QString kNieznany = QStringLiteral("??????????????");

bool klawiszEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

// Spaces are trimmed and the text is parsed in the C locale with group separators rejected.
// Examples: "1,000" fails, "2.5" gives 2, "3.5" gives 4, and anything above 1e9 in magnitude
// fails.
std::optional<int32_t> liczbaZPola(const QString& text)
{
    const QString t = textcode::trimSpaces(text);
    if (t.isEmpty())
        return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(value));
}

// ---- frmDodajRFID -------------------------------------------------------------

frmDodajRFID::frmDodajRFID(QTreeWidget* lista, bool edycja, QWidget* parent)
    : DialogEscPoZwolnieniu(parent), EdycjaRFID(edycja), lista_(lista)
{
    setObjectName("frmDodajRFID");
    setWindowTitle("RFID");
    lblNrKarty = new QLabel("Numer karty", this);
    lblNrKarty->setObjectName("lblNrKarty");
    lblNrRFID = new QLabel("Numer RFID", this);
    lblNrRFID->setObjectName("lblNrRFID");
    txtNrKarty = new QLineEdit(this);
    txtNrKarty->setObjectName("txtNrKarty");
    txtNrKarty->installEventFilter(this);
    cmdRND = new okna::Przycisk("&RND", this);
    cmdRND->setObjectName("cmdRND");
    cmdOk = new okna::Przycisk("&OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    // Enter in a field only moves on; a focused button takes Enter.
    cmdRND->setAutoDefault(false);
    cmdAnuluj->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblNrKarty, 0, 0, 1, 5);
    grid->addWidget(txtNrKarty, 1, 0, 1, 4);
    grid->addWidget(cmdRND, 1, 4);
    grid->addWidget(lblNrRFID, 2, 0, 1, 5);
    // Each of the five parts is its own field, limited to three characters, with its position 0..4
    // stored in the Index property.
    for (int i = 0; i < 5; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName("txtNrRFID");
        field->setProperty("Index", i);
        field->setMaxLength(3);
        field->installEventFilter(this);
        txtNrRFID[static_cast<size_t>(i)] = field;
        grid->addWidget(field, 3, i);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnuluj);
    grid->addLayout(buttons, 4, 0, 1, 5);

    // Tab follows the screen: the card and the random fill beside it, the
    // five parts, then the buttons.
    UstawKolejnoscTab({txtNrKarty, cmdRND, txtNrRFID[0], txtNrRFID[1], txtNrRFID[2], txtNrRFID[3],
                       txtNrRFID[4], cmdOk, cmdAnuluj});

    connect(cmdOk, &QPushButton::clicked, this, &frmDodajRFID::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmDodajRFID::cmdAnuluj_Click);
    connect(cmdRND, &QPushButton::clicked, this, &frmDodajRFID::cmdRND_Click);
}

void frmDodajRFID::cmdOk_Click()
{
    const QString& title = globalne().TytulProgramu;
    auto blad = [&](const QString& text, QLineEdit* field) {
        seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Information, title, this);
        field->setFocus();
    };
    // The card.
    const std::optional<int32_t> card = liczbaZPola(txtNrKarty->text());
    if (!card || *card < 1 || *card > 999) {
        blad("Błąd wpisu w polu numeru karty.", txtNrKarty);
        return;
    }
    // The parts, first to fifth.
    QStringList parts;
    for (QLineEdit* field : txtNrRFID) {
        const std::optional<int32_t> part = liczbaZPola(field->text());
        if (!part || *part < 1 || *part > 255) {
            blad("Błąd wpisu w polu numeru RFID.", field);
            return;
        }
        // Each part is written as three digits, so parts 1, 22, 5, 200 and 17 become
        // "001.022.005.200.017" once joined below.
        parts << textcode::trzyCyfry(*part);
    }
    // A new assignment needs a card that has none yet.
    if (!EdycjaRFID && lista_) {
        for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
            if (liczbaZPola(lista_->topLevelItem(i)->text(0)) == card) {
                blad("Błąd wpisu w polu numeru karty. Numer karty ma przydzielony numer RFID.", txtNrKarty);
                return;
            }
        }
    }
    // Accepted: the caller takes the card and the dotted number.
    KartaRFID = static_cast<int16_t>(*card);
    NumerRFID = parts.join('.');
    Anulowano = false;
    accept();
}

void frmDodajRFID::cmdAnuluj_Click() { reject(); }

// Escape and closing the window also come here, so every way out without OK sets Anulowano.
void frmDodajRFID::reject()
{
    Anulowano = true;
    QDialog::reject();
}

void frmDodajRFID::cmdRND_Click()
{
    QRandomGenerator* rnd = QRandomGenerator::global();
    // A random value in [0,1) times the bound, truncated, gives a card from 0 to 998 and parts
    // from 0 to 254; cmdOk_Click rejects 0.
    txtNrKarty->setText(QString::number(static_cast<int>(rnd->generateDouble() * 999)));
    for (QLineEdit* field : txtNrRFID)
        field->setText(QString::number(static_cast<int>(rnd->generateDouble() * 255)));
}

bool frmDodajRFID::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves from the card to the first part, from each part to the next, and from the last
    // part to OK. The event is consumed, so it never reaches the dialog's default handling.
    if (event->type() == QEvent::KeyPress && klawiszEnter(static_cast<QKeyEvent*>(event)->key())) {
        if (watched == txtNrKarty) {
            txtNrRFID[0]->setFocus();
            return true;
        }
        for (size_t i = 0; i < txtNrRFID.size(); ++i) {
            if (watched == txtNrRFID[i]) {
                if (i + 1 < txtNrRFID.size())
                    txtNrRFID[i + 1]->setFocus();
                else
                    cmdOk->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- frmRFID --------------------------------------------------------------------

frmRFID::frmRFID(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmRFID");
    setWindowTitle("Administrator - lista kart RFID");
    // The window sorts the list (by the title last clicked), the view never does.
    lstRFID = listy::ListaRaportu("lstRFID", {"Nr.krt.", "Nr.RFID", "Imię", "Nazwisko"}, this,
                                  {.zaznaczanie = QAbstractItemView::ExtendedSelection,
                                   .naglowek = listy::Naglowek::ZeStrzalka});
    lstRFID->installEventFilter(this);
    KolumnyWedlugZawartosci(lstRFID);

    auto button = [this](const char* name, const QString& text) { return przycisk(name, text, this); };
    cmdDodaj = button("cmdDodaj", "&Dodaj");
    cmdUsun = button("cmdUsun", "&Usuń");
    cmdEdytuj = button("cmdEdytuj", "&Edytuj");
    cmdWyjdz = button("cmdWyjdz", "&Zamknij");
    // The filter watches the list and these three buttons so the window's list keys work from
    // them.
    for (QPushButton* b : {cmdDodaj, cmdUsun, cmdWyjdz})
        b->installEventFilter(this);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdDodaj);
    buttons->addWidget(cmdUsun);
    buttons->addWidget(cmdEdytuj);
    buttons->addStretch();
    buttons->addWidget(cmdWyjdz);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstRFID);
    layout->addLayout(buttons);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmRFID::cmdDodaj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmRFID::cmdUsun_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmRFID::cmdEdytuj_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmRFID::cmdWyjdz_Click);
    connect(lstRFID, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdytuj_Click(); });
    connect(lstRFID->header(), &QHeaderView::sectionClicked, this, &frmRFID::lstRFID_ColumnClick);

    // The list helpers reach the list through the window registry.
    ZarejestrujListe(kLista, [] { return seams::programWindows().get<frmRFID>().lstRFID; });
}

void frmRFID::Form_Load()
{
    // On load the list sorts by the card column.
    kolumnaSortowania_ = 0;
    ustawSortowanie(true);
}

void frmRFID::Otworz(QWidget* glowne)
{
    frmRFID& okno = seams::programWindows().get<frmRFID>();
    // The main window comes back when the list window emits zamkniety. With glowne as receiver,
    // the connection ends if glowne is destroyed.
    if (glowne)
        connect(&okno, &frmRFID::zamkniety, glowne, &QWidget::show);
    // The load result is stored before the window shows, so the edit buttons already match it on
    // the first showing.
    okno.ustawWynikWczytania(admindata::WczytajRFID(globalne().kontekstDanych(), okno));
    okno.show();
}

void frmRFID::ustawWynikWczytania(admindata::WynikRFID wynik)
{
    wynik_ = wynik;
    const bool edit = !tylkoDoOdczytu();
    cmdDodaj->setEnabled(edit);
    cmdUsun->setEnabled(edit);
    cmdEdytuj->setEnabled(edit);
}

void frmRFID::ustawSortowanie(bool wlaczone)
{
    sortowanie_ = wlaczone;
    // Turning sorting off does not undo the order; it only stops dodaj and the edits from
    // re-sorting.
    if (wlaczone)
        lstRFID->sortItems(kolumnaSortowania_, Qt::AscendingOrder);
}

void frmRFID::wyczysc() { lstRFID->clear(); }

void frmRFID::dodaj(const admindata::WierszRFID& w)
{
    auto* item = new listy::Wiersz(QStringList{w.karta, w.rfid, w.imie, w.nazwisko});
    if (!w.surowy.isEmpty())
        item->setData(0, kRolaSurowa, w.surowy);
    lstRFID->addTopLevelItem(item);
    // With sorting on, each added row re-sorts the whole list, always ascending.
    if (sortowanie_)
        lstRFID->sortItems(kolumnaSortowania_, Qt::AscendingOrder);
}

int32_t frmRFID::liczbaWierszy() { return lstRFID->topLevelItemCount(); }

admindata::WierszRFID frmRFID::wiersz(int32_t row)
{
    admindata::WierszRFID w;
    // row is 1-based; a row out of range gets a null item, and an empty WierszRFID is returned.
    if (const QTreeWidgetItem* item = lstRFID->topLevelItem(row - 1)) {
        w.karta = item->text(0);
        w.rfid = item->text(1);
        w.imie = item->text(2);
        w.nazwisko = item->text(3);
        w.surowy = item->data(0, kRolaSurowa).toByteArray();
    }
    return w;
}

void frmRFID::lstRFID_ColumnClick(int column)
{
    kolumnaSortowania_ = column;
    // Every click sorts ascending; clicking the same title again does not reverse the order.
    lstRFID->sortItems(column, Qt::AscendingOrder);
}

void frmRFID::wypelnijWiersz(int position, int16_t karta, const QString& numer)
{
    QString imie;
    QString nazwisko;
    // When the card's name cannot be read, both name columns show kNieznany.
    if (!admindata::CzytajNazwiskoKarty(globalne().kontekstDanych(), karta, imie, nazwisko)) {
        imie = kNieznany;
        nazwisko = kNieznany;
    }
    auto* item = new listy::Wiersz(QStringList{textcode::trzyCyfry(karta), numer, imie, nazwisko});
    lstRFID->insertTopLevelItem(position, item);
    // The columns fit the new row too, not only the rows the window opened with.
    DopasujKolumny(lstRFID);
    // The new row ends up as the only selected row and the current one.
    lstRFID->clearSelection();
    item->setSelected(true);
    lstRFID->setCurrentItem(item);
}

void frmRFID::cmdDodaj_Click()
{
    if (tylkoDoOdczytu())
        return;
    // The rows keep their places until the new one is in among them.
    ustawSortowanie(false);
    frmDodajRFID dialog(lstRFID, false, this);
    QPointer<frmRFID> self(this);
    seams::execDialog(dialog);
    if (!self)
        return;
    if (dialog.Anulowano) {
        ustawSortowanie(true);
        return;
    }
    // The new row goes before the first selected row, else before the last
    // row, else first.
    int position = 0;
    const int rows = lstRFID->topLevelItemCount();
    if (rows > 0) {
        position = rows - 1;
        for (int i = 0; i < rows; ++i)
            if (lstRFID->topLevelItem(i)->isSelected()) {
                position = i;
                break;
            }
    }
    wypelnijWiersz(position, dialog.KartaRFID, dialog.NumerRFID);
    ustawSortowanie(true);
    lstRFID->setFocus();
}

void frmRFID::cmdEdytuj_Click()
{
    if (tylkoDoOdczytu())
        return;
    // The first selected row is edited; the rows keep their places until it
    // is written back.
    ustawSortowanie(false);
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < lstRFID->topLevelItemCount() && !item; ++i)
        if (lstRFID->topLevelItem(i)->isSelected())
            item = lstRFID->topLevelItem(i);
    if (!item) {
        ustawSortowanie(true);
        return;
    }
    // A row whose RFID number does not read as five numbers is not edited.
    std::array<uint8_t, 5> bytes{};
    // The edit is dropped silently, and sorting turned back on, when the RFID text does not
    // convert into five bytes.
    if (!admindata::KonwertujRFID(item->text(1), bytes)) {
        ustawSortowanie(true);
        return;
    }
    // The dialog opens with the row's card and the five parts of its number.
    frmDodajRFID dialog(lstRFID, true, this);
    // A card column that does not parse opens the dialog with 0.
    dialog.txtNrKarty->setText(textcode::trzyCyfry(liczbaZPola(item->text(0)).value_or(0)));
    for (size_t i = 0; i < bytes.size(); ++i)
        dialog.txtNrRFID[i]->setText(QString::number(bytes[i]));
    // The window may be closed and released while the modal dialog runs; the QPointer then reads
    // null and nothing more is touched.
    QPointer<frmRFID> self(this);
    seams::execDialog(dialog);
    if (!self)
        return;
    if (dialog.Anulowano) {
        ustawSortowanie(true);
        return;
    }
    // The edited row is written again where it stood.
    const int position = lstRFID->indexOfTopLevelItem(item);
    delete item;
    wypelnijWiersz(position, dialog.KartaRFID, dialog.NumerRFID);
    ustawSortowanie(true);
}

void frmRFID::cmdUsun_Click()
{
    if (tylkoDoOdczytu())
        return;
    ustawSortowanie(false);
    const QList<QTreeWidgetItem*> selected = lstRFID->selectedItems();
    // qDeleteAll also removes the items from the tree; with nothing selected, nothing changes.
    qDeleteAll(selected);
    ustawSortowanie(true);
}

void frmRFID::cmdWyjdz_Click() { close(); }

void frmRFID::closeEvent(QCloseEvent* event)
{
    // zamkniete_ keeps a second close from saving again: after zamknijOkno has run, a close is
    // only accepted.
    if (!zamkniete_) {
        // A list whose file could not be read is not written over the file.
        if (!tylkoDoOdczytu())
            admindata::ZapiszRFID(globalne().kontekstDanych(), *this, wynik_);
        // zamknijOkno hides the window, emits zamkniety so the main window shows, then releases
        // the window.
        zamknijOkno();
    }
    event->accept();
}

void frmRFID::zamknijOkno()
{
    if (zamkniete_)
        return;
    zamkniete_ = true;
    hide();
    emit zamkniety();
    zwolnijOkno(this);
}

void frmRFID::keyReleaseEvent(QKeyEvent* event)
{
    // Keys that klawiszOknaListy handles are consumed here; any other key goes to QWidget.
    if (klawiszOknaListy(*this, event->key()))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

bool frmRFID::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the list edits the first selected row. It acts on key release, like the
        // window's other list keys.
        if (watched == lstRFID && klawiszEnter(key)) {
            cmdEdytuj_Click();
            return true;
        }
        if (klawiszOknaListy(*this, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace admin
