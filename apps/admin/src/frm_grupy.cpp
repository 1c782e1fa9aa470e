/*
 * Edits employee groups. frmGrupy loads the employees into its employee list, reads the group file
 * into grupy_, and maps each card 1..999 to a group index in kartaGrupa_, where 0 means no group.
 * Each group-list row carries its grupy_ index, so editing, deleting and assigning change grupy_
 * and kartaGrupa_ and then redraw the employees' group column. A single frmDodajGrupy dialog
 * serves both adding and editing, and checks names against the group list with case and outer
 * spaces ignored. Saving hands grupy_ to admindata and the employee list to PrzydzielGrupy, and
 * closing with unsaved changes asks first.
 */
#include "frm_grupy.h"

#include "frm_lista_plikow.h"
#include "frm_progress.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "lista.h"
#include "listy/porzadek.h"
#include "przydziel_grupy.h"
#include "admindata/grupy.h"
#include "admindata/pracownicy.h"
#include "widzety.h"
#include "textcode/qtext.h"
#include "okna/szerokosc_kolumn.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace admin {
namespace {

// Selectors of the two lists registered at the end of the constructor. The loader and the list
// helpers name lists by these numbers.
constexpr uint8_t kListaPracownikow = 6;
constexpr uint8_t kListaGrup = 7;
constexpr int kRolaIndeksu = Qt::UserRole;  // a group row's index in the group table

// Comparison key for group names, trimmed and upper-cased, so " Kadry" and "kadry" compare equal.
QString klucz(const QString& name) { return textcode::trimSpaces(name).toUpper(); }

// The loader writes the group window's employee list (6) through the list
// helpers, and its damaged files into the damaged-files list (4), whose
// window it then shows and waits for. The employee window's list (1) is
// not loaded while the groups window opens (the main window is hidden while
// either is open), so it is left alone.
class ListyOknaGrup : public admindata::ListyPracownikow {
public:
    // Only the employee list and the damaged-files list are cleared; every other selector is
    // ignored.
    void wyczysc(uint8_t selector) override
    {
        if (selector == kListaPracownikow || selector == admindata::kListaUszkodzonych)
            if (QTreeWidget* l = lista(selector))
                l->clear();
    }
    void wpisz(int16_t column, int16_t row, const QString& text, uint8_t selector) override
    {
        if (selector == kListaPracownikow || selector == admindata::kListaUszkodzonych)
            WpiszDoListy(column, row, text, selector);
    }
    void ustawZnacznik(int16_t row, const QString& tag, uint8_t selector) override
    {
        // Tags are kept only on damaged-file rows. row is 1-based, so row 1 is item 0.
        if (selector != admindata::kListaUszkodzonych)
            return;
        if (QTreeWidget* l = lista(selector))
            if (QTreeWidgetItem* item = l->topLevelItem(row - 1))
                item->setData(0, Qt::UserRole, tag);
    }
    // This window keeps no sub-item tags.
    void ustawZnacznikPodpozycji(int16_t, const QString&, uint8_t) override {}
    void ustawNazwePliku(int16_t row, const std::string& name, uint8_t selector) override
    {
        if (selector == admindata::kListaUszkodzonych)
            UstawNazwePlikuUszkodzonego(row, name);
    }
    int32_t liczbaWierszy(uint8_t selector) override
    {
        // Lists this window does not handle count as empty.
        QTreeWidget* l = selector == kListaPracownikow || selector == admindata::kListaUszkodzonych
                             ? lista(selector)
                             : nullptr;
        return l ? l->topLevelItemCount() : 0;
    }
    void pokazUszkodzone() override
    {
        // Shows the damaged-files list's own window modally when that list sits in a dialog;
        // otherwise it does nothing.
        QTreeWidget* l = lista(admindata::kListaUszkodzonych);
        if (auto* okno = l ? qobject_cast<QDialog*>(l->window()) : nullptr)
            seams::execDialog(*okno);
    }
};

} // namespace

// ---- frmDodajGrupy ------------------------------------------------------------

