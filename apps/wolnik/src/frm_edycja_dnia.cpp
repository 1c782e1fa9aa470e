/*
 * Runs the modal dialog that adds a day off to the main window's list or replaces the row being
 * edited. The caller fills the controls and sets TrybEdycji and BiezacyWiersz in the shared
 * globals. Form_Activate then sets the caption. cmdOk_Click checks the input, removes the edited
 * row, inserts the new one in date order and selects it. Each row keeps its date as a MinuteTime
 * under frmRoot::kRolaDaty, and the clash check and the ordering compare that value, not the shown
 * text. The event filter handles keys on the child controls, and enterZuzyty_ carries state from
 * an Enter press to its release.
 */
#include "frm_edycja_dnia.h"

#include "frm_root.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "okna/pole_daty.h"
#include "okna/widzety.h"
#include "pozostale.h"
#include "seams/seams.h"
#include "textcode/minuty.h"
#include "textcode/qtext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wolnik {
namespace {

// A row without a stored date reads as 0, since an empty QVariant converts to 0.
int32_t dataWiersza(const QTreeWidgetItem* item) { return item->data(0, frmRoot::kRolaDaty).toInt(); }

// The day-and-month key: the MinuteTime of that day and month in 2000.
int32_t kluczDnia(int32_t minuty)
{
    const libbind::VelbaseApi& vb = libbind::velbase();
    int32_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    vb.ZGRB_LongToDate(minuty, &year, &month, &day, &hour, &minute);
    // Rebuilding the date at 00:00 of 2000 drops the year, hour and minute, so 05-05-2021 and
    // 05-05-2030 give the same key; 2000 is a leap year, so 29-02 keeps its own key.
    return vb.ZGRB_DateToLong(2000, month, day, 0, 0);
}

} // namespace

frmEdycjaDnia::frmEdycjaDnia(QTreeWidget* lista, QWidget* parent)
    : DialogEscPoZwolnieniu(parent), lista_(lista)
{
    setObjectName("frmEdycjaDnia");
    lblData = okna::etykieta("lblData", "Data", this);
    dtpData = new okna::PoleDaty(this);
    dtpData->setObjectName("dtpData");
    dtpData->setDisplayFormat("dd-MM-yyyy");
    // Only dates in 2000–2099 can be picked; 01-01-2000 is also the date cmdDodaj_Click falls back
    // to.
    dtpData->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    dtpData->setDate(QDate(2000, 1, 1));
    chkCykl = new QCheckBox("Dzień występuje cyklicznie", this);
    chkCykl->setObjectName("chkCykl");
    lblOpis = okna::etykieta("lblOpis", "Opis dnia wolnego :", this);
    txtOpis = new QLineEdit(this);
    txtOpis->setObjectName("txtOpis");
    txtOpis->setMaxLength(80);
    cmdOk = okna::przycisk("cmdOk", "&Ok", this);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);
    for (QPushButton* b : {cmdOk, cmdAnuluj}) {
        b->setAutoDefault(false);  // Enter moves the focus, it presses nothing
        b->setDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(lblData, 0, 0);
    grid->addWidget(dtpData, 0, 1);
    grid->addWidget(chkCykl, 1, 1);
    grid->addWidget(lblOpis, 2, 0, 1, 2);
    grid->addWidget(txtOpis, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(dtpData, chkCykl);
    setTabOrder(chkCykl, txtOpis);
    setTabOrder(txtOpis, cmdOk);
    setTabOrder(cmdOk, cmdAnuluj);

    // The dialog filters the key events of these five controls before they get them, which is how
    // eventFilter reroutes Enter.
    for (QWidget* w : {static_cast<QWidget*>(dtpData), static_cast<QWidget*>(chkCykl),
                       static_cast<QWidget*>(txtOpis), static_cast<QWidget*>(cmdOk),
                       static_cast<QWidget*>(cmdAnuluj)})
        w->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaDnia::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaDnia::cmdAnuluj_Click);
}

void frmEdycjaDnia::Form_Activate()
{
    // TrybEdycji must already be set when this runs; frmRoot sets it before pokazDialog.
    setWindowTitle(globalne().TrybEdycji ? "Edycja dnia wolnego" : "Dodaj dzień wolny");
    dtpData->setFocus();
}

void frmEdycjaDnia::cmdOk_Click()
{
    WolnikGlobals& g = globalne();
    const QDate date = dtpData->date();
    // A description made only of spaces counts as missing.
    if (textcode::trimSpaces(txtOpis->text()).isEmpty()) {
        PokazKomunikat(3);
        txtOpis->setFocus();
        return;
    }
    // The chosen date becomes the MinuteTime of its 00:00, the same form the rows store.
    const int32_t d = textcode::minutyDnia(date);
    if (SprawdzDate(d, g.TrybEdycji)) {
        seams::messageBox("Data istnieje na liście dni wolnych.", seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, this);
        return;
    }
    // The edited row (BiezacyWiersz, counted from 1) is removed before the insert, so WpiszDate
    // orders the new row among the other rows only and ZaznaczDate cannot select the old one.
    if (g.TrybEdycji)
        delete lista_->takeTopLevelItem(g.BiezacyWiersz - 1);
    WpiszDate(d);
    ZaznaczDate(d);
    // Zmiana makes the exit ask about saving; the file stays unchanged until the main window's
    // save.
    g.Zmiana = true;
    accept();
}

void frmEdycjaDnia::cmdAnuluj_Click() { reject(); }

