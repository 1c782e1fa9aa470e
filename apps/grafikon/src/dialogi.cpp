/*
 * Holds the plan editor's two modal dialogs: frmNowyPlan creates a plan, and frmZmianaZakresu sets
 * the range of the open one. Both open through pokaz, which remembers the pickers' dates and
 * disables the editor. OK updates the editor and enables it again. Cancel, Escape or closing goes
 * through anuluj, which restores the dates and also enables the editor. frmNowyPlan checks the
 * name, refuses an existing file and takes the plan's lock before writing anything. On a failure
 * it releases that lock and reports through odmowa.
 */
#include "dialogi.h"

#include "blokada/blokada.h"
#include "czas.h"
#include "frm_edytor.h"
#include "globalne.h"
#include "harmonogramy.h"
#include "odczyty.h"
#include "zapis.h"

#include "libbind/libbind.h"
#include "okna/pole_daty.h"
#include "okna/widzety.h"
#include "seams/seams.h"

#include <platform/cp1250.h>
#include <platform/file.h>
#include <platform/paths.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace grafikon {

namespace {

okna::PoleDaty* picker(const QString& nazwa, QWidget* rodzic)
{
    auto* d = new okna::PoleDaty(rodzic);
    d->setObjectName(nazwa);
    d->setDisplayFormat("dd-MM-yyyy");
    d->setDateRange(kPierwszaData, kOstatniaData);
    // The picker starts on 1 January of the current year, or on the first allowed date when the
    // system date is invalid.
    d->setDate(QDate::currentDate().isValid() ? QDate(QDate::currentDate().year(), 1, 1) : kPierwszaData);
    return d;
}

// The messages here break lines with a bare carriage return.
const QString kCR = QStringLiteral("\r");

// A range dialog given up: its pickers back on the range they showed when it
// opened (no change signal), the editor taking input again.
void anuluj(okna::PoleDaty& od, okna::PoleDaty& doDnia, const QDate& pamietaneOd, const QDate& pamietaneDo,
            QWidget& edytor)
{
    {
        // The blockers end at the inner brace, before the editor is enabled again.
        const QSignalBlocker a(&od), b(&doDnia);
        od.setDate(pamietaneOd);
        doDnia.setDate(pamietaneDo);
    }
    edytor.setEnabled(true);
    globalne().PomijajWyborPlanu = false;
}

} // namespace

QString BladNazwyPlanu(const QString& nazwa)
{
    // Separators get their own message first. An empty name passes here; cmdOk_Click rejects it
    // before it gets this far.
    if (nazwa.contains(u':') || nazwa.contains(u'\\') || nazwa.contains(u'/'))
        return QStringLiteral("Nazwa nie może zawierać znaków :,\\,/");
    // What no plan file name can hold, so "<BRAK>" and "****" never become plans.
    static const QString kZakazane = QStringLiteral("*?<>\"|");
    // A leading dot is refused as well.
    bool zly = nazwa.startsWith(u'.');
    for (const QChar c : nazwa) {
        // A character is refused if it is forbidden, a control character, DEL, outside CP1250
        // (unicodeToCp1250 below zero) or a surrogate half. So "Plan?" and any character outside
        // the BMP are refused.
        if (kZakazane.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            platform::unicodeToCp1250(c.unicode()) < 0 || c.isSurrogate())
            zly = true;
    }
    return zly ? QStringLiteral("Nazwa zawiera niedozwolony znak.") : QString();
}

// ---- frmNowyPlan ------------------------------------------------------------