frmDodajGrupy::frmDodajGrupy(QTreeWidget* listaGrup, QWidget* parent) : DialogEscPoZwolnieniu(parent), listaGrup_(listaGrup)
{
    setObjectName("frmDodajGrupy");
    Label1 = new QLabel("Grupa", this);
    Label1->setObjectName("Label1");
    txtGrupa = new QLineEdit(this);
    txtGrupa->setObjectName("txtGrupa");
    // Names are cut at 16 characters as they are typed.
    txtGrupa->setMaxLength(16);
    cmdOk = new okna::Przycisk("&Ok", this);
    cmdOk->setObjectName("cmdOk");
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    // Enter in the text only moves to "&Ok"; a focused button takes Enter.
    cmdAnuluj->setAutoDefault(false);
    txtGrupa->installEventFilter(this);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtGrupa);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &frmDodajGrupy::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmDodajGrupy::cmdAnuluj_Click);
}

// Compares against the rows of the group list, not against grupy_. So when editing, an unchanged
// name, or one that changes only its case, finds its own row and is refused as already added.
bool frmDodajGrupy::CzyGrupaIstnieje(const QString& name) const
{
    const QString wanted = klucz(name);
    for (int i = 0; i < listaGrup_->topLevelItemCount(); ++i)
        if (klucz(listaGrup_->topLevelItem(i)->text(0)) == wanted)
            return true;
    return false;
}

void frmDodajGrupy::cmdOk_Click()
{
    const QString& title = globalne().TytulProgramu;
    // Empty or space-only names are refused. An accepted name goes to tekst as typed, spaces
    // included, and potwierdzono tells the caller it was accepted.
    if (textcode::trimSpaces(txtGrupa->text()).isEmpty()) {
        seams::messageBox("Nie wprowadzono nazwy grupy.", seams::Buttons::Ok, seams::Icon::Information, title,
                          this);
        return;
    }
    if (CzyGrupaIstnieje(txtGrupa->text())) {
        seams::messageBox("Grupa jest już dodana.", seams::Buttons::Ok, seams::Icon::Information, title, this);
        return;
    }
    tekst = txtGrupa->text();
    potwierdzono = true;
    accept();
}

void frmDodajGrupy::cmdAnuluj_Click() { reject(); }

// Anuluj, the close box and a released Escape all come here, so potwierdzono is false after every
// path except Ok.
void frmDodajGrupy::reject()
{
    potwierdzono = false;
    QDialog::reject();
}

void frmDodajGrupy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the text on every showing, for both adding and editing.
    txtGrupa->setFocus();
}

bool frmDodajGrupy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtGrupa && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOk->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- frmGrupy -----------------------------------------------------------------

