#pragma once
// The damaged employee files: the list the employee loader fills
// ("Administrator - lista plików", list 4 of the list helpers) and the
// repair window ("Edycja pliku") that writes a damaged file anew as a sound
// one. PozostalyUszkodzone tells the opener of the load whether files were
// left when the list closed.
#include <QDialog>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace admin {

class frmListaPlikow : public QDialog {
    Q_OBJECT
public:
    explicit frmListaPlikow(QWidget* parent = nullptr);

    // Run once when the window is loaded.
    void Form_Load();
    // Each time the window becomes active: sorted by the card column.
    void Form_Activate();
    // Shows the list modally (the loader's call) and returns when it closes.
    void Pokaz();
    // The name on disk of row `wiersz` (from 1): the bytes the folder holds,
    // which the first column only shows.
    std::string NazwaPliku(int wiersz) const;

    QGroupBox* Frame1;
    QTreeWidget* lstListaPlikow;
    QPushButton* cmdPopraw;
    QPushButton* cmdUsun;

public slots:
    void cmdPopraw_Click();
    // Also the repair window's "&Usuń plik".
    void cmdUsun_Click();
    void lstListaPlikow_DblClick();

protected:
    void showEvent(QShowEvent* event) override;

public:
    void done(int result) override;

private:
    void napraw();
    void zamknijGdyPusta();
};

class frmNaprawaPlikow : public QDialog {
    Q_OBJECT
public:
    explicit frmNaprawaPlikow(QWidget* parent = nullptr);

    // Fills the fields from row BiezacyWiersz of the damaged-files list.
    void Form_Load();

    QLabel* lblNazwaPliku;
    QLineEdit* txtNumer;
    QLineEdit* txtNazwisko;
    QLineEdit* txtImie;  // "txtImię"
    QLabel* lblPlanPracy;
    QLabel* lblGrupa;
    QPushButton* cmdOk;
    QPushButton* cmdUsunPlik;

    // The user asked to delete the file ("&Usuń plik"): the list deletes it
    // once this window is closed.
    bool usunPlik = false;

public slots:
    void cmdOk_Click();
    void cmdUsunPlik_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void uwaga(const QString& tekst, QLineEdit* pole);

    QString nazwaPlanu_;
    std::string staraNazwa_;  // the damaged file's name on disk
};

// Registers list 4 (the damaged-files list, through the window registry).
void zarejestrujListePlikow();
// Gives row `wiersz` (from 1) of list 4 the name on disk of its file, byte
// for byte; the row's file is deleted and replaced by this name alone.
void UstawNazwePlikuUszkodzonego(int16_t wiersz, const std::string& nazwa);

} // namespace admin
