#pragma once
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace admin {

// The main window ("OknoGłówne") and the program's start-up.
class OknoGlowne : public QWidget {
    Q_OBJECT
public:
    explicit OknoGlowne(QWidget* parent = nullptr);

    // Start-up in the order of the program: command line, single instance,
    // library check, colours, configuration, data folders, start lock,
    // package name. False when it ended the program.
    bool Form_Load(const QString& commandLine);
    // Closing by the window frame: link and start lock released, no question.
    void Form_Unload();

    QPushButton* cmdCzytniki;
    QPushButton* cmdOdczytZdarzen;
    QPushButton* cmdPracownicy;
    QPushButton* cmdGrupy;
    QPushButton* cmdRFID;
    QPushButton* cmdImport;
    QPushButton* ComSystem;
    QPushButton* cmdPomoc;
    QPushButton* cmdOProgramie;
    QPushButton* cmdKoniec;
    QFrame* Frame1;
    QLabel* Image1;

public slots:
    void cmdKoniec_Click();
    void cmdOProgramie_Click();
    void cmdImport_Click();
    void ComSystem_Click();
    void cmdCzytniki_Click();
    void cmdPracownicy_Click();
    void cmdGrupy_Click();
    void cmdRFID_Click();
    void cmdOdczytZdarzen_Click();
    void cmdPomoc_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void zwolnijZasoby();
};

} // namespace admin