frmGrupy::frmGrupy(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmGrupy");
    setWindowTitle("Administrator - edytor grup");

    Frame1 = new QGroupBox("Lista grup", this);
    Frame1->setObjectName("Frame1");
    lstListaGrup = listy::ListaRaportu("lstListaGrup", {"Nazwa grupy"}, Frame1,
                                       {.zaznaczanie = QAbstractItemView::SingleSelection,
                                        .naglowek = listy::Naglowek::ZeStrzalka});
    (new QVBoxLayout(Frame1))->addWidget(lstListaGrup);

    Frame2 = new QGroupBox("Lista pracowników", this);
    Frame2->setObjectName("Frame2");
    lstListaPracownikow = listy::ListaRaportu("lstListaPracownikow", {"Numer", "Nazwisko", "Imię", "Grupa"}, Frame2,
                                              {.zaznaczanie = QAbstractItemView::ExtendedSelection,
                                               .naglowek = listy::Naglowek::ZeStrzalka});
    (new QVBoxLayout(Frame2))->addWidget(lstListaPracownikow);
    // Columns as wide as their titles beside the sort arrow and a long usual
    // cell, in the lists' own font; longer cells widen them as the window lets.
    okna::UstawKolumny(lstListaGrup, {{okna::kWzorGrupy}});
    okna::UstawKolumny(lstListaPracownikow,
                       {{okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}, {okna::kWzorGrupy}});

    auto button = [this](const char* name, const QString& text) {
        auto* b = przycisk(name, text, this);
        // Every button gets the window's key filter, so keys released on it reach
        // klawiszOknaListy.
        b->installEventFilter(this);
        return b;
    };
    cmdDodaj = button("cmdDodaj", "&Dodaj");
    cmdEdytuj = button("cmdEdytuj", "&Edytuj");
    cmdUsun = button("cmdUsun", "&Usuń");
    cmdPrzydziel = button("cmdPrzydziel", "<<");
    cmdUsunGrupy = button("cmdUsunGrupy", "Usuń przydział grup");
    cmdZapisz = button("cmdZapisz", "&Zapisz");
    cmdWyjdz = button("cmdWyjdz", "&Zamknij");
    lstListaGrup->installEventFilter(this);
    lstListaPracownikow->installEventFilter(this);

    auto* groupButtons = new QHBoxLayout();
    groupButtons->addWidget(cmdDodaj);
    groupButtons->addWidget(cmdEdytuj);
    groupButtons->addWidget(cmdUsun);
    auto* left = new QVBoxLayout();
    left->addWidget(Frame1);
    left->addLayout(groupButtons);
    auto* middle = new QVBoxLayout();
    middle->addStretch();
    middle->addWidget(cmdPrzydziel);
    middle->addStretch();
    auto* employeeButtons = new QHBoxLayout();
    employeeButtons->addWidget(cmdUsunGrupy);
    employeeButtons->addStretch();
    employeeButtons->addWidget(cmdZapisz);
    employeeButtons->addWidget(cmdWyjdz);
    auto* right = new QVBoxLayout();
    right->addWidget(Frame2);
    right->addLayout(employeeButtons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(right, 2);
    // Column by column, as the window reads.
    UstawKolejnoscTab({lstListaGrup, cmdDodaj, cmdEdytuj, cmdUsun, cmdPrzydziel, lstListaPracownikow,
                       cmdUsunGrupy, cmdZapisz, cmdWyjdz});

    // One dialog serves both Dodaj and Edytuj, and it checks names against lstListaGrup.
    dialog = new frmDodajGrupy(lstListaGrup, this);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmGrupy::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmGrupy::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmGrupy::cmdUsun_Click);
    connect(cmdPrzydziel, &QPushButton::clicked, this, &frmGrupy::cmdPrzydziel_Click);
    connect(cmdUsunGrupy, &QPushButton::clicked, this, &frmGrupy::cmdUsunGrupy_Click);
    connect(cmdZapisz, &QPushButton::clicked, this, &frmGrupy::cmdZapisz_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmGrupy::cmdWyjdz_Click);
    // Double-click edits the selected group. A selection change re-enables the buttons. A header
    // click sorts ascending, and the group list always sorts by its one column.
    connect(lstListaGrup, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdytuj_Click(); });
    connect(lstListaGrup, &QTreeWidget::itemSelectionChanged, this, &frmGrupy::BlokujPrzyciski);
    connect(lstListaGrup->header(), &QHeaderView::sectionClicked, this, [this] { sortujGrupy(); });
    connect(lstListaPracownikow->header(), &QHeaderView::sectionClicked, this,
            &frmGrupy::lstListaPracownikow_ColumnClick);

    // The list helpers reach the two lists through the window registry.
    ZarejestrujListe(kListaPracownikow, [] { return seams::programWindows().get<frmGrupy>().lstListaPracownikow; });
    ZarejestrujListe(kListaGrup, [] { return seams::programWindows().get<frmGrupy>().lstListaGrup; });
}

void frmGrupy::Form_Load()
{
    AdminGlobals& g = globalne();
    // A clean window: no changes, no tables or rows from an earlier load.
    zmiany_ = false;
    zamknij_ = false;
    for (QString& name : g.TabelaGrup)
        name.clear();
    kartaGrupa_.fill(0);
    lstListaPracownikow->clear();
    lstListaGrup->clear();

    // A flag left by an earlier load must not close this window.
    g.PozostalyUszkodzone = false;
    ListyOknaGrup listy;
    PostepOknaWczytywania postep;
    admindata::TabelePracownikow tabele{g.RepeatedCardTable, g.TabelaGrup, g.WybraniPracownicy,
                                        g.ListaNaprawionych};
    // The callback deletes the startup lock if one is held, and -1 marks it released so it is
    // deleted only once.
    const bool loaded = admindata::WczytajPracownikow(g.kontekstDanych(), admindata::kListaGrupy, listy, postep, tabele, [] {
        AdminGlobals& gl = globalne();
        if (gl.blokadaStartowa != -1) {
            libbind::velbase().ZGRB_DeleteLock(gl.blokadaStartowa);
            gl.blokadaStartowa = -1;
        }
    });
    postep.ukryj();
    seams::programWindows().unload<frmProgress>();
    // A failed load, an interrupted one, or damaged files left over mark the window to be closed.
    // Otworz then closes it instead of showing it.
    if (!loaded || g.PrzerwanieWczytywania || g.PozostalyUszkodzone) {
        zamknij_ = true;
        return;
    }

    // The group file, then each listed employee's group, then the group list.
    admindata::WczytajGrupy(globalne().kontekstDanych(), grupy_);
    // Card-to-group indexes, and groups found only on employees, are built only when employees
    // were listed.
    if (lstListaPracownikow->topLevelItemCount() > 0)
        ListaGrupPracownikow();
    WpiszNaListeGrup();
    // Both lists start sorted by their first column.
    kolumnaSortowania_ = 0;
    lstListaPracownikow->sortItems(0, Qt::AscendingOrder);
    sortujGrupy();
    okna::DopasujKolumny(lstListaGrup);
    okna::DopasujKolumny(lstListaPracownikow);
}

