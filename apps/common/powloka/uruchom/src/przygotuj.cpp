#include "powloka/przygotuj.h"

#include "okna/szerokosc_kolumn.h"
#include "powloka/start.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

namespace powloka {

namespace {

// The columns of Qt's file system model: name, size, type, date modified.
constexpr int kRozmiar = 1;
constexpr int kZmieniony = 3;

// Qt's file system model writes a file's size and modification time in the
// system's locale. This view of the model writes them in the default locale,
// as the model itself would; everything else is the model's own, sorting
// included, so the columns still sort by the sizes and times, not by the texts.
class RozmiaryIDatyWJezykuProgramu final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* pliki = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (pliki && index.isValid() && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            const QModelIndex plik = mapToSource(index);
            if (index.column() == kRozmiar)
                // A folder has no size in the column.
                return pliki->isDir(plik) ? QString() : QLocale().formattedDataSize(pliki->size(plik));
            if (index.column() == kZmieniony)
                return QLocale().toString(pliki->lastModified(plik), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's dialog makes its date column as wide as a date of its own forms
// takes, or as the user's settings of Qt's dialogs keep it, which may be
// narrower than a Polish date: the column gets at least the room of that
// date in the default locale's form. (Sizes take about as much room in
// either form.)
void PoszerzKolumneDaty(QFileDialog& dialog)
{
    auto* widok = dialog.findChild<QTreeView*>("treeView");
    if (!widok)
        return;
    const QString wzor = QLocale().toString(QDateTime(QDate(1981, 10, 29), QTime(14, 2)), QLocale::ShortFormat);
    QHeaderView* naglowek = widok->header();
    naglowek->resizeSection(kZmieniony, std::max(naglowek->sectionSize(kZmieniony),
                                                 okna::SzerokoscKomorki(widok, kZmieniony, wzor, false)));
}

// Gives each file dialog the view when it is first polished, and room for
// its dates whenever it shows. Qt's own dialog is polished while it is made,
// as its widgets are laid out, so the view is in place before the program
// sets the dialog's folder, filters or file name. A dialog the desktop draws
// itself has no views and keeps its own texts.
class DialogiPlikow final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        const QEvent::Type rodzaj = zdarzenie->type();
        if (rodzaj != QEvent::Polish && rodzaj != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QFileDialog*>(obiekt);
        if (!dialog)
            return false;
        if (rodzaj == QEvent::Polish && !dialog->proxyModel())
            dialog->setProxyModel(new RozmiaryIDatyWJezykuProgramu(dialog));
        else if (rodzaj == QEvent::Show && dynamic_cast<RozmiaryIDatyWJezykuProgramu*>(dialog->proxyModel()))
            PoszerzKolumneDaty(*dialog);
        return false;
    }
};

} // namespace

void PrzygotujProgram(QApplication& app, const QString& nazwa)
{
    PrzygotujAplikacje(app, nazwa);
    if (app.findChild<QObject*>(kDialogiPlikow, Qt::FindDirectChildrenOnly))
        return;
    auto* filtr = new DialogiPlikow(&app);
    filtr->setObjectName(kDialogiPlikow);
    app.installEventFilter(filtr);
}

} // namespace powloka
