#pragma once
// The main window of the export program: the list of defined exports, the
// export period and the buttons that add, edit, delete and run an export.
#include "okna/pole_daty.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace eksport {

class frmRoot : public QWidget {
    Q_OBJECT
public:
    explicit frmRoot(QWidget* parent = nullptr);

    // The start-up; false when it ended the program.
    bool Form_Load();

    // At start-up: the employee, reader and format tables and the list of
    // exports, while the loading window shows its bar.
    void WczytajListy();

    // lstEksport sorted by the sort key (always ascending) or left as it is.
    void ustawSortowanie(bool sortowana);

    // Insert adds, Delete deletes, Escape closes; false for every other key.
    bool Klawisz(Qt::Key key);

    QTreeWidget* lstEksport;
    okna::PoleDaty* dtpOd;
    okna::PoleDaty* dtpDo;
    QLabel* lblPrzedzial;
    QLabel* lblOd;
    QLabel* lblDo;
    QPushButton* cmdDodaj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUsun;
    QPushButton* cmdEksportuj;
    QPushButton* cmdWyjdz;
    QPushButton* cmdCopyright;

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdEksportuj_Click();
    void cmdWyjdz_Click();
    void cmdCopyright_Click();
    void dtpOd_Change();
    void dtpDo_Change();
    void lstEksport_ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pokazEdytor();

    int kluczSortowania_ = 0;
    bool sortowana_ = false;
};

} // namespace eksport