void frmGrupy::ListaGrupPracownikow()
{
    const AdminGlobals& g = globalne();
    // First pass: a name no entry has becomes a new entry. Entries are kept
    // without outer spaces, so one name with and without them is one group.
    for (int card = 1; card <= 999; ++card) {
        const QString name = klucz(g.TabelaGrup[static_cast<size_t>(card - 1)]);
        bool found = false;
        for (const QString& entry : grupy_)
            if (entry.toUpper() == name) {
                found = true;
                break;
            }
        // For example, card 7 with "IT" that no entry matches: "IT" is appended, say at index 2,
        // and kartaGrupa_[6] becomes 2.
        if (!found) {
            grupy_.push_back(textcode::trimSpaces(g.TabelaGrup[static_cast<size_t>(card - 1)]));
            kartaGrupa_[static_cast<size_t>(card - 1)] = static_cast<int>(grupy_.size()) - 1;
        }
    }
    // Second pass: every card to the first entry of its name (case aside);
    // a card without a group stays at 0.
    for (int card = 1; card <= 999; ++card) {
        const QString name = klucz(g.TabelaGrup[static_cast<size_t>(card - 1)]);
        if (name.isEmpty())
            continue;
        // The search starts at 1, so entry 0 is never matched, and equal names map to the earliest
        // entry. For example, card 5 holding " kadry " with entry 1 "Kadry" gets kartaGrupa_[4] =
        // 1.
        for (size_t i = 1; i < grupy_.size(); ++i)
            if (grupy_[i].toUpper() == name) {
                kartaGrupa_[static_cast<size_t>(card - 1)] = static_cast<int>(i);
                break;
            }
    }
}

void frmGrupy::WpiszNaListeGrup()
{
    // Entry 0 is never listed. Each row keeps its grupy_ index, so re-sorting the rows does not
    // break the link.
    for (size_t i = 1; i < grupy_.size(); ++i) {
        auto* item = new listy::Wiersz();
        item->setText(0, textcode::trimSpaces(grupy_[i]));
        item->setData(0, kRolaIndeksu, static_cast<int>(i));
        lstListaGrup->addTopLevelItem(item);
    }
}

void frmGrupy::sortujGrupy() { lstListaGrup->sortItems(0, Qt::AscendingOrder); }

void frmGrupy::lstListaPracownikow_ColumnClick(int column)
{
    // The clicked column is kept, and every click sorts ascending.
    kolumnaSortowania_ = column;
    lstListaPracownikow->sortItems(column, Qt::AscendingOrder);
}

void frmGrupy::Otworz(QWidget* glowne)
{
    frmGrupy& okno = seams::programWindows().get<frmGrupy>();
    // The main window is connected before the check, so a window that closes at once still brings
    // the main window back.
    if (glowne)
        connect(&okno, &frmGrupy::zamkniety, glowne, &QWidget::show);
    if (okno.zamknij_) {
        okno.zamknijOkno();
        return;
    }
    okno.show();
}

QTreeWidgetItem* frmGrupy::wybranaGrupa() const
{
    // First selected row, or nullptr when none is selected; the list allows a single selection.
    for (int i = 0; i < lstListaGrup->topLevelItemCount(); ++i)
        if (lstListaGrup->topLevelItem(i)->isSelected())
            return lstListaGrup->topLevelItem(i);
    return nullptr;
}

