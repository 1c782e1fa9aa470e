#pragma once
#include <QWidget>
#include <cstdint>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wolnik {

class frmEdycjaDnia;

// The main window "Edytor dni wolnych": the list of days off, the commands,
// and the program's start-up.
class frmRoot : public QWidget {
    Q_OBJECT
public:
    explicit frmRoot(QWidget* parent = nullptr);

    // Start-up: library check, data root, paths, data folders, the start-up
    // window for 2000 ms while the file is read, package name. False when it
    // ended the program.
    bool Form_Load();

    QTreeWidget* lstDniWolne;  // Data | Opis | Cykl; the date's MinuteTime in kRolaDaty
    QPushButton* cmdDodaj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUsun;
    QPushButton* cmdZapisz;
    QPushButton* cmdWyjdz;
    QPushButton* cmdOProgramie;

    static constexpr int kRolaDaty = Qt::UserRole;

    // Reads WOLNE.DAT into the list; false when the lock was refused (the
    // program is then ended).
    bool OdczytDniWolnych();
    bool CzyZaznaczone() const;
    // Insert adds, Delete removes, Escape exits; other keys do nothing.
    // True when the key was one of the three.
    bool Klawisz(Qt::Key key);
    // The exit: true when it ended the program.
    bool Wyjdz();

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdZapisz_Click();
    void cmdWyjdz_Click();
    void cmdOProgramie_Click();
    void lstDniWolne_Click(QTreeWidgetItem* item);
    void lstDniWolne_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool SprawdzSciezki();
    bool SprawdzKatalogiDanych();
    // Fills the day dialog from row `row` (from 1) and shows it.
    void edytujWiersz(int row);
    void pokazDialog(frmEdycjaDnia& dialog);
};

} // namespace wolnik