frmNowyPlan::frmNowyPlan(frmEdytorPlanuPracy& edytor) : QDialog(nullptr), edytor_(edytor)
{
    setObjectName("frmNowyPlan");
    setWindowTitle("Nowy plan");
    setModal(true);
    // Grid rows: name, copy source, no-plan flag, range, buttons.
    auto* u = new QGridLayout(this);
    txtNazwa = new QLineEdit(this);
    txtNazwa->setObjectName("txtNazwa");
    chkUtworz = new QCheckBox("&Utwórz z istniejącego", this);
    chkUtworz->setObjectName("chkUtworz");
    cboPlany = new QComboBox(this);
    cboPlany->setObjectName("cboPlany");
    chkBezPlanu = new QCheckBox("Bez planu pracy", this);
    chkBezPlanu->setObjectName("chkBezPlanu");
    dtpOd = picker("dtpOd", this);
    dtpDo = picker("dtpDo", this);
    // A start finished past the end, or an end before the start, snaps to the other.
    okna::UporzadkujZakres(*dtpOd, *dtpDo);
    cmdOk = okna::przycisk("cmdOk", "&Ok", this);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);
    u->addWidget(okna::etykieta("lblNazwa", "Nazwa planu pracy:", this), 0, 0);
    u->addWidget(txtNazwa, 0, 1, 1, 3);
    u->addWidget(chkUtworz, 1, 0);
    u->addWidget(cboPlany, 1, 1, 1, 3);
    u->addWidget(chkBezPlanu, 2, 0);
    u->addWidget(okna::etykieta("lblOd", "Obowiązuje od:", this), 3, 0);
    u->addWidget(dtpOd, 3, 1);
    u->addWidget(okna::etykieta("lblDo", "do", this), 3, 2);
    u->addWidget(dtpDo, 3, 3);
    u->addWidget(cmdOk, 4, 2);
    u->addWidget(cmdAnuluj, 4, 3);
    // Enter walks the fields (eventFilter); no button may take it from a
    // field, so neither is the dialog's default, nor can become it.
    cmdOk->setAutoDefault(false);
    cmdAnuluj->setAutoDefault(false);
    // Only these six input controls are filtered. Enter on a button is left to the button.
    for (QWidget* w : {static_cast<QWidget*>(txtNazwa), static_cast<QWidget*>(chkUtworz),
                       static_cast<QWidget*>(cboPlany), static_cast<QWidget*>(chkBezPlanu),
                       static_cast<QWidget*>(dtpOd), static_cast<QWidget*>(dtpDo)})
        w->installEventFilter(this);
    connect(chkUtworz, &QCheckBox::clicked, this, &frmNowyPlan::chkUtworz_Click);
    connect(chkBezPlanu, &QCheckBox::clicked, this, &frmNowyPlan::chkBezPlanu_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmNowyPlan::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmNowyPlan::cmdAnuluj_Click);
}

QWidget* frmNowyPlan::poEnter(const QObject* pole) const
{
    // The first enabled control of the list, the last one when none is.
    auto pierwszy = [](std::initializer_list<QWidget*> kolejne) {
        for (QWidget* w : kolejne)
            if (w->isEnabled())
                return w;
        // Every call passes at least two controls, so taking the last is always valid. With no
        // plans both chkUtworz and cboPlany are disabled, so Enter on txtNazwa goes to
        // chkBezPlanu.
        return *std::prev(kolejne.end());
    };
    if (pole == txtNazwa)
        return pierwszy({chkUtworz, cboPlany, chkBezPlanu});
    if (pole == chkUtworz)
        return pierwszy({cboPlany, chkBezPlanu});
    if (pole == cboPlany)
        return pierwszy({chkBezPlanu, dtpOd, cmdOk});
    if (pole == chkBezPlanu)
        return pierwszy({dtpOd, cmdOk});
    if (pole == dtpOd)
        return dtpDo;
    if (pole == dtpDo)
        return cmdOk;
    // For any other object, nullptr lets eventFilter hand the key on to QDialog.
    return nullptr;
}

bool frmNowyPlan::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(zdarzenie)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            if (QWidget* dalej = poEnter(obiekt)) {
                // A date being typed is finished by the field losing the focus.
                dalej->setFocus(Qt::OtherFocusReason);
                // Returning true consumes the key, so it does not also reach the field.
                return true;
            }
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void frmNowyPlan::pokaz()
{
    // These dates are what anuluj restores if the dialog is given up.
    pamietaneOd_ = dtpOd->date();
    pamietaneDo_ = dtpDo->date();
    edytor_.setEnabled(false);
    cboPlany->setEnabled(false);
    cboPlany->clear();
    // Copies every plan name but the editor's last entry. That entry stays last because the
    // editor's names are always inserted at count() - 1.
    for (int i = 0; i + 1 < edytor_.cboPlany->count(); ++i)
        cboPlany->addItem(edytor_.cboPlany->itemText(i));
    chkUtworz->setChecked(false);
    chkBezPlanu->setChecked(false);
    txtNazwa->clear();
    setEnabled(true);
    odswiez();
    txtNazwa->setFocus();
    seams::execDialog(*this);
}

