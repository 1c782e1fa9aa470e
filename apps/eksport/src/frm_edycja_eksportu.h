#pragma once
// The editor of one export definition: its name, output file, format, the
// readers and employees whose events it takes.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace eksport {

class frmEdycjaEksportu : public QDialog {
    Q_OBJECT
public:
    // Loads the window from the current definition (Dodaj: a fresh one).
    explicit frmEdycjaEksportu(QWidget* parent = nullptr);

    QLineEdit* txtNazwaE;
    QLineEdit* txtSciezka;
    QPushButton* cmdUstalSciezke;
    QCheckBox* chkNadpisuj;
    QLabel* lblNazwaform;
    QLabel* lblNazwaF;
    QLabel* lblFormat;
    QPushButton* cmdWybierz;
    QTreeWidget* lstListaCzytnikow;
    QTreeWidget* lstListaPracownikow;
    QPushButton* cmdOdznaczC[2];
    QPushButton* cmdOdznaczP[2];
    QCheckBox* chkCzytnik0;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

    // Insert chooses a format, Escape cancels; false for every other key.
    bool Klawisz(Qt::Key key);

public slots:
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdUstalSciezke_Click();
    void cmdWybierz_Click();
    void cmdOdznaczC_Click(int Index);
    void cmdOdznaczP_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ustawSortowanie(QTreeWidget* lista, int klucz);
};

} // namespace eksport
