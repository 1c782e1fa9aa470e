#include "pozostale.h"

#include "globalne.h"
#include "komunikaty/komunikaty.h"
#include "textcode/minuty.h"
#include "textcode/qtext.h"

#include <QTreeWidget>

namespace wolnik {
void WpiszDoListy(QTreeWidget* lista, int column, int row, const QString& text)
{
    const QString t = textcode::trimSpaces(text);
    if (column <= 1 || row < 1) {
        const int at = std::clamp(row - 1, 0, lista->topLevelItemCount());
        auto* item = new QTreeWidgetItem(QStringList{t});
        item->setTextAlignment(2, Qt::AlignHCenter);
        lista->insertTopLevelItem(at, item);
        return;
    }
    if (QTreeWidgetItem* item = lista->topLevelItem(row - 1))
        item->setText(column - 1, t);
}

QString CzytajZListy(QTreeWidget* lista, int column, int row)
{
    QTreeWidgetItem* item = lista->topLevelItem(std::max(row, 1) - 1);
    if (!item)
        return {};
    return item->text(column <= 1 || row < 1 ? 0 : column - 1);
}

QString MinutyNaDate(int32_t minuty) { return textcode::minutyNaDate(minuty); }

bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show)
{
    return komunikaty::PokazBladPliku(globalne().ProgramTitle, komunikaty::kZablokowanyWTymMomencie,
                                      number, fileName, secondText, show);
}

files::ReporterBledu reporterBleduPliku()
{
    return [](int number, const std::string& fileName, const std::string& secondText, bool show) {
        return PokazBladPliku(static_cast<int16_t>(number), QString::fromStdString(fileName),
                              QString::fromStdString(secondText), show);
    };
}

} // namespace wolnik