void frmNowyPlan::odswiez()
{
    // With no plans nothing can be copied, so the copy option is unchecked and disabled.
    if (cboPlany->count() == 0) {
        cboPlany->setEnabled(false);
        chkUtworz->setEnabled(false);
        chkUtworz->setChecked(false);
    } else {
        chkUtworz->setEnabled(true);
    }
    chkBezPlanu->setEnabled(true);
    // A copy takes its type and range from the source plan (cmdOk_Click), so the type box and the
    // dates are off. A plan without a work plan gets a fixed range, so the dates are off for it
    // too.
    const bool kopia = chkUtworz->isChecked();
    cboPlany->setEnabled(kopia);
    dtpOd->setEnabled(!kopia && !chkBezPlanu->isChecked());
    dtpDo->setEnabled(!kopia && !chkBezPlanu->isChecked());
    chkBezPlanu->setEnabled(!kopia);
    // cmdOk_Click reads this flag, not the checkbox.
    KopiaIstniejacegoPlanu = kopia;
}

void frmNowyPlan::chkUtworz_Click()
{
    // Checking the copy option preselects the first plan.
    if (chkUtworz->isChecked() && cboPlany->count() > 0)
        cboPlany->setCurrentIndex(0);
    odswiez();
}

void frmNowyPlan::chkBezPlanu_Click() { odswiez(); }

void frmNowyPlan::ukryj()
{
    KopiaIstniejacegoPlanu = false;
    setEnabled(true);
    hide();
    // done(Accepted) ends the dialog's exec with Accepted, after the dialog has been hidden.
    done(QDialog::Accepted);
}

void frmNowyPlan::cmdAnuluj_Click()
{
    anuluj(*dtpOd, *dtpDo, pamietaneOd_, pamietaneDo_, edytor_);
    KopiaIstniejacegoPlanu = false;
    // This calls QDialog::reject directly. Calling reject() would come back here through the
    // override below.
    QDialog::reject();
}

// Escape and closing the window both call reject, so they take the same path as the Cancel button.
void frmNowyPlan::reject() { cmdAnuluj_Click(); }

// odmowa enables the dialog again after cmdOk_Click disabled it. It returns void, so each "return
// odmowa(...)" also ends cmdOk_Click.
void frmNowyPlan::odmowa(const QString& tekst, bool informacja, bool fokusNazwy)
{
    globalne().Komunikat(tekst, informacja ? seams::Icon::Information : seams::Icon::Critical);
    setEnabled(true);
    if (fokusNazwy)
        txtNazwa->setFocus();
}

