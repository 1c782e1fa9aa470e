#pragma once
// The export formats' windows: the format list (add, edit, delete, choose)
// and the format editor, working on the program's format table in memory,
// and the writer of FORMAT.DAT with its messages.
#include "exportfile/exportfile.h"
#include "okna/dialog_esc.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace formaty {

// What the windows work on: the program's format table (texts decoded, in
// code page 1250, fill kept) and where it came from.
struct Formaty {
    std::vector<exportfile::ExportFormat>* tabela = nullptr;
    // The load of FORMAT.DAT failed: the file is never deleted or replaced
    // by a table that did not come from it.
    bool bladWczytania = false;
    std::string sciezka;  // <data root>/DANE/EKSPORTY/FORMAT.DAT (UTF-8)
    QString tytul = QStringLiteral("Vororiv");
};

// Rewrites FORMAT.DAT from the table: true when written (or removed with no
// live format left); false, with its message, after a failed load, a file
// held through every retry, or any other file error (the old file stays).
bool ZapiszFormaty(const Formaty& f, bool pokaz);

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

// The editor's syntax check with its messages (information icon, `tytul`).
bool SprawdzFormat(const QString& definicja, bool komunikat, const QString& tytul);

} // namespace formaty