void frmGrupy::BlokujPrzyciski()
{
    const bool groups = lstListaGrup->topLevelItemCount() > 0;
    const bool employees = lstListaPracownikow->topLevelItemCount() > 0;
    cmdUsun->setEnabled(groups);
    cmdEdytuj->setEnabled(groups);
    cmdUsunGrupy->setEnabled(employees);
    // "<<" needs a group to give: with none selected it would take the
    // chosen employees' groups away.
    cmdPrzydziel->setEnabled(groups && employees && wybranaGrupa() != nullptr);
    cmdDodaj->setEnabled(true);
    cmdZapisz->setEnabled(true);
    cmdWyjdz->setEnabled(true);
}

void frmGrupy::odswiezGrupyPracownikow()
{
    for (int i = 0; i < lstListaPracownikow->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstListaPracownikow->topLevelItem(i);
        // The card number comes from column 0, and a number outside 1..999 shows entry 0.
        const int card = item->text(0).toInt();
        const int index = card >= 1 && card <= 999 ? kartaGrupa_[static_cast<size_t>(card - 1)] : 0;
        item->setText(3, textcode::trimSpaces(grupy_[static_cast<size_t>(index)]));
    }
}

void frmGrupy::cmdDodaj_Click()
{
    dialog->setWindowTitle("Dodaj grupę");
    dialog->txtGrupa->clear();
    dialog->potwierdzono = false;
    // The dialog's modal loop may delete this window; if so, nothing is touched afterwards.
    QPointer<frmGrupy> self(this);
    seams::execDialog(*dialog);
    if (!self)
        return;
    if (dialog->potwierdzono) {
        // grupy_ keeps the name untrimmed, while the row shows it trimmed and gets the new index;
        // for example 3 when grupy_ held 3 entries.
        grupy_.push_back(dialog->tekst);
        auto* item = new listy::Wiersz();
        item->setText(0, textcode::trimSpaces(dialog->tekst));
        item->setData(0, kRolaIndeksu, static_cast<int>(grupy_.size()) - 1);
        lstListaGrup->insertTopLevelItem(0, item);
        sortujGrupy();
        okna::DopasujKolumny(lstListaGrup);
        zmiany_ = true;
    }
    BlokujPrzyciski();
}

void frmGrupy::cmdEdytuj_Click()
{
    QTreeWidgetItem* item = wybranaGrupa();
    if (!item || lstListaGrup->topLevelItemCount() == 0)
        return;
    dialog->setWindowTitle("Edytuj grupę");
    dialog->txtGrupa->setText(item->text(0));
    dialog->potwierdzono = false;
    QPointer<frmGrupy> self(this);
    seams::execDialog(*dialog);
    if (!self)
        return;
    if (dialog->potwierdzono) {
        item->setText(0, textcode::trimSpaces(dialog->tekst));
        const int index = item->data(0, kRolaIndeksu).toInt();
        // A row index outside grupy_ changes only the row text, not grupy_.
        if (index >= 1 && static_cast<size_t>(index) < grupy_.size())
            grupy_[static_cast<size_t>(index)] = dialog->tekst;
        // Every employee in this group shows the new name through kartaGrupa_.
        odswiezGrupyPracownikow();
        sortujGrupy();
        okna::DopasujKolumny(lstListaGrup);
        okna::DopasujKolumny(lstListaPracownikow);
        zmiany_ = true;
    }
    BlokujPrzyciski();
}

void frmGrupy::cmdUsun_Click()
{
    if (lstListaGrup->topLevelItemCount() == 0)
        return;
    if (seams::messageBox("Czy jesteś pewien, że chcesz usunąć grupę?", seams::Buttons::YesNo,
                          seams::Icon::Question, globalne().TytulProgramu, this) != seams::Answer::Yes)
        return;
    // With no selected row the index stays 0 and no group is removed.
    int index = 0;
    if (QTreeWidgetItem* item = wybranaGrupa()) {
        index = item->data(0, kRolaIndeksu).toInt();
        delete item;
    }
    // Cards of the deleted group go back to 0, and the entry is emptied rather than erased, so the
    // other rows' indexes stay valid.
    if (index >= 1 && static_cast<size_t>(index) < grupy_.size()) {
        for (int& g : kartaGrupa_)
            if (g == index)
                g = 0;
        grupy_[static_cast<size_t>(index)].clear();
    }
    odswiezGrupyPracownikow();
    zmiany_ = true;
    BlokujPrzyciski();
}

