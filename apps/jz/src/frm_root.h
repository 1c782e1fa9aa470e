#pragma once
#include "okna/pole_daty.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
namespace frm_eksportuj {
class frmEksportuj;
}

namespace jz {

// The main window: readers, employees, the period, the passage list and the
// choice of output.
class frmRoot : public QWidget {
    Q_OBJECT
public:
    explicit frmRoot(QWidget* parent = nullptr);
    ~frmRoot() override;

    // The start-up; false when it ended the program.
    bool Form_Load();

    QTreeWidget* lstCzytniki;
    QPushButton* cmdZC[2];
    QTreeWidget* lstPracownicy;
    QPushButton* cmdZP[2];
    QLabel* lblRaport;
    QLabel* lblOkres;
    QTreeWidget* lstRaport;
    QTreeWidget* lstRaportTemp;
    QTreeWidget* lstPracownicyTemp;
    QGroupBox* fraPrzedzial;
    okna::PoleDaty* dtpOd;
    okna::PoleDaty* dtpDo;
    QPushButton* cmdPrzelicz;
    QPushButton* cmdGrupy;
    QGroupBox* fraWydruk;
    QComboBox* cboDrukarka;
    QPushButton* cmdDrukuj;
    QPushButton* cmdCopyright;
    QPushButton* cmdZamknij;

    // The progress window of the last passage-list run (tests).
    frm_eksportuj::frmEksportuj* oknoPostepu() const { return postep_.get(); }
    // What prints the passage list; the start-up fills it.
    std::function<void()> drukujRaport;

    // JZ.INI: true when missing or read (written), false after a reported error.
    bool CzytajPlikINI();
    bool ZapiszPlikINI();

    // Refills lstPracownicy with the employees of the chosen groups, each
    // ticked as the snapshot says (the group window's "&Ok").
    void PrzebudujPracownikow();

public slots:
    void cmdZC_Click(int index);
    void cmdZP_Click(int index);
    void cmdPrzelicz_Click();
    void cmdGrupy_Click();
    void cboDrukarka_Click();
    void cmdDrukuj_Click();
    void cmdCopyright_Click();
    void cmdZamknij_Click();
    void dtpOd_Change();
    void dtpDo_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks whether to end; on Yes writes JZ.INI and ends. True when ended.
    bool zakoncz();
    void wczytajTabele();
    void wypelnijListy();
    void wypelnijGrupy();
    // The list sorted ascending by the column last clicked in its header.
    void posortuj(QTreeWidget* lista);
    void oznaczGrupy();
    // The passage rows of the event table, under the new period.
    void wypelnijRaport();
    // The end of every passage-list run: the progress window hidden, this window enabled.
    void zakonczPrzebieg();

    std::unique_ptr<frm_eksportuj::frmEksportuj> postep_;
    QString buforKlawiszy_;  // what was typed into the employee list
    int kluczCzytnikow_ = 0;
    int kluczPracownikow_ = 0;
    bool zakonczono_ = false;
};

} // namespace jz
