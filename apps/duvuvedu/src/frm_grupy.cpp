/*
 * Lets the user choose which employee groups the employee list shows. Each group name from
 * TablicaGrup, from index 1 on, becomes one checkable row. Applying writes the ticks into
 * FlagiGrup and refilters the owning list. Closing restores the ticks saved when the dialog was
 * shown or last applied. Rows count from 1 throughout, so row i matches index i of the global
 * tables.
 */
#include "frm_grupy.h"

#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "grupy.h"
#include "okna/widzety.h"
#include "seams/seams.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace duvuvedu {

frmGrupy::frmGrupy(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmGrupy");
    setWindowTitle("Duvuvedu - grupy");
    setModal(true);
    okna::OferujMaksymalizacje(*this);
    lstGrupy = new QTreeWidget(this);
    lstGrupy->setObjectName("lstGrupy");
    lstGrupy->setColumnCount(1);
    lstGrupy->setHeaderLabels({"Grupy"});
    lstGrupy->setRootIsDecorated(false);
    cmdUkryj = new okna::Przycisk("&Wyświetl pracowników", this);
    cmdUkryj->setObjectName("cmdUkryj");
    cmdAnuluj = new okna::Przycisk("&Zamknij", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdUkryj);
    przyciski->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstGrupy);
    layout->addLayout(przyciski);
    connect(cmdUkryj, &QPushButton::clicked, this, &frmGrupy::cmdUkryj_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmGrupy::cmdAnuluj_Click);
}

// Row i is item i-1. An index past the end of the list counts as unticked.
bool frmGrupy::zaznaczona(int i) const
{
    const QTreeWidgetItem* it = lstGrupy->topLevelItem(i - 1);
    return it && it->checkState(0) == Qt::Checked;
}

void frmGrupy::WpiszGrupy()
{
    const Globalne& gl = g();
    lstGrupy->clear();
    cmdUkryj->setEnabled(true);
    // Index 0 gets no row, and every row starts ticked. The owner's group button is enabled only
    // when there are at least two rows.
    for (size_t i = 1; i < gl.TablicaGrup.size(); ++i) {
        auto* it = new QTreeWidgetItem(lstGrupy, {gl.TablicaGrup[i]});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Checked);
    }
    if (okno_)
        okno_->cmdGrupy->setEnabled(lstGrupy->topLevelItemCount() >= 2);
}

void frmGrupy::FiltrGrup()
{
    Globalne& gl = g();
    const int n = lstGrupy->topLevelItemCount();
    // Stops at the shorter of the list and FlagiGrup. The last group's visibility is stored on its
    // own and counts as visible when the list is empty.
    for (int i = 1; i <= n && static_cast<size_t>(i) < gl.FlagiGrup.size(); ++i)
        gl.FlagiGrup[static_cast<size_t>(i)] = zaznaczona(i);
    gl.ostatniaGrupaWidoczna = n < 1 || zaznaczona(n);
}

void frmGrupy::UndoTab()
{
    const int n = lstGrupy->topLevelItemCount();
    // Sized n+1 so that slot i matches row i; slot 0 stays false.
    TabUndo.assign(static_cast<size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i)
        TabUndo[static_cast<size_t>(i)] = zaznaczona(i);
}

void frmGrupy::Pokaz()
{
    Form_Activate();
    seams::execDialog(*this);
    hide();
}

void frmGrupy::Form_Activate() { UndoTab(); }

void frmGrupy::cmdUkryj_Click()
{
    Globalne& gl = g();
    bool jakas = false;
    for (int i = 1; i <= lstGrupy->topLevelItemCount(); ++i)
        jakas = jakas || zaznaczona(i);
    // At least one group must be ticked. Otherwise only a message is shown and nothing changes.
    if (!jakas) {
        seams::messageBox("Nie wybrano pozycji z listy", seams::Buttons::Ok, seams::Icon::Information,
                          gl.TytulProgramu, this);
        return;
    }
    // Clears the card marks and flags a change before filtering and rebuilding the owner's list.
    // The fresh snapshot makes these ticks the ones a later close restores.
    gl.OznaczoneKarty.fill(0);
    gl.blnZmianaDaty = true;
    FiltrGrup();
    if (okno_) {
        WyczyscListe(*okno_, 0);
        FiltrujPracownikow(*okno_, -1, false);
        okno_->Invert2();
    }
    UndoTab();
}

void frmGrupy::cmdAnuluj_Click()
{
    bool filtr = false;
    for (int i = 1; i <= lstGrupy->topLevelItemCount(); ++i) {
        // Rows beyond the snapshot come back unticked. For example, a 2-slot snapshot over 3 rows
        // unticks the third row and sets filtr to true.
        const bool stan = static_cast<size_t>(i) < TabUndo.size() && TabUndo[static_cast<size_t>(i)];
        lstGrupy->topLevelItem(i - 1)->setCheckState(0, stan ? Qt::Checked : Qt::Unchecked);
        filtr = filtr || !stan;
    }
    // While any group is unticked, the owner's button is drawn bold on light green; otherwise it
    // returns to normal.
    if (okno_) {
        QPushButton* b = okno_->cmdGrupy;
        QFont f = b->font();
        f.setBold(filtr);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, filtr ? QColor(0xBB, 0xFF, 0xBB) : palette().color(QPalette::Button));
        b->setPalette(p);
        b->setAutoFillBackground(filtr);
    }
    // Calls the base reject because this class's reject() leads here, and calling it would
    // recurse.
    QDialog::reject();
}

void frmGrupy::Form_QueryUnload() { cmdAnuluj_Click(); }

void frmGrupy::closeEvent(QCloseEvent* event)
{
    // A title-bar close takes the same restore-and-reject path.
    event->ignore();
    Form_QueryUnload();
}

void frmGrupy::reject() { cmdAnuluj_Click(); }

void cmdGrupy_Click(frmListaPracownikow& okno)
{
    // Binds the registry's single dialog to this list before each showing.
    frmGrupy& w = okno.okna.get<frmGrupy>();
    w.Powiaz(okno);
    w.Pokaz();
}

void PodlaczGrupy(frmListaPracownikow& okno)
{
    okno.okna.get<frmGrupy>().Powiaz(okno);
    QObject::connect(okno.cmdGrupy, &QPushButton::clicked, &okno, [&okno] { cmdGrupy_Click(okno); });
}

} // namespace duvuvedu
