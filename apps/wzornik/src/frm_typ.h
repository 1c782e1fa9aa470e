#pragma once
#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace wzornik {

// "Typ raportu": asks for the list type of a new layout. Made anew each
// time, with "Lista pracowników" chosen.
class frmTyp : public QDialog {
    Q_OBJECT
public:
    explicit frmTyp(QWidget* parent = nullptr);

    // 1 "Lista pracowników", 0 "Lista obecności".
    std::array<QRadioButton*, 2> optLista;
    QPushButton* cmdOK;
    QPushButton* cmdAnuluj;

public slots:
    void cmdOK_Click();
    void cmdAnuluj_Click();
};

} // namespace wzornik
