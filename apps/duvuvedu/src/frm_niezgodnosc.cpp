/*
 * Builds the mismatch dialog as a six-column tree in a group box with a period line below it, and
 * lets callers treat the tree as a grid with 1-based columns and rows. ListWrite with column 1
 * inserts a row and with columns 2..6 fills cells of an existing row; ListColor marks cells, and
 * ListRead, kolor and pogrubiony read text, colour and boldness back. PokazModalnie sets the
 * global cancel flag before the showing, and only cmdGeneruj_Click clears it, so its result is
 * true only when Generuj was clicked during that showing.
 */
#include "frm_niezgodnosc.h"

#include "globalne.h"
#include "okna/widzety.h"
#include "seams/seams.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace duvuvedu {

frmniezgodnosc::frmniezgodnosc(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmniezgodnosc");
    setWindowTitle("Duvuvedu - lista niezgodności");
    okna::OferujMaksymalizacje(*this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    lstNiezgodnoosc = new QTreeWidget(Frame1);
    lstNiezgodnoosc->setObjectName("lstNiezgodnoosc");
    lstNiezgodnoosc->setRootIsDecorated(false);
    lstNiezgodnoosc->setHeaderLabels({"Numer", "Nazwisko", "Imię", "Plan pracy", "Od", "Do"});
    // Twips at 15 per pixel.
    const int szerokosci[] = {1216, 2646, 2646, 2646, 2118, 2118};
    // The widths are in twips and integer division turns them into pixels: 1216 / 15 gives 81 and
    // 2646 / 15 gives 176.
    for (int i = 0; i < 6; ++i) {
        lstNiezgodnoosc->setColumnWidth(i, szerokosci[i] / 15);
        lstNiezgodnoosc->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    }
    Label1 = new QLabel("Okres za który możliwe jest wygenerowanie raportu : ", Frame1);
    Label1->setObjectName("Label1");
    lblOkres = new QLabel(Frame1);
    lblOkres->setObjectName("lblOkres");
    auto* okres = new QHBoxLayout;
    okres->addWidget(Label1);
    okres->addWidget(lblOkres, 1);
    auto* ramka = new QVBoxLayout(Frame1);
    ramka->addWidget(lstNiezgodnoosc);
    ramka->addLayout(okres);
    cmdGeneruj = new okna::Przycisk("&Generuj", this);
    cmdGeneruj->setObjectName("cmdGeneruj");
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdGeneruj);
    przyciski->addWidget(cmdAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Frame1);
    uklad->addLayout(przyciski);
    resize(900, 360);
    connect(cmdGeneruj, &QPushButton::clicked, this, &frmniezgodnosc::cmdGeneruj_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmniezgodnosc::cmdAnuluj_Click);
}

void frmniezgodnosc::ListWrite(int16_t column, int32_t row, const QString& text)
{
    // A column outside 1..6 or a row below 1 is ignored, so nothing is inserted or written.
    if (column < 1 || column > 6 || row < 1)
        return;
    if (column == 1) {
        auto* it = new QTreeWidgetItem;
        it->setText(0, text);
        // The row is clamped to the row count, so writing column 1 of row 10 into a three-row list
        // appends it as the fourth row instead of leaving a gap.
        const int at = std::min(row - 1, lstNiezgodnoosc->topLevelItemCount());
        lstNiezgodnoosc->insertTopLevelItem(at, it);
        return;
    }
    // Columns 2..6 only fill a row that already exists; for a missing row topLevelItem gives null
    // and the text is dropped.
    if (QTreeWidgetItem* it = lstNiezgodnoosc->topLevelItem(row - 1))
        it->setText(column - 1, text);
}

void frmniezgodnosc::ListColor(int16_t column, int32_t row, bool marked)
{
    // Only the case where both values are below 1 returns here; a single one below 1 is caught by
    // the next check, because row 0 finds no item and column 0 fails the range test.
    if (column < 1 && row < 1)
        return;
    QTreeWidgetItem* it = lstNiezgodnoosc->topLevelItem(row - 1);
    if (!it || column < 1 || column > 6)
        return;
    // Only the bold attribute changes, so the rest of the cell's font is kept.
    QFont f = it->font(column - 1);
    f.setBold(marked);
    it->setFont(column - 1, f);
    // Unmarking sets an explicit black brush instead of clearing the brush; kolor reports both
    // states as black.
    it->setForeground(column - 1, marked ? kNiezgodny : QColor(0, 0, 0));
}

QString frmniezgodnosc::ListRead(int16_t column, int32_t row) const
{
    const QTreeWidgetItem* it = lstNiezgodnoosc->topLevelItem(row - 1);
    // A missing row or a column below 1 gives an empty string.
    return it && column >= 1 ? it->text(column - 1) : QString();
}

QColor frmniezgodnosc::kolor(int16_t column, int32_t row) const
{
    const QTreeWidgetItem* it = lstNiezgodnoosc->topLevelItem(row - 1);
    if (!it || column < 1)
        return {};
    const QBrush b = it->foreground(column - 1);
    // A cell that was never coloured has no brush and is reported as black, so it compares equal
    // to a cell ListColor has unmarked.
    return b.style() == Qt::NoBrush ? QColor(0, 0, 0) : b.color();
}

bool frmniezgodnosc::pogrubiony(int16_t column, int32_t row) const
{
    const QTreeWidgetItem* it = lstNiezgodnoosc->topLevelItem(row - 1);
    return it && column >= 1 && it->font(column - 1).bold();
}

int frmniezgodnosc::liczbaWierszy() const { return lstNiezgodnoosc->topLevelItemCount(); }

void frmniezgodnosc::Czysc() { lstNiezgodnoosc->clear(); }

bool frmniezgodnosc::PokazModalnie()
{
    // Whatever closes the window other than Generuj (the title bar, Esc, a
    // disabled Generuj) is a cancel, also after an earlier Generuj.
    g().AnulujNiezgodnosc = true;
    seams::execDialog(*this);
    hide();
    // Returns true only when cmdGeneruj_Click cleared the flag during this showing.
    return !g().AnulujNiezgodnosc;
}

void frmniezgodnosc::cmdGeneruj_Click()
{
    // The flag is set before hide, so PokazModalnie reads the final answer once the showing ends.
    g().AnulujNiezgodnosc = false;
    hide();
}

void frmniezgodnosc::cmdAnuluj_Click()
{
    g().AnulujNiezgodnosc = true;
    hide();
}

} // namespace duvuvedu