bool frmEdycjaDnia::SprawdzDate(int32_t d, bool edycja) const
{
    const int count = lista_->topLevelItemCount();
    if (count == 0)
        return false;
    const int32_t k1 = kluczDnia(d);
    const bool nowyRoczny = chkCykl->isChecked();
    for (int r = 0; r < count; ++r) {
        const QTreeWidgetItem* item = lista_->topLevelItem(r);
        // In edit mode every selected row is skipped, so an edited day never clashes with itself.
        if (edycja && item->isSelected())
            continue;
        if (dataWiersza(item) == d)
            return true;
        const int32_t k2 = kluczDnia(dataWiersza(item));
        const bool wierszRoczny = item->text(2).compare("Roczny", Qt::CaseInsensitive) == 0;
        // A listed annual day blocks a one-off day with the same day and month in any year: an
        // annual 01-05-2000 refuses a one-off 01-05-2024.
        if (wierszRoczny && !nowyRoczny) {
            if (k1 == k2)
                return true;
        } else if (k1 == k2) {
            // Otherwise a matching day and month clashes when adding against an unselected row, or
            // when an edit makes the day annual: with a one-off 24-12-2020 listed, editing a day
            // into an annual 24-12 is refused, but a one-off edit is allowed.
            if ((!item->isSelected() && !edycja) || (nowyRoczny && edycja))
                return true;
        }
    }
    return false;
}

void frmEdycjaDnia::WpiszDate(int32_t d)
{
    // Positions count from 1; count + 1 puts the new row after the last one, when every listed
    // date is earlier.
    int position = lista_->topLevelItemCount() + 1;
    for (int r = 0; r < lista_->topLevelItemCount(); ++r) {
        // With stored dates 100 and 300 and d = 200, position becomes 2 and the new row lands
        // between them.
        if (dataWiersza(lista_->topLevelItem(r)) >= d) {
            position = r + 1;
            break;
        }
    }
    // Column 1 inserts the row, and columns 2 and 3 then fill that same row, so these calls must
    // stay in this order.
    WpiszDoListy(lista_, 1, position, dtpData->date().toString("dd-MM-yyyy"));
    WpiszDoListy(lista_, 2, position, txtOpis->text());
    WpiszDoListy(lista_, 3, position, chkCykl->isChecked() ? "Roczny" : "--------");
    lista_->topLevelItem(position - 1)->setData(0, frmRoot::kRolaDaty, d);
}

void frmEdycjaDnia::ZaznaczDate(int32_t d)
{
    // Rows selected before the dialog opened (a day added earlier among them)
    // lose their selection, so "Usuń" and "Edytuj" act on this day alone.
    lista_->clearSelection();
    QTreeWidgetItem* pierwszy = nullptr;
    for (int r = 0; r < lista_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lista_->topLevelItem(r);
        if (dataWiersza(item) == d) {
            item->setSelected(true);
            if (!pierwszy)
                pierwszy = item;
        }
    }
    // The day becomes the list's current row without touching the selection.
    if (pierwszy)
        lista_->setCurrentItem(pierwszy, 0, QItemSelectionModel::NoUpdate);
}

void frmEdycjaDnia::PokazKomunikat(int numer)
{
    // Any number other than 3 shows nothing.
    if (numer == 3)
        seams::messageBox("Brak opisu.", seams::Buttons::Ok, seams::Icon::Information,
                          globalne().TytulProgramu, this);
}

bool frmEdycjaDnia::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves the focus from the date to the check box, then to the description, then to OK.
    // Down from the description also goes to OK, and Up returns to the date.
    if (event->type() == QEvent::KeyPress) {
        const Qt::Key key = klawisz(static_cast<QKeyEvent*>(event));
        QWidget* next = nullptr;
        if (watched == dtpData && enter(key))
            next = chkCykl;
        else if (watched == chkCykl && enter(key))
            next = txtOpis;
        else if (watched == txtOpis && (enter(key) || key == Qt::Key_Down))
            next = cmdOk;
        else if (watched == txtOpis && key == Qt::Key_Up)
            next = dtpData;
        if (next) {
            // The release of this Enter lands on the next control: it is spent.
            enterZuzyty_ = enter(key);
            next->setFocus();
            return true;
        }
        // Enter pressed on a button is swallowed so that it does not click the button.
        if ((watched == cmdOk || watched == cmdAnuluj) && enter(key))
            return true;  // the buttons act on the release
    } else if (event->type() == QEvent::KeyRelease && enter(klawisz(static_cast<QKeyEvent*>(event)))) {
        // The release of a spent Enter is swallowed once, whichever control has the focus by then.
        if (enterZuzyty_) {
            enterZuzyty_ = false;
            return true;
        }
        // Enter released on OK moves the focus to Anuluj, and on Anuluj back to the date, so Enter
        // never clicks either button.
        if (watched == cmdOk) {
            cmdAnuluj->setFocus();
            return true;
        }
        if (watched == cmdAnuluj) {
            dtpData->setFocus();
            return true;
        }
    }
    // All other events, Esc among them, go to the base dialog.
    return DialogEscPoZwolnieniu::eventFilter(watched, event);
}

void frmEdycjaDnia::keyPressEvent(QKeyEvent* event)
{
    // An Enter that reaches the dialog itself, not one of the filtered controls, is consumed.
    if (enter(klawisz(event))) {
        event->accept();  // never the default button
        return;
    }
    DialogEscPoZwolnieniu::keyPressEvent(event);
}

void frmEdycjaDnia::keyReleaseEvent(QKeyEvent* event)
{
    // Enter released anywhere else sends the focus back to the date.
    if (enter(klawisz(event))) {
        event->accept();
        dtpData->setFocus();
        return;
    }
    DialogEscPoZwolnieniu::keyReleaseEvent(event);
}

} // namespace wolnik
