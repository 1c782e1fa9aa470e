// Every program, started as users start it under the locale C, reads Qt's own
// texts in Polish: a standard question box made in the running program has
// the buttons "Tak", "Nie", "Anuluj", a date field's calendar there names its
// months and days in Polish, the week from Monday, and a file dialog writes a
// file's size and time in Polish. None holds unless the program's start
// prepared Qt before its windows were made; the file dialog's only where it
// prepared the widgets' side too.
#include "drzewo_programow.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Program {
    const char* program;
    // Up to the step "jezyk" on a date field of the program's own, or on its
    // main window where it shows none (a calendar is made there then), and
    // out again.
    QStringList kroki;
    bool poleDaty;
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.program; }

class JezykProgramu : public testing_support::DrzewoProgramow, public ::testing::WithParamInterface<Program> {
protected:
    void SetUp() override
    {
        lokal = "C";
        uloz({GetParam().program}, prog);
    }

    // The fields the robot wrote for the step "jezyk"; empty when it wrote none.
    QStringList zapisJezyka() const
    {
        std::istringstream dziennik(testing_support::readFile(root / (std::string(GetParam().program) + ".log")));
        for (std::string linia; std::getline(dziennik, linia);)
            if (linia.starts_with("jezyk\t"))
                return QString::fromStdString(linia).split('\t').mid(1);
        return {};
    }
};

TEST_P(JezykProgramu, QtReadsInPolishUnderTheLocaleC)
{
    const Program& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(uruchom(p.program, p.kroki));
    const QStringList zapis = zapisJezyka();
    ASSERT_EQ(zapis.size(), 6) << "the robot wrote no language record: " << zapis.join('|').toStdString();
    EXPECT_EQ(zapis[0], "Tak Nie Anuluj");
    EXPECT_EQ(zapis[1], QString::fromUtf8("styczeń luty marzec kwiecień maj czerwiec lipiec sierpień wrzesień "
                                          "październik listopad grudzień"));
    EXPECT_EQ(zapis[2], QString::fromUtf8("pon. wt. śr. czw. pt. sob. niedz."));
    EXPECT_EQ(zapis[3], p.poleDaty ? "pole daty" : "nowy");
    // A file of 27 bytes modified 13-12-2026 10:05 (the zone is UTC).
    EXPECT_EQ(zapis[4], "27 bajty");
    EXPECT_EQ(zapis[5], "13.12.2026 10:05");
}

const Program kProgramy[] = {
    {"admin", {"okno OknoGłówne", "jezyk OknoGłówne", "klik cmdKoniec", "pole Tak"}, false},
    {"grafikon",
     {"okno frmEdytorPlanuPracy", "klik cmdNowy", "okno frmNowyPlan", "jezyk dtpOd", "klik cmdAnuluj",
      "okno frmEdytorPlanuPracy", "klik cmdWyjdz", "pole Tak"},
     true},
    {"wolnik",
     {"okno frmRoot", "klik cmdDodaj", "okno frmEdycjaDnia", "jezyk dtpData", "klik cmdAnuluj", "okno frmRoot",
      "klik cmdWyjdz"},
     true},
    {"wzornik", {"okno frmEdytorRaportu", "jezyk frmEdytorRaportu", "klik cmdWyjdz"}, false},
    {"duvuvedu", {"okno frmListaPracownikow", "jezyk dtpOd", "klik cmdWyjdź", "pole Tak"}, true},
    {"vororiv", {"okno frmRoot", "jezyk dtpOd", "klik cmdWyjdz", "pole Tak"}, true},
    {"jz", {"okno frmRoot", "jezyk dtpOd", "klik cmdZamknij", "pole Tak"}, true},
};

INSTANTIATE_TEST_SUITE_P(Programy, JezykProgramu, ::testing::ValuesIn(kProgramy),
                         [](const ::testing::TestParamInfo<Program>& i) { return std::string(i.param.program); });

} // namespace
