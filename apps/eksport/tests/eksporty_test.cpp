#include "eksport_fixture.h"
#include "eksporty.h"
#include "formaty.h"
#include "frm_root.h"
#include "listy/listy.h"
#include "platform/file.h"

#include <QTreeWidget>

using namespace eksport;
using namespace eksport_test;

namespace {

class Definicje : public EksportFixture {};

TEST_F(Definicje, TheFirstFreeNumberFillsAGap)
{
    EXPECT_EQ(PierwszyWolnyNumer(), "000");
    definicja("000.EXP", "A");
    definicja("002.exp", "B");
    EXPECT_EQ(PierwszyWolnyNumer(), "001");

    exportfile::ExportDefinition d;
    d.name = "C";
    EXPECT_EQ(ZapiszEksport(d), "001");
    EXPECT_EQ(readFile(eksporty("001.EXP")), exportfile::encodeDefinition(d));
    EXPECT_EQ(PierwszyWolnyNumer(), "003");

    fs::remove_all(eksporty());
    EXPECT_EQ(PierwszyWolnyNumer(), "");
    EXPECT_EQ(ZapiszEksport(d), "");
}

TEST_F(Definicje, AllThousandTakenWritesNothing)
{
    for (int n = 0; n <= 999; ++n)
        writeFile(eksporty((n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + ".EXP"), "");
    EXPECT_EQ(PierwszyWolnyNumer(), "");
    EXPECT_EQ(ZapiszEksport(exportfile::ExportDefinition{}), "");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(eksporty()))
        ++files;
    EXPECT_EQ(files, 1000u);
}

TEST_F(Definicje, ANumberTakenMeanwhileMovesTheFileOnAndNothingIsOverwritten)
{
    definicja("000.EXP", "A");
    platform::setOpenHook([this](const std::string& path) {
        if (path.find(".tmp") != std::string::npos && !fs::exists(eksporty("001.EXP")))
            writeFile(eksporty("001.EXP"), "inny program");
    });
    exportfile::ExportDefinition d;
    d.name = "Nowy";
    const QString numer = ZapiszEksport(d);
    platform::setOpenHook(nullptr);
    EXPECT_EQ(numer, "002");
    EXPECT_EQ(readFile(eksporty("001.EXP")), "inny program");
    EXPECT_EQ(readFile(eksporty("002.EXP")), exportfile::encodeDefinition(d));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(eksporty()))
        ++files;
    EXPECT_EQ(files, 3u);  // no temporary file left
}

TEST_F(Definicje, ReadingAHeldOrShortDefinition)
{
    exportfile::ExportDefinition d;
    d.name = "poprzedni";
    writeFile(eksporty("003.EXP"), std::string(3075, ' '));
    EXPECT_EQ(CzytajEksport("003.EXP", d), 0);
    EXPECT_EQ(d.name, "poprzedni");
    EXPECT_EQ(CzytajEksport("004.EXP", d), 0);
    EXPECT_TRUE(seams.boxes.empty());

    definicja("005.EXP", "Kadry");
    {
        InnyProgram inny(eksporty("005.EXP"));
        seams.answer(seams::Answer::Ok);
        EXPECT_EQ(CzytajEksport("005.exp", d), 0);
    }
    EXPECT_EQ(clock.sleeps, 5u);
    EXPECT_EQ(clock.slept, 5000u);
    EXPECT_EQ(seams.pumps, 5);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Dane eksporu są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(CzytajEksport("005.EXP", d), -1);
    EXPECT_EQ(exportfile::trimSpaces(d.name), "Kadry");
}

TEST_F(Definicje, TheListShowsNamesFormatsAndTagsAndAnUnreadableFileByItsName)
{
    frmRoot okno;
    format("RCP");
    definicja("000.EXP", "  Kadry", "rcp  ");
    definicja("001.EXP", "Brama", "Usunięty");
    writeFile(eksporty("002.EXP"), "krótki");
    writeFile(eksporty("notatka.txt"), "x");
    ListaEksportow();
    okno.ustawSortowanie(true);

    QStringList rows;
    for (int r = 1; r <= listy::LiczbaWierszy(kListaEksportow); ++r)
        rows << listy::CzytajZListy(1, r, kListaEksportow) + "|" + listy::CzytajZListy(2, r, kListaEksportow) +
                    "|" + listy::CzytajZnacznik(1, r, kListaEksportow);
    EXPECT_EQ(rows, QStringList({"002.EXP||002.EXP", "Brama||001.EXP", "Kadry|rcp|000.EXP"}));
}

} // namespace
