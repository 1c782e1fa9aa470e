#pragma once
#include <uklad/elementy.h>

#include <QString>
#include <QWidget>
#include <cstdint>

class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzornik {

// "Edytor raportów": composes the columns of a report layout from the report
// elements, orders them, loads layouts from files and saves them.
class frmEdytorRaportu : public QWidget {
    Q_OBJECT
public:
    explicit frmEdytorRaportu(QWidget* parent = nullptr);

    // Start-up in the program's order: single instance, library check, the
    // start-up window for 2 s, the state without a layout, the data root,
    // the package name. False when it ended the program.
    bool Form_Load();

    // The state without a layout: mark clear, labels empty, only new, load,
    // about and exit at work.
    void UstawStanPoczatkowy();

    // Clears the name and type labels (the element table itself is fixed data).
    void WypelnijTabliceElementow();
    // Empties both lists and fills them for a new layout of the type.
    void PrzygotujNowyRaport(uklad::TypListy typ);

    // The save operation; true only when the file was written.
    bool ZapiszRaport();

    QTreeWidget* lstRaport;
    QTreeWidget* lstElementy;
    QGroupBox* fraRaport;
    QGroupBox* fraElementy;
    QGroupBox* fraOpis;
    QPushButton* cmdL;
    QPushButton* cmdP;
    QPushButton* cmdGora;
    QPushButton* cmdDol;
    QLabel* lblInformacje;
    QPushButton* cmdNowy;
    QPushButton* cmdWczytaj;
    QPushButton* cmdZapisz;
    QPushButton* cmdOProgramie;
    QPushButton* cmdWyjdz;
    QLabel* lblNazwa;
    QLabel* lblTyp;

    // 1-based indices of the item last clicked in each list, 0 = none.
    uint8_t WybranyElement = 0;
    uint8_t WybranaKolumna = 0;

public slots:
    void cmdNowy_Click();
    void cmdWczytaj_Click();
    void cmdZapisz_Click();
    void cmdL_Click();
    void cmdP_Click();
    void cmdGora_Click();
    void cmdDol_Click();
    void cmdOProgramie_Click();
    void cmdWyjdz_Click();
    void lstElementy_ItemClick(QTreeWidgetItem* item);
    void lstRaport_ItemClick(QTreeWidgetItem* item);
    void lstElementy_DblClick();
    void lstRaport_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The unsaved-changes question; true when the asking operation goes on.
    bool ZapytajOZmiany();
    void WlaczEdycje();
    // The first column that can be removed or moved (1-based).
    int pierwszaRuchoma() const;
    void dodajKolumne(const QString& tekst, bool stala);
    void dodajElement(const QString& tekst);
    QString katalogRaportow() const;
    void ustawNazwe(const QString& sciezka);
};

} // namespace wzornik
