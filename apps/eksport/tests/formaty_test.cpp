/*
 * Tests how the format table is read from Format.dat. Only whole records are taken, and a file
 * that is too short or missing leaves one blank deleted placeholder. Lookups by name ignore case
 * and surrounding blanks. A file held by another program is retried and then reported.
 */
#include "eksport_fixture.h"
#include "formaty.h"
#include "textcode/textcode.h"

using namespace eksport;
using namespace eksport_test;

namespace {

class Formaty : public EksportFixture {
protected:
    static exportfile::ExportFormat rekord(const std::string& nazwa, const std::string& definicja = "KKK")
    {
        exportfile::ExportFormat f;
        f.name = cp(nazwa);
        f.definition = definicja;
        return f;
    }
    // Written as Format.dat, in other letters than the FORMAT.DAT the other tests use.
    void plik(const std::string& bytes) { writeFile(eksporty("Format.dat"), bytes); }
    const std::vector<exportfile::ExportFormat>& tabela() const { return globalne().TabelaFormatow; }
    // The placeholder is a single record with an empty name that isDeleted reports as deleted.
    bool tylkoZaslepka() const
    {
        return tabela().size() == 1 && tabela()[0].name.empty() && exportfile::isDeleted(tabela()[0]);
    }
};

TEST_F(Formaty, WholeRecordsAreReadAndAShortFileGivesThePlaceholder)
{
    const std::string trzy = exportfile::encodeFormat(rekord("Alfa")) + exportfile::encodeFormat(rekord("Beta")) +
                             exportfile::encodeFormat(rekord("Gamma"));
    // A trailing part of a record is dropped. 200 bytes hold no whole record, so the table falls
    // back to the placeholder and the state is BrakPliku.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;  // empty: the placeholder alone
    } cases[] = {
        {"three records", trzy, {"Alfa", "Beta", "Gamma"}},
        {"three and a part", trzy + std::string(100, 'x'), {"Alfa", "Beta", "Gamma"}},
        {"200 bytes", std::string(200, 'x'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plik(c.bytes);
        WczytajFormaty();
        if (c.names.empty()) {
            EXPECT_TRUE(tylkoZaslepka());
            EXPECT_EQ(globalne().wczytanieFormatow, WczytanieFormatow::BrakPliku);
            continue;
        }
        ASSERT_EQ(tabela().size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(textcode::trimSpaces(tabela()[i].name), c.names[i]);
        EXPECT_EQ(globalne().wczytanieFormatow, WczytanieFormatow::Wczytano);
    }
    // A removed file gives the placeholder as well, and no case shows a message.
    fs::remove(eksporty("Format.dat"));
    WczytajFormaty();
    EXPECT_TRUE(tylkoZaslepka());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Formaty, LookUpIgnoresCaseAndBlanksAndSeesDeletedRecords)
{
    plik(exportfile::encodeFormat(rekord("Łąka")) + exportfile::encodeFormat(rekord("Stary", "xkoniecx  ")) +
         exportfile::encodeFormat(rekord("Nowy")));
    WczytajFormaty();
    // Trimming and case folding cover Polish letters too: "  łĄKA " finds Łąka.
    EXPECT_EQ(ZnajdzFormat("  łĄKA "), 0);
    EXPECT_EQ(ZnajdzFormat("STARY"), 1);
    // Stary is deleted by the definition xkoniecx followed by blanks: ZnajdzFormat still finds it
    // at 1, but ZnajdzZywyFormat does not.
    EXPECT_EQ(ZnajdzZywyFormat("stary"), -1);
    EXPECT_EQ(ZnajdzZywyFormat("nowy  "), 2);
    EXPECT_EQ(ZnajdzFormat("Inny"), -1);
    // An empty name matches nothing.
    EXPECT_EQ(ZnajdzFormat(""), -1);
}

TEST_F(Formaty, AHeldFileIsTriedSixTimesThenReported)
{
    plik(exportfile::encodeFormat(rekord("Alfa")));
    InnyProgram inny(eksporty("Format.dat"));
    seams.answer(seams::Answer::Ok);
    // With the file held, the reader waits five times between tries and leaves the placeholder
    // with the state Nieudane. The critical box carries the title Vororiv.
    WczytajFormaty();
    EXPECT_TRUE(tylkoZaslepka());
    EXPECT_EQ(globalne().wczytanieFormatow, WczytanieFormatow::Nieudane);
    EXPECT_EQ(clock.sleeps, 5u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Dane eksporu są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Vororiv");
}

} // namespace
