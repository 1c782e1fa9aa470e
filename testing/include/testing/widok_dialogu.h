#pragma once
// A file dialog as the user sees it: the cells of its detail view, and a
// folder of files with set sizes and times to show. Qt Widgets and QtTest
// only, so that a robot inside a running program reads a dialog as the
// tests do.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <optional>

namespace testing_support {

// Writes a file of `rozmiar` bytes modified at `zmieniony` (local time),
// creating its folders.
inline bool plikZCzasem(const std::filesystem::path& sciezka, qint64 rozmiar, const QDateTime& zmieniony)
{
    std::filesystem::create_directories(sciezka.parent_path());
    QFile f(QString::fromStdString(sciezka.string()));
    // The bytes reach the file before its time is set, which they would move.
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(rozmiar, 'x')) == rozmiar && f.flush() &&
           f.setFileTime(zmieniony, QFileDevice::FileModificationTime);
}

// The detail view of a file dialog (it holds the dialog's list in either view
// mode) and the row `nazwa` of its folder.
class WidokDialogu {
public:
    explicit WidokDialogu(QFileDialog& dialog) : widok_(dialog.findChild<QTreeView*>("treeView")) {}

    bool jest() const { return widok_ != nullptr; }

    // The text of column `kolumna` (0 name, 1 size, 2 type, 3 date modified)
    // in the row of `nazwa`; none when the folder shows no such row.
    std::optional<QString> komorka(const QString& nazwa, int kolumna) const
    {
        const QAbstractItemModel* m = widok_->model();
        for (int r = 0; r < m->rowCount(widok_->rootIndex()); ++r)
            if (m->index(r, 0, widok_->rootIndex()).data().toString() == nazwa)
                return m->index(r, kolumna, widok_->rootIndex()).data().toString();
        return std::nullopt;
    }

    // Waits until the folder shows `nazwy`, each with its details read.
    bool czekajNa(const QStringList& nazwy) const
    {
        return QTest::qWaitFor([&] {
            for (const QString& n : nazwy)
                if (!komorka(n, 3).value_or(QString()).size())
                    return false;
            return true;
        });
    }

    // The names of the folder's rows in the view's order, after the user
    // clicked the header to sort by `kolumna` in `kierunek`.
    QStringList posortowane(int kolumna, Qt::SortOrder kierunek) const
    {
        widok_->header()->setSortIndicator(kolumna, kierunek);
        QStringList nazwy;
        const QAbstractItemModel* m = widok_->model();
        for (int r = 0; r < m->rowCount(widok_->rootIndex()); ++r)
            nazwy << m->index(r, 0, widok_->rootIndex()).data().toString();
        return nazwy;
    }

    QTreeView* widok() const { return widok_; }

private:
    QPointer<QTreeView> widok_;
};

} // namespace testing_support