void frmNowyPlan::cmdOk_Click()
{
    GrafikonGlobals& g = globalne();
    // The dialog stays disabled through the checks. Each exit either enables it again through
    // odmowa or hides it through ukryj.
    setEnabled(false);
    const QString n = txtNazwa->text().trimmed();
    const QString s = cboPlany->currentText().trimmed();
    if (n.isEmpty())
        return odmowa("Wprowadź nazwę planu pracy", true, true);
    if (const QString blad = BladNazwyPlanu(n); !blad.isEmpty())
        return odmowa("Błędna nazwa planu pracy." + kCR + blad, false, true);
    const QString katalog = katalogPlanow(g);
    if (libbind::SetDir(katalog.toStdString()) != 0)
        return odmowa("Nie można odnależć ścieżki: " + katalog, false, false);
    const std::string plik = (n + ".PLN").toStdString();
    // Any existing .PLN that sameName matches to the new name is refused.
    for (const std::string& f : platform::findFiles(katalog.toStdString(), "*.PLN")) {
        seams::pump();
        if (platform::sameName(f, plik))
            return odmowa("Plan o podanej nazwie już został utworzony." + kCR + "Zmień nazwę planu pracy", true,
                          true);
    }
    const bool kopia = KopiaIstniejacegoPlanu;
    // The optional lets a failed read of the source plan be told apart from a valid type.
    std::optional<TypPlanu> typ = chkBezPlanu->isChecked() ? TypPlanu::BezPlanuPracy : TypPlanu::Harmonogramowy;
    if (kopia) {
        typ = SprawdzTypPlanu(s);
        if (!typ)
            return odmowa("Utworzenie niemożliwe, nie można odczytać pliku planu pracy.", false, false);
    }

    // The new plan's lock comes before its file: a plan someone else has
    // reserved under this name is never made.
    libbind::SetDir(katalogDanych(g).toStdString());
    // Handle -1 means no lock was taken. An empty holder means the lock file could not be made;
    // otherwise the holder is named.
    const blokada::Wynik lock = blokada::Zajmij("PlnEdit", (n + ".PLN").toStdString());
    if (lock.uchwyt == -1) {
        if (lock.posiadacz.isEmpty())
            return odmowa("Edycja planu pracy niemożliwa. Nie można utworzyć pliku blokady planu pracy.", false,
                          false);
        return odmowa("Plan pracy: " + n + " jest zablokowana przez: " + lock.posiadacz + "." + kCR +
                          "Edycja planu pracy niemożliwa.",
                      false, false);
    }
    // Only a positive handle is deleted. The Leftovers mode below also depends on whether a handle
    // exists.
    auto zwolnij = [&lock] {
        if (lock.uchwyt > 0)
            libbind::velbase().ZGRB_DeleteLock(lock.uchwyt);
    };

    if (kopia) {
        const std::string z = platform::resolvePath((katalog + s + ".PLN").toStdString());
        const std::string na = platform::resolvePath((katalog + n + ".PLN").toStdString());
        if (!platform::copyFileNoReplace(z, na, nullptr,
                                         lock.uchwyt > 0 ? platform::Leftovers::Any : platform::Leftovers::Stale)) {
            zwolnij();
            return odmowa("Nie powiodło sie utworzenie kopii planu pracy.", false, false);
        }
        // The copy opens as any chosen plan, under the lock its reader takes.
        zwolnij();
        KopiaIstniejacegoPlanu = false;
        edytor_.zamknijPlanProgramowo();
        // New names go before the last entry, keeping that entry last.
        edytor_.cboPlany->insertItem(edytor_.cboPlany->count() - 1, n);
        edytor_.pokazPlanNaLiscie(n);
        g.PomijajWyborPlanu = false;
        edytor_.setEnabled(true);
        edytor_.cboPlany_Click();
        ukryj();
        return;
    }

    // A new plan: the one open so far is left (its question was asked).
    edytor_.zamknijPlanProgramowo();
    g.BiezacyTypPlanu = *typ;
    if (*typ == TypPlanu::Harmonogramowy) {
        g.TablicaDni.clear();
        g.TablicaDniGotowa = false;
        edytor_.UstawTabliceDni();
        WyczyscHarmonogramy();
        // Each text set here is followed by utrataFokusu for the same field, as when the user
        // leaves it. Fields 1 and 2 get 00:00, fields 0 and 3 get 00:01.
        edytor_.ustawTekst(Pole::Pozostale, 1, "00:00");
        edytor_.utrataFokusu(Pole::Pozostale, 1);
        edytor_.ustawTekst(Pole::Pozostale, 2, "00:00");
        edytor_.utrataFokusu(Pole::Pozostale, 2);
        edytor_.ustawTekst(Pole::Pozostale, 0, "00:01");
        edytor_.utrataFokusu(Pole::Pozostale, 0);
        edytor_.ustawTekst(Pole::Pozostale, 3, "00:01");
        edytor_.utrataFokusu(Pole::Pozostale, 3);
        // The plan is saved under the lock taken above. On failure the lock is released and the
        // half-set plan closed.
        if (!ZapiszPlanHarmonogramowy(n, false, lock.uchwyt)) {
            zwolnij();
            edytor_.zamknijPlanProgramowo();
            return odmowa("Nie powiodło sie utworzenie planu pracy.", false, true);
        }
        edytor_.UstawTypPlanu(TypPlanu::Harmonogramowy);
        // On success the handle moves into BlokadaPlanu and is not released here.
        g.BlokadaPlanu = lock.uchwyt;
        g.BiezacyPlan = n;
        edytor_.cboPlany->insertItem(edytor_.cboPlany->count() - 1, n);
        edytor_.pokazPlanNaLiscie(n);
        edytor_.ustawEtykietyZakresu(dtpOd->date().toString("dd-MM-yyyy"), dtpDo->date().toString("dd-MM-yyyy"));
        edytor_.ustawMiesiac(dtpOd->date());
        edytor_.setEnabled(true);
        edytor_.Blokuj_Przyciski(false);
        edytor_.cmdMiesiac_Click(255);
        edytor_.ustawEtykieteMiesiaca(nazwaMiesiaca(dtpOd->date()));
        g.HarmonogramyWczytane = true;
    } else {
        edytor_.Blokuj_Przyciski(false);
        // A plan without a work plan always gets the range 2001-01-01 to 2002-01-01.
        edytor_.ustawZakres(Zakres::Edytor, QDate(2001, 1, 1), QDate(2002, 1, 1));
        edytor_.ustawTekst(Pole::Norma, 0, "08:00");
        edytor_.utrataFokusu(Pole::Norma, 0);
        edytor_.ustawTekst(Pole::StartDnia, 0, "00:00");
        edytor_.utrataFokusu(Pole::StartDnia, 0);
        if (!ZapiszPlanBezPlanuPracy(n, false, true, lock.uchwyt)) {
            zwolnij();
            edytor_.zamknijPlanProgramowo();
            return odmowa("Nie powiodło się utworzenie pliku planu pracy.", false, false);
        }
        // The window shows what the file got.
        g.DniWolneWlaczone = edytor_.dniWolneZaznaczone();
        edytor_.ResetujKalendarzBezPlanu();
        edytor_.UstawTypPlanu(TypPlanu::BezPlanuPracy);
        g.BlokadaPlanu = lock.uchwyt;
        g.BiezacyPlan = n;
        edytor_.cboPlany->insertItem(edytor_.cboPlany->count() - 1, n);
        edytor_.pokazPlanNaLiscie(n);
        edytor_.setEnabled(true);
    }
    // Both branches end here. Assignment is enabled only when the editor has employees.
    g.ZmianyNiezapisane = false;
    g.PomijajWyborPlanu = false;
    edytor_.cmdPrzydziel->setEnabled(edytor_.maPracownikow());
    ukryj();
}

