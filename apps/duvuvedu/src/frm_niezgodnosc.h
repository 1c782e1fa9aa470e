#pragma once
// The plan mismatch list: the chosen employees whose plans do not cover the
// report period, and the period a report can still be made for. The report
// runs fill it, show it modally and go on only on "&Generuj".
#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace duvuvedu {

inline const QColor kNiezgodny(170, 0, 0);

class frmniezgodnosc : public QDialog {
    Q_OBJECT
public:
    explicit frmniezgodnosc(QWidget* parent = nullptr);

    // Column 1 inserts a new row at `row` (from 1); 2..6 set a cell of it.
    void ListWrite(int16_t column, int32_t row, const QString& text);
    // Red and bold, or black and normal; nothing when column and row are
    // both below 1.
    void ListColor(int16_t column, int32_t row, bool marked);
    QString ListRead(int16_t column, int32_t row) const;
    QColor kolor(int16_t column, int32_t row) const;
    bool pogrubiony(int16_t column, int32_t row) const;
    int liczbaWierszy() const;
    void Czysc();

    // The answer of one showing: Anuluj unless the user chose Generuj.
    bool PokazModalnie();

    QTreeWidget* lstNiezgodnoosc;
    QLabel* Label1;
    QLabel* lblOkres;
    QPushButton* cmdGeneruj;
    QPushButton* cmdAnuluj;
    QGroupBox* Frame1;

public slots:
    void cmdGeneruj_Click();
    void cmdAnuluj_Click();
};

} // namespace duvuvedu
