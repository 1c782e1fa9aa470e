// After a program's start every file dialog writes its files' sizes and
// modification times in Polish, whatever the system's locale; the system
// locale stays the system's and the C library's locale is left alone. Run
// as it stands and, by the last test, in copies of this program under other
// locales.
#include "powloka/przygotuj.h"
#include "testing/dialog_plikow.h"
#include "testing/kopia_pod_lokalem.h"
#include "testing/temp_tree.h"

#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testing_support::plikZCzasem;
using testing_support::WidokDialogu;

const QLocale kPolski(QLocale::Polish, QLocale::Poland);
const QLocale kAngielski(QLocale::English, QLocale::UnitedStates);

// Three files whose sizes and times sort one way as numbers and another as
// the texts the dialog shows them by, and a folder.
struct Folder {
    testing_support::TempDir dir;
    const QDateTime a{QDate(2026, 12, 13), QTime(10, 5)};
    const QDateTime b{QDate(2025, 1, 2), QTime(8, 0)};
    const QDateTime c{QDate(2026, 3, 4), QTime(12, 0)};
    Folder()
    {
        EXPECT_TRUE(plikZCzasem(dir / "a.txt", 27, a));
        EXPECT_TRUE(plikZCzasem(dir / "b.txt", 900, b));
        EXPECT_TRUE(plikZCzasem(dir / "c.txt", 3000, c));
        std::filesystem::create_directory(dir / "podfolder");
    }
    QString sciezka() const { return QString::fromStdString(dir.path().string()); }
};

void startProgramu(QApplication& app) { powloka::PrzygotujProgram(app, "Program"); }

// The dialog of each kind the programs open, made as they make it.
struct Rodzaj {
    const char* nazwa;
    std::function<void(QFileDialog&, const Folder&)> ustaw;
    QString proponowany;  // the name the dialog starts with
};

const Rodzaj kRodzaje[] = {
    {"open, folder set afterwards",
     [](QFileDialog& d, const Folder& f) {
         d.setAcceptMode(QFileDialog::AcceptOpen);
         d.setFileMode(QFileDialog::ExistingFile);
         d.setNameFilters({"Wszystkie pliki (*)"});
         d.setDirectory(f.sciezka());
     },
     ""},
    {"save, proposing a file that is there",
     [](QFileDialog& d, const Folder& f) {
         d.setAcceptMode(QFileDialog::AcceptSave);
         d.setOption(QFileDialog::DontConfirmOverwrite);
         d.setDirectory(f.sciezka());
         d.selectFile("b.txt");
     },
     "b.txt"},
};

TEST(DialogiPlikow, SizesAndDatesInPolishAfterTheProgramsStart)
{
    const std::string lokalC = std::setlocale(LC_ALL, nullptr);
    const QString lokalQt = QLocale::system().name();
    if (const char* systemu = testing_support::lokalKopii()) {
        ASSERT_EQ(lokalQt, systemu) << "the locale the copy was started under";
    }
    testing_support::poStarcie(startProgramu, [&] {
        for (const Rodzaj& rodzaj : kRodzaje) {
            SCOPED_TRACE(rodzaj.nazwa);
            Folder f;
            QFileDialog dialog(nullptr, "Plik");
            rodzaj.ustaw(dialog, f);
            dialog.setViewMode(QFileDialog::Detail);
            dialog.show();
            const WidokDialogu w(dialog);
            ASSERT_TRUE(w.jest());
            ASSERT_TRUE(w.czekajNa({"a.txt", "b.txt", "c.txt", "podfolder"}));

            const QString rozmiar = *w.komorka("a.txt", 1);
            EXPECT_EQ(rozmiar, kPolski.formattedDataSize(27));
            EXPECT_NE(rozmiar, kAngielski.formattedDataSize(27));
            if (QLocale::system().language() != QLocale::Polish) {
                EXPECT_NE(rozmiar, QLocale::system().formattedDataSize(27));
            }
            EXPECT_EQ(*w.komorka("c.txt", 1), kPolski.formattedDataSize(3000));
            EXPECT_EQ(*w.komorka("podfolder", 1), "");
            EXPECT_EQ(*w.komorka("a.txt", 3), kPolski.toString(f.a, QLocale::ShortFormat));
            EXPECT_EQ(*w.komorka("b.txt", 3), kPolski.toString(f.b, QLocale::ShortFormat));
            // The dates show whole in their column as the dialog first shows.
            EXPECT_GE(w.widok()->header()->sectionSize(3),
                      static_cast<const QAbstractItemView*>(w.widok())->sizeHintForColumn(3));

            // The columns sort by the sizes and times, not by their texts.
            const Qt::SortOrder kierunek = w.widok()->header()->sortIndicatorOrder();
            const int kolumna = w.widok()->header()->sortIndicatorSection();
            auto pliki = [&](int k, Qt::SortOrder o) {
                QStringList n = w.posortowane(k, o);
                n.removeAll("podfolder");
                return n;
            };
            EXPECT_EQ(pliki(1, Qt::AscendingOrder), (QStringList{"a.txt", "b.txt", "c.txt"}));
            EXPECT_EQ(pliki(1, Qt::DescendingOrder), (QStringList{"c.txt", "b.txt", "a.txt"}));
            EXPECT_EQ(pliki(3, Qt::AscendingOrder), (QStringList{"b.txt", "c.txt", "a.txt"}));
            // The user's file dialogs keep the order they had.
            w.widok()->header()->setSortIndicator(kolumna, kierunek);

            // What the program set stays: the folder and the proposed file.
            EXPECT_EQ(dialog.directory().absolutePath(), QDir(f.sciezka()).absolutePath());
            if (!rodzaj.proponowany.isEmpty()) {
                EXPECT_EQ(dialog.selectedFiles(), QStringList{QDir(f.sciezka()).filePath(rodzaj.proponowany)});
                QStringList podswietlone;
                for (const QModelIndex& i : w.widok()->selectionModel()->selectedRows())
                    podswietlone << i.data().toString();
                EXPECT_EQ(podswietlone, QStringList{rodzaj.proponowany});
            }
            dialog.hide();
        }
    });
    EXPECT_EQ(QLocale::system().name(), lokalQt);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), lokalC);
}

TEST(DialogiPlikow, PolishUnderTheLocalesCAndEnUs)
{
    for (const auto& [lokal, nazwa] : testing_support::kInneLokale) {
        // Qt's file dialog keeps its view settings in the user's settings:
        // the copy's are its own.
        QTemporaryDir ustawienia;
        EXPECT_TRUE(testing_support::testWKopii("DialogiPlikow.SizesAndDatesInPolishAfterTheProgramsStart", lokal,
                                                nazwa, {{"XDG_CONFIG_HOME", ustawienia.path()}}));
    }
}

} // namespace
