#pragma once
#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace jz {

class frmRoot;

// "JZ - grupy": narrows the main window's employee list to chosen groups.
class frmGrupy : public QDialog {
    Q_OBJECT
public:
    explicit frmGrupy(QWidget* parent = nullptr);
    ~frmGrupy() override;

    QTreeWidget* lstGrupy;
    QPushButton* cmdZG[2];
    QPushButton* cmdWyswietl;
    QPushButton* cmdZamknij;

    // The main window whose employee list "&Ok" rebuilds.
    void ustawGlowne(frmRoot* glowne) { glowne_ = glowne; }

public slots:
    void cmdWyswietl_Click();
    void cmdZamknij_Click();
    void cmdZG_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmRoot* glowne_ = nullptr;
};

} // namespace jz
