#pragma once
// The attendance list window: one employee's report period day by day, a
// separator, the averages and the sums. The visible list and its hidden
// twin, whose rows carry each day's state; shown by the report runs, filled
// on its first activation after a run, only ever hidden.
#include <QColor>
#include <QDialog>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace duvuvedu {

// StanDnia: 0 weekday, 1 weekday with a suspect event, 2 Saturday,
// 3 Sunday, 4 Saturday with a suspect event, 5 Sunday with one; + 100 for a
// day off. The separator, average and sum rows are 0.
inline constexpr int16_t kDzienWolny = 100;

class frmListaObecnosci : public QDialog {
    Q_OBJECT
public:
    explicit frmListaObecnosci(QWidget* parent = nullptr);
    ~frmListaObecnosci() override;

    void Form_Load();
    // Opening: fills the lists when a run prepared new report files.
    void Form_Activate();

    // ---- list operations (columns and rows from 1) -----------------------------
    void ListWrite(int16_t column, int16_t row, const QString& text);
    void ListWriteNorm(int16_t column, int16_t row, const QString& text);
    QString ListRead(int16_t column, int16_t row) const;
    QString ListReadTemp(int16_t column, int16_t row) const;
    void DodajKolumne(int16_t index, const QString& key, const QString& heading, int width, int alignment,
                      int icon = 0);
    void RemoveListColumn(int16_t index);
    void KolorKomorki(int16_t column, int16_t row, int16_t mark);
    void KolorKomorkiNorm(int16_t column, int16_t row, int16_t mark);
    void TworzKolumny();
    // Every column removed and created again from UkladListyObecnosci.
    void PrzebudujKolumny();
    void UkryjWolne(bool hide);
    // Fills both lists for the card from the last run's exchange files;
    // false after a message when they cannot be used.
    bool Pracownik(int16_t card);

    int16_t StanDnia(int16_t row) const;
    void UstawStanDnia(int16_t row, int16_t state);
    int liczbaWierszy() const;
    int liczbaWierszyTemp() const;
    int liczbaKolumn() const;
    QColor kolor(int16_t column, int16_t row) const;
    bool pogrubiony(int16_t column, int16_t row) const;
    QColor kolorTemp(int16_t column, int16_t row) const;

    // The event editor, for the day of WybranyDzien (JedenDzien) or the
    // period: loads the events, copies this window's labels and shows
    // itself modally. Set by the event editor; unset, nothing opens.
    std::function<void(frmListaObecnosci&)> otworzEdytor;

    QTreeWidget* lstListaObecnosci;
    QTreeWidget* LstListaObecnosciTemp;
    QLabel* lblOkres;
    QLabel* lblImie;
    QLabel* lblNrKarty;
    QLabel* lblGrupa;
    QCheckBox* chkUkryj;
    QGroupBox* fraWydruk;
    QComboBox* cboDrukarka;
    QPushButton* cmdDrukuj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdWyjdz;

public slots:
    void chkUkryj_Click();
    void cmdDrukuj_Click();
    void cmdEdytuj_Click();
    void cmdWyjdz_Click();
    void lstListaObecnosci_DblClick();
    void lstListaObecnosci_ItemClick(QTreeWidgetItem* item);

public:
    void setVisible(bool visible) override;
    static constexpr QSize kPierwszyRozmiar{640, 480};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void kolorKomorki(QTreeWidget* list, int16_t column, int16_t row, int16_t mark);
    bool wypelnianie_ = false;
};

} // namespace duvuvedu
