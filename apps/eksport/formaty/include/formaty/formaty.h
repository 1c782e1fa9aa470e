#pragma once
// The export formats' windows: the format list (add, edit, delete, choose)
// and the format editor, working on the program's format table in memory.
// The table, the writer of FORMAT.DAT and the syntax check are in
// "formaty/zapis_formatow.h".
#include "formaty/zapis_formatow.h"
#include "okna/dialog_esc.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace formaty {

// The item data role of a row's index in the format table.
inline constexpr int kRolaIndeksu = Qt::UserRole;

// "Vororiv - lista formatów". Leaving it with OK (a row selected) hands the
// row's name and definition to `wybrano`; OK and Anuluj write FORMAT.DAT;
// the title bar's close writes nothing.
class frmListaFormatow : public QDialog {
    Q_OBJECT
public:
    explicit frmListaFormatow(Formaty& formaty, QWidget* parent = nullptr);

    QTreeWidget* lstFormat;
    QPushButton* cmdDodaj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUsun;
    QPushButton* cmdWybierz;
    QPushButton* cmdWyjdz;

    std::function<void(const QString& nazwa, const QString& definicja)> wybrano;

    // A row for the table's record `indeks`: at the top (the filler) or at
    // the end (the editor); sorting is off until sortuj().
    QTreeWidgetItem* dodajWiersz(int indeks, bool naKoncu);
    // Sorted by the last clicked column, ascending.
    void sortuj();
    Formaty& formaty() { return formaty_; }

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdWybierz_Click();
    void cmdWyjdz_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Formaty& formaty_;
    int kluczSortowania_ = 0;
};

// Fills the list from the table: a row for every live record, then sorted.
void WypelnijListeFormatow(frmListaFormatow& okno);

// Wybierz of the export editor (and its Insert key): the list filled and
// shown modally; a format chosen with OK goes to `wybrano` (name and
// definition, for the editor's two labels).
void WybierzFormat(Formaty& formaty, QWidget* parent,
                   const std::function<void(const QString& nazwa, const QString& definicja)>& wybrano);

// "Edycja formatu": adds a format to the table and the list, or changes the
// one at `indeks` shown in `wiersz`.
class frmEdycjaFormatu : public okna::DialogEscPoZwolnieniu {
    Q_OBJECT
public:
    frmEdycjaFormatu(Formaty& formaty, frmListaFormatow& lista, bool dodawanie, int indeks,
                     QTreeWidgetItem* wiersz, QWidget* parent = nullptr);

    QLineEdit* txtNazwa;
    QLineEdit* txtDefinicja;
    QLineEdit* txtWE;
    QLineEdit* txtWY;
    QLineEdit* txtWYsluz;
    QLineEdit* txtRcp;
    QLineEdit* txtnieRCP;
    QCheckBox* chkUzupelniaj;
    QPushButton* OKButton;
    QPushButton* cmdAnuluj;

public slots:
    void OKButton_Click();
    void cmdAnuluj_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Formaty& formaty_;
    frmListaFormatow& lista_;
    bool dodawanie_;
    int indeks_;
    QTreeWidgetItem* wiersz_;
};

} // namespace formaty
