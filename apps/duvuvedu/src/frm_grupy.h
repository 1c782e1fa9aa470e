#pragma once
// The group window: which groups of employees the employee list shows.
#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace duvuvedu {

class frmListaPracownikow;

class frmGrupy : public QDialog {
    Q_OBJECT
public:
    explicit frmGrupy(QWidget* parent = nullptr);

    // The employee list window the filter works on.
    void Powiaz(frmListaPracownikow& okno) { okno_ = &okno; }
    // Fills the list with the groups, every one checked.
    void WpiszGrupy();
    // The check boxes into FlagiGrup.
    void FiltrGrup();
    // Remembers the check boxes ("&Zamknij" goes back to them).
    void UndoTab();
    // Shows the window modally (through the seams).
    void Pokaz();

    QTreeWidget* lstGrupy;
    QPushButton* cmdUkryj;
    QPushButton* cmdAnuluj;
    std::vector<bool> TabUndo;

public slots:
    void Form_Activate();
    void cmdUkryj_Click();
    void cmdAnuluj_Click();
    void Form_QueryUnload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool zaznaczona(int i) const;
    frmListaPracownikow* okno_ = nullptr;
};

// The button "Grupy" of the employee list window.
void cmdGrupy_Click(frmListaPracownikow& okno);
// Joins the group window to the employee list window and its button.
void PodlaczGrupy(frmListaPracownikow& okno);

} // namespace duvuvedu
