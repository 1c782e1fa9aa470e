/*
 * Implements the group dialog: a tick list of groups, buttons to tick or untick the highlighted
 * rows, and Ok and Cancel. frmRoot::wypelnijGrupy fills lstGrupy through the kListaGrup
 * registration and stores each row's group index as text under kRolaZnacznika. Ok turns the ticks
 * back into JzGlobals::WyborGrup and asks the main window set by ustawGlowne to rebuild its
 * employee list. Escape, the close box and "&Anuluj" all only reject the dialog.
 */
#include "frm_grupy.h"

#include "frm_root.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "listy/listy.h"
#include "listy_jz.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jz {

frmGrupy::frmGrupy(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmGrupy");
    setWindowTitle("JZ - grupy");
    okna::OferujMaksymalizacje(*this);
    lstGrupy = listy::ListaZaznaczen("lstGrupy", {"Grupy"}, this);
    okna::UstawKolumny(lstGrupy, {{"Bez przydzielonej grupy"}}, true);
    cmdZG[0] = okna::przycisk("cmdZG_0", "&Zaznacz", this);
    cmdZG[1] = okna::przycisk("cmdZG_1", "&Odznacz", this);
    cmdWyswietl = okna::przycisk("cmdWyswietl", "&Ok", this);
    cmdZamknij = okna::przycisk("cmdZamknij", "&Anuluj", this);
    auto* rzad = new QHBoxLayout;
    for (QPushButton* b : {cmdZG[0], cmdZG[1], cmdWyswietl, cmdZamknij})
        rzad->addWidget(b);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(lstGrupy);
    uklad->addLayout(rzad);

    connect(cmdZG[0], &QPushButton::clicked, this, [this] { cmdZG_Click(0); });
    connect(cmdZG[1], &QPushButton::clicked, this, [this] { cmdZG_Click(1); });
    connect(cmdWyswietl, &QPushButton::clicked, this, &frmGrupy::cmdWyswietl_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &frmGrupy::cmdZamknij_Click);
    for (QWidget* w : std::initializer_list<QWidget*>{lstGrupy, cmdWyswietl, cmdZamknij})
        w->installEventFilter(this);
    // The lookup asks the window registry for the current frmGrupy each time, not for this
    // instance, so it still finds a newly made dialog after an unload.
    listy::ZarejestrujListe(kListaGrup, [] { return seams::programWindows().get<frmGrupy>().lstGrupy; });
}

frmGrupy::~frmGrupy() = default;

void frmGrupy::cmdZG_Click(int index) { listy::ZaznaczPodswietlone(lstGrupy, index == 0); }

void frmGrupy::cmdWyswietl_Click()
{
    JzGlobals& g = globalne();
    // When TabelaGrup holds only entry 0 (no groups), Ok does nothing and the dialog stays open.
    if (g.TabelaGrup.size() <= 1)
        return;
    // Every group starts unticked, and only ticked rows whose index falls inside WyborGrup set
    // theirs. A marker that is not a number reads as 0.
    std::fill(g.WyborGrup.begin(), g.WyborGrup.end(), false);
    for (int i = 0; i < lstGrupy->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstGrupy->topLevelItem(i);
        // The rows are sorted, so the row position is not the group index. The marker set by
        // frmRoot::wypelnijGrupy is what ties a row to TabelaGrup.
        const int k = item->data(0, listy::kRolaZnacznika).toString().toInt();
        if (item->checkState(0) == Qt::Checked && k >= 0 && static_cast<size_t>(k) < g.WyborGrup.size())
            g.WyborGrup[static_cast<size_t>(k)] = true;
    }
    // Without a main window, the choice is only stored and no list is rebuilt.
    if (glowne_)
        glowne_->PrzebudujPracownikow();
    accept();
}

void frmGrupy::cmdZamknij_Click() { reject(); }

bool frmGrupy::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const auto key = static_cast<Qt::Key>(k->key());
        if (key == Qt::Key_Escape) {
            cmdZamknij_Click();
            return true;
        }
        // Other keys go to KlawiszListy for lstGrupy even when a button has focus. Keys it does
        // not take pass on to QDialog.
        if (KlawiszListy(lstGrupy, key, k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmGrupy::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as "&Anuluj": the choice of groups stays as it was.
    event->accept();
    reject();
}

} // namespace jz
