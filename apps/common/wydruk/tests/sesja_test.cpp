/*
 * Tests the print-session helpers: choosing the report folder and the save dialog's settings,
 * opening a port or a file channel, and closing a channel with its error report. Raport collects
 * every call made to a ReporterBledu callback, so a test can check each report's number, file
 * name, text and show flag.
 */
#include "wydruk/sesja.h"
#include "wydruk_fixture.h"

#include <cerrno>

using namespace wydruk;
using namespace wydruk_test;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// One recorded reporter call, with its fields in the callback's argument order.
struct Zgloszenie {
    int numer;
    std::string plik, tekst;
    bool pokaz;
};

struct Raport {
    std::vector<Zgloszenie> zgloszenia;
    // The returned reporter captures this, so the Raport must outlive it; it records each call and
    // always answers true.
    files::ReporterBledu f()
    {
        return [this](int n, const std::string& p, const std::string& t, bool s) {
            zgloszenia.push_back({n, p, t, s});
            return true;
        };
    }
};

} // namespace

TEST(KatalogRaportow, ReportFolderWhenItExistsElseTheDataRoot)
{
    TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    EXPECT_EQ(KatalogRaportow(root), root);
    // Once a raporty.txt folder exists under the root, KatalogRaportow returns that folder with a
    // trailing slash instead of the root.
    fs::create_directory(dir / "raporty.txt");  // any letter case
    EXPECT_EQ(KatalogRaportow(root), root + "/raporty.txt/");
    const seams::ZapisPliku z = ZapisRaportu(root);
    EXPECT_EQ(z.nazwa, "Raport.txt");
    EXPECT_EQ(z.filtry, (QStringList{"Plik raportu (*.txt)", "Wszystkie pliki (*)"}));
}

TEST(OtworzPortWydruku, SendsTheSetUpCodesOrReportsTheDevice)
{
    TempDir dir;
    // Points the device name at a plain file in the temp folder, so the bytes written to " lpt1 "
    // can be read back; the spaces around the name are accepted.
    ScopedEnv lpt1("ZELVARO_LPT1", (dir / "lp").string());
    Raport r;
    auto u = OtworzPortWydruku(" lpt1 ", r.f());
    ASSERT_TRUE(u);
    EXPECT_TRUE(ZamknijKanal(u, true, "lpt1", r.f()));
    // With no list written, the device receives only the set-up codes.
    EXPECT_EQ(readFile(dir / "lp"), std::string(kKodyDrukarki));
    EXPECT_TRUE(r.zgloszenia.empty());

    // A path under a missing folder fails to open and gives report 76, with no file name and the
    // path appended to the text, shown to the user.
    auto brak = OtworzPortWydruku((dir / "nie ma" / "lp").string().c_str(), r.f());
    EXPECT_FALSE(brak);
    ASSERT_EQ(r.zgloszenia.size(), 1u);
    EXPECT_EQ(r.zgloszenia[0].numer, 76);
    EXPECT_EQ(r.zgloszenia[0].plik, "");
    EXPECT_EQ(r.zgloszenia[0].tekst, "Błąd zapisu do urządzenia :" + (dir / "nie ma" / "lp").string());
    EXPECT_TRUE(r.zgloszenia[0].pokaz);
}

TEST(ZamknijKanal, AFailedWriteIsReportedWithTheFileName)
{
    TempDir dir;
    Raport r;
    const QString plik = QString::fromStdString((dir / "Raport.txt").string());
    auto u = OtworzPlikWydruku(plik, TrybPliku::Zastap, r.f());
    ASSERT_TRUE(u);
    // The hook makes every write fail with EIO until it is cleared. The failure surfaces only at
    // ZamknijKanal, as report 57 naming the file, and the channel pointer is reset.
    ustawHakZapisu([](std::string_view) { return EIO; });
    u->zapisz("x");
    ustawHakZapisu(nullptr);
    EXPECT_FALSE(ZamknijKanal(u, false, plik, r.f()));
    EXPECT_FALSE(u);
    ASSERT_EQ(r.zgloszenia.size(), 1u);
    EXPECT_EQ(r.zgloszenia[0].numer, 57);
    EXPECT_EQ(r.zgloszenia[0].plik, plik.toStdString());

    // Appending under a missing folder fails to open and gives report 76 as well.
    auto nie = OtworzPlikWydruku(QString::fromStdString((dir / "x" / "y.txt").string()), TrybPliku::Dopisz, r.f());
    EXPECT_FALSE(nie);
    EXPECT_EQ(r.zgloszenia.back().numer, 76);
}