// ---- frmZmianaZakresu ---------------------------------------------------------

frmZmianaZakresu::frmZmianaZakresu(frmEdytorPlanuPracy& edytor) : QDialog(nullptr), edytor_(edytor)
{
    setObjectName("frmZmianaZakresu");
    setWindowTitle("Zakres planu pracy");
    setModal(true);
    auto* u = new QGridLayout(this);
    dtpOd = picker("dtpOd", this);
    dtpDo = picker("dtpDo", this);
    // A start finished past the end, or an end before the start, snaps to the other.
    okna::UporzadkujZakres(*dtpOd, *dtpDo);
    cmdOk = okna::przycisk("cmdOk", "&Ok", this);
    cmdAnuluj = okna::przycisk("cmdAnuluj", "&Anuluj", this);
    u->addWidget(okna::etykieta("lblOd", "Obowiązuje od:", this), 0, 0);
    u->addWidget(dtpOd, 0, 1);
    u->addWidget(okna::etykieta("lblDo", "do", this), 0, 2);
    u->addWidget(dtpDo, 0, 3);
    u->addWidget(cmdOk, 1, 2);
    u->addWidget(cmdAnuluj, 1, 3);
    // Unlike frmNowyPlan, this dialog has no Enter filter, so Enter presses OK.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmZmianaZakresu::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmZmianaZakresu::cmdAnuluj_Click);
}

void frmZmianaZakresu::pokaz(const QDate& od, const QDate& doDnia)
{
    {
        // The plan's range is set without change signals and then remembered for cancel.
        const QSignalBlocker a(dtpOd), b(dtpDo);
        dtpOd->setDate(od);
        dtpDo->setDate(doDnia);
    }
    pamietaneOd_ = dtpOd->date();
    pamietaneDo_ = dtpDo->date();
    edytor_.setEnabled(false);
    seams::execDialog(*this);
}

void frmZmianaZakresu::cmdOk_Click()
{
    const QDate od = dtpOd->date();
    const QDate doDnia = dtpDo->date();
    // OK writes the range labels, the range and the month, rebuilds the day table, and marks the
    // plan as changed.
    edytor_.ustawEtykietyZakresu(od.toString("dd-MM-yyyy"), doDnia.toString("dd-MM-yyyy"));
    edytor_.ustawZakres(Zakres::NowyPlan, od, doDnia);
    edytor_.ustawMiesiac(od);
    edytor_.setEnabled(true);
    edytor_.UstawTabliceDni();
    edytor_.Blokuj_Przyciski(false);
    edytor_.cmdMiesiac_Click(255);
    edytor_.ustawEtykieteMiesiaca(nazwaMiesiaca(od));
    globalne().ZmianyNiezapisane = true;
    hide();
    done(QDialog::Accepted);
}

void frmZmianaZakresu::cmdAnuluj_Click()
{
    anuluj(*dtpOd, *dtpDo, pamietaneOd_, pamietaneDo_, edytor_);
    // This calls QDialog::reject directly for the same reason as in frmNowyPlan.
    QDialog::reject();
}

void frmZmianaZakresu::reject() { cmdAnuluj_Click(); }

} // namespace grafikon
