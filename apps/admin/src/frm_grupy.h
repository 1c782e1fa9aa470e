#pragma once
#include "dialog_esc.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace admin {

// The group name dialog ("frmDodajGrupy"), for adding and for renaming. The
// caller sets the caption and the text; a confirmed name (as typed) comes
// back in `tekst` with `potwierdzono` set.
class frmDodajGrupy : public DialogEscPoZwolnieniu {
    Q_OBJECT
public:
    frmDodajGrupy(QTreeWidget* listaGrup, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtGrupa;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

    bool potwierdzono = false;
    QString tekst;

    // True when a row of the group list holds the name (trimmed, capitals).
    bool CzyGrupaIstnieje(const QString& name) const;

public slots:
    void cmdOk_Click();
    void cmdAnuluj_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    QTreeWidget* listaGrup_;
};

// The groups window ("frmGrupy", "Administrator - edytor grup"): the
// catalogue of group names beside the employees with their groups. Its
// lists are list 6 (employees) and 7 (groups) of the list helpers. It lives
// in the window registry from its opening to its closing; every opening
// reads the employee files and the group file again. All editing happens
// in memory until "&Zapisz".
//
// Each row of the group list carries (Qt::UserRole) the index of its entry
// in the group table, so every action works on the group the user selected.
class frmGrupy : public QWidget {
    Q_OBJECT
public:
    explicit frmGrupy(QWidget* parent = nullptr);

    // Opening: the employees through the loader, the catalogue, the groups
    // named only in employee files. A failed or stopped load sets the close mark.
    void Form_Load();
    // The main window's groups button: loads the window and shows it, or,
    // when its load failed, closes it at once. `glowne` comes back when the
    // window closes.
    static void Otworz(QWidget* glowne);

    void BlokujPrzyciski();

    QGroupBox* Frame1;  // "Lista grup"
    QGroupBox* Frame2;  // "Lista pracowników"
    QTreeWidget* lstListaGrup;
    QTreeWidget* lstListaPracownikow;
    QPushButton* cmdDodaj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUsun;
    QPushButton* cmdPrzydziel;
    QPushButton* cmdUsunGrupy;
    QPushButton* cmdZapisz;
    QPushButton* cmdWyjdz;
    frmDodajGrupy* dialog;

    // The in-memory state (tests read it).
    const std::vector<QString>& tabelaGrup() const { return grupy_; }
    int grupaKarty(int card) const { return kartaGrupa_[static_cast<size_t>(card - 1)]; }
    bool niezapisane() const { return zmiany_; }

signals:
    void zamkniety();

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdPrzydziel_Click();
    void cmdUsunGrupy_Click();
    void cmdZapisz_Click();
    void cmdWyjdz_Click();
    void lstListaPracownikow_ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ListaGrupPracownikow();
    void WpiszNaListeGrup();
    QTreeWidgetItem* wybranaGrupa() const;
    // Every employee row's group column from the table.
    void odswiezGrupyPracownikow();
    void sortujGrupy();
    void zamknijOkno();

    std::vector<QString> grupy_{QString()};  // entry 0: no group
    std::array<int, 999> kartaGrupa_{};      // card c at c - 1: its table index
    bool zmiany_ = false;                    // unsaved changes
    bool zamknij_ = false;                   // the load failed or was stopped
    bool zamkniete_ = false;
    int kolumnaSortowania_ = 0;
};

} // namespace admin