void frmGrupy::cmdPrzydziel_Click()
{
    QTreeWidgetItem* group = wybranaGrupa();
    if (!group)
        return;
    int index = group->data(0, kRolaIndeksu).toInt();
    // An index outside grupy_ falls back to 0, which clears the selected employees' groups.
    if (index < 0 || static_cast<size_t>(index) >= grupy_.size())
        index = 0;
    for (int i = 0; i < lstListaPracownikow->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstListaPracownikow->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const int card = item->text(0).toInt();
        // A card outside 1..999 gets the group text in its row but no entry in kartaGrupa_.
        if (card >= 1 && card <= 999)
            kartaGrupa_[static_cast<size_t>(card - 1)] = index;
        item->setText(3, textcode::trimSpaces(grupy_[static_cast<size_t>(index)]));
    }
    okna::DopasujKolumny(lstListaPracownikow);
    zmiany_ = true;
}

void frmGrupy::cmdUsunGrupy_Click()
{
    if (seams::messageBox("Czy jesteś pewien, że chcesz usunąć przydział grup dla wybranych pracowników.",
                          seams::Buttons::YesNo, seams::Icon::Question, globalne().TytulProgramu,
                          this) != seams::Answer::Yes)
        return;
    // Only selected rows are cleared; unselected employees keep their groups.
    for (int i = 0; i < lstListaPracownikow->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstListaPracownikow->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const int card = item->text(0).toInt();
        if (card >= 1 && card <= 999)
            kartaGrupa_[static_cast<size_t>(card - 1)] = 0;
        item->setText(3, QString());
    }
    zmiany_ = true;
}

void frmGrupy::cmdZapisz_Click()
{
    // A failed group file does not keep the employees' groups from their files.
    admindata::Zapisz(globalne().kontekstDanych(), grupy_);
    const bool stopped = PrzydzielGrupy(this, lstListaPracownikow);
    // zmiany_ stays set when PrzydzielGrupy reports it was stopped, so closing asks again.
    if (!stopped)
        zmiany_ = false;
}

void frmGrupy::cmdWyjdz_Click() { close(); }

void frmGrupy::closeEvent(QCloseEvent* event)
{
    // After zamknijOkno, or on a repeated close, the event is accepted without asking.
    if (zamkniete_) {
        event->accept();
        return;
    }
    if (zmiany_) {
        const seams::Answer a = seams::messageBox(
            "Dokonane zmiany w grupach pracowników nie zostały zapisane.\rCzy zapisać zmiany?",
            seams::Buttons::YesNoCancel, seams::Icon::Exclamation, globalne().TytulProgramu, this);
        // Cancel keeps the window open, Yes saves first, and No closes without saving.
        if (a == seams::Answer::Cancel) {
            event->ignore();
            return;
        }
        // The window closes after Yes even when the save was stopped.
        if (a == seams::Answer::Yes)
            cmdZapisz_Click();
    }
    event->accept();
    zamknijOkno();
}

void frmGrupy::zamknijOkno()
{
    // Runs once: it hides the window, signals zamkniety so the main window shows again, then
    // passes the window to zwolnijOkno.
    if (zamkniete_)
        return;
    zamkniete_ = true;
    hide();
    emit zamkniety();
    zwolnijOkno(this);
}

void frmGrupy::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Button states are recomputed on every showing.
    BlokujPrzyciski();
}

bool frmGrupy::eventFilter(QObject* watched, QEvent* event)
{
    // Only key releases are handled; presses reach the widgets as usual. On the group list Enter
    // edits, and other keys on either list or any button go to klawiszOknaListy, whose result
    // decides whether the key is consumed.
    if (event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == lstListaGrup) {
        // An empty group list passes every key on.
        if (lstListaGrup->topLevelItemCount() == 0)
            return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdEdytuj_Click();
            return true;
        }
        return klawiszOknaListy(*this, key);
    }
    if (watched == lstListaPracownikow || qobject_cast<QPushButton*>(watched))
        return klawiszOknaListy(*this, key);
    return QWidget::eventFilter(watched, event);
}

} // namespace admin
