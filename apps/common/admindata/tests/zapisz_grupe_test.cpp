/*
 * Checks ZapiszGrupePracownika, which finds an employee file by stem and extension in any letter
 * case and rewrites only its group field. Every other byte is kept: names exactly as stored, plan,
 * reserved value and history. Files belonging to another employee, damaged files and missing files
 * are refused untouched and without retries. A busy file is retried five times. A write that fails
 * leaves the old file and no temporary file.
 */
#include "admindata/pracownicy.h"
#include "pomoc.h"

using namespace admindata;
using namespace admindata_test;

namespace {

class ZapisGrupy : public DaneTest {
protected:
    fs::path plik(const std::string& name) const { return dane("PERSONEL") / name; }
};

TEST_F(ZapisGrupy, AbsentGroupFieldGrowsTheFileByOneByte)
{
    EmployeeFile f = pracownik("Nowak", "Jan", {{100, 3}, {200, 7}}, "NOCNA");
    // A distinctive reserved value shows the field is carried through the rewrite.
    f.reserved = 0xBEEF;
    zapiszPracownika("NOWAK.007", f);
    const std::string before = readFile(plik("NOWAK.007"));

    // "   " trims to an empty group. Adding an absent field grows the file by one byte and moves
    // historyPosition by the same one.
    ASSERT_TRUE(ZapiszGrupePracownika(k, "NOWAK", "007", "   "));
    const std::string after = readFile(plik("NOWAK.007"));
    ASSERT_EQ(after.size(), before.size() + 1);
    const OdczytPliku o = czytajPlikPracownika(after);
    EXPECT_EQ(o.plik.historyPosition, czytajPlikPracownika(before).plik.historyPosition + 1);
    EXPECT_EQ(o.plik.reserved, 0xBEEF);
    EXPECT_EQ(o.plik.group, std::optional<std::string>(""));
    EXPECT_EQ(o.plik.plan, "NOCNA");
    ASSERT_EQ(o.plik.history.size(), 2u);
    EXPECT_EQ(o.plik.history[0].card, 3);
    EXPECT_EQ(o.plik.history[1].card, 7);
}

TEST_F(ZapisGrupy, ShorterGroupCutsTheFileAndKeepsTheHistory)
{
    zapiszPracownika("nowak.007", pracownik("Nowak", "Jan", {{100, 3}, {200, 7}}, "****", "Dział sprzedaży"));
    const std::string before = readFile(plik("nowak.007"));
    // " Hala " is trimmed before it is written.
    ASSERT_TRUE(ZapiszGrupePracownika(k, "NOWAK", "007", QString::fromUtf8(" Hala ")));
    const std::string after = readFile(plik("nowak.007"));
    EXPECT_EQ(after, zapiszPlikPracownika(pracownik("Nowak", "Jan", {{100, 3}, {200, 7}}, "****", "Hala")));
    // Dział sprzedaży takes 15 code-page bytes and Hala takes 4, so the file shrinks by 11 bytes.
    EXPECT_EQ(before.size() - after.size(), cp("Dział sprzedaży").size() - 4);
    // The lower-case file is rewritten under its own name; no upper-case file is created.
    EXPECT_FALSE(fs::exists(plik("NOWAK.007")));  // the file keeps its spelling

    // Unchanged group: the same bytes.
    ASSERT_TRUE(ZapiszGrupePracownika(k, "NOWAK", ".*", "Hala"));
    EXPECT_EQ(readFile(plik("nowak.007")), after);
}

TEST_F(ZapisGrupy, NamesAreWrittenBackAsTheFileHoldsThem)
{
    // Leading and trailing spaces in the stored names survive the rewrite.
    zapiszPracownika("NOWAK.007", pracownik("Nowak  ", " Jan", {{1, 7}}, "****", "A"));
    ASSERT_TRUE(ZapiszGrupePracownika(k, "NOWAK", "007", "B"));
    EXPECT_EQ(readFile(plik("NOWAK.007")), zapiszPlikPracownika(pracownik("Nowak  ", " Jan", {{1, 7}}, "****", "B")));
}

TEST_F(ZapisGrupy, FilesThatAreNotTheEmployeeOrDamagedStayUntouched)
{
    // Renamed by hand to another employee's stem.
    zapiszPracownika("KOWAL.007", pracownik("Nowak", "Jan", {{1, 7}}));
    // The record count rounds up past the end.
    std::string past = zapiszPlikPracownika(pracownik("Nowak", "Jan", {{1, 8}})) + std::string(5, '\x01');
    writeFile(plik("NOWAK.008"), past);
    // Cut inside the first name.
    writeFile(plik("NOWAK.009"), zapiszPlikPracownika(pracownik("Nowak", "Jan", {{1, 9}})).substr(0, 14));
    // No history record.
    std::string none = zapiszPlikPracownika(pracownik("Nowak", "Jan", {{1, 10}}));
    none.resize(none.size() - 6);
    writeFile(plik("NOWAK.010"), none);

    // Each bad file is refused and stays byte for byte as it was.
    for (const char* name : {"KOWAL.007", "NOWAK.008", "NOWAK.009", "NOWAK.010"}) {
        const std::string before = readFile(plik(name));
        const std::string n(name);
        EXPECT_FALSE(ZapiszGrupePracownika(k, QString::fromStdString(n.substr(0, n.find('.'))),
                                           QString::fromStdString(n.substr(n.find('.') + 1)), "G"))
            << name;
        EXPECT_EQ(readFile(plik(name)), before) << name;
    }
    // A missing employee file is refused and not created.
    EXPECT_FALSE(ZapiszGrupePracownika(k, "BRAK", "001", "G"));
    EXPECT_FALSE(fs::exists(plik("BRAK.001")));
    // None of these refusals sleeps, so they are not retried.
    EXPECT_EQ(clock.sleeps, 0u);
}

TEST_F(ZapisGrupy, BusyFileGivesFalseAfterSixAttempts)
{
    zapiszPracownika("NOWAK.007", pracownik("Nowak", "Jan", {{1, 7}}, "****", "A"));
    const std::string before = readFile(plik("NOWAK.007"));
    {
        // The hold ends at the closing brace, before the file is read back.
        InnyProgram inny(plik("NOWAK.007"));
        EXPECT_FALSE(ZapiszGrupePracownika(k, "NOWAK", "007", "B"));
    }
    // Five sleeps totalling 5000 units separate the six attempts.
    EXPECT_EQ(clock.sleeps, 5u);
    EXPECT_EQ(clock.slept, 5000u);
    EXPECT_EQ(readFile(plik("NOWAK.007")), before);
}

TEST_F(ZapisGrupy, FailedCommitLeavesTheOldFile)
{
    zapiszPracownika("NOWAK.007", pracownik("Nowak", "Jan", {{1, 7}}, "****", "A"));
    const std::string before = readFile(plik("NOWAK.007"));
    // Every write fails with ENOSPC; the hook is cleared right after the call.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const bool ok = ZapiszGrupePracownika(k, "NOWAK", "007", "Nowa grupa");
    platform::setWriteHook(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(plik("NOWAK.007")), before);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dane("PERSONEL")))
        left.push_back(e.path().filename().string());
    // Only the original file remains, so the temporary file was removed.
    EXPECT_EQ(left, std::vector<std::string>({"NOWAK.007"}));
}

} // namespace
