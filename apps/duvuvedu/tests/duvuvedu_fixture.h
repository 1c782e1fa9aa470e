#pragma once
#include "admindata/plik_pracownika.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/scripted.h"
#include "testing/komorki_cale.h"
#include "testing/temp_tree.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace duvuvedu_test {

namespace fs = std::filesystem;

inline fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

// The bytes of an employee file (names given in UTF-8).
inline std::string plikPracownika(const std::string& surname, const std::string& first,
                                  std::vector<admindata::CardHistoryRecord> history,
                                  std::optional<std::string> group = std::nullopt,
                                  const std::string& plan = "PLAN1")
{
    admindata::EmployeeFile f;
    f.surname = platform::utf8ToCp1250(surname);
    f.firstName = platform::utf8ToCp1250(first);
    f.plan = plan;
    if (group)
        f.group = platform::utf8ToCp1250(*group);
    f.history = std::move(history);
    return admindata::zapiszPlikPracownika(f);
}

// What column `kolumna` needs to show its title and the cell `tekst` whole:
// their widths in the header's and the list's own fonts (the cell's bold
// where `pogrubiony`), the cell with the style's text margins.
inline int potrzebnaSzerokosc(const QTreeView* lista, int kolumna, const QString& tekst, bool pogrubiony = false)
{
    const QString tytul = lista->model()->headerData(kolumna, Qt::Horizontal).toString();
    const int margines = testing_support::marginesyTekstu(lista);
    QFont czcionka = lista->font();
    czcionka.setBold(pogrubiony);
    return std::max(QFontMetrics(lista->header()->font()).horizontalAdvance(tytul),
                    QFontMetrics(czcionka).horizontalAdvance(tekst) + margines);
}

// Another process holding every file of a folder open exclusively, as a
// program writing them does, until zwolnij or its end.
class ZajetePliki {
public:
    explicit ZajetePliki(const fs::path& folder)
    {
        QStringList args{"--pliki"};
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file())
                args << QString::fromStdString(e.path().string());
        EXPECT_GT(args.size(), 1);
        p.start(LOCK_HOLDER, args);
        EXPECT_TRUE(p.waitForReadyRead(30000));
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "zajeta");
    }
    ~ZajetePliki() { zwolnij(); }
    void zwolnij()
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.closeWriteChannel();
        p.waitForFinished(30000);
    }
    bool trzyma() const { return p.state() == QProcess::Running; }

private:
    QProcess p;
};

// Clicks the progress window's "Anuluj" a few pumps into a run that waits on
// files another process holds. After 30 pumps the files are let go, so a
// dead button fails the test instead of hanging it.
struct AnulujWTrakcie {
    AnulujWTrakcie(seams::ScriptedSeams& seams, duvuvedu::frmProgress& postep, ZajetePliki& zajete)
    {
        seams.onPump = [this, &postep, &zajete](int) {
            if (!postep.isVisible())
                return;
            if (++pompy == 5) {
                czekal = zajete.trzyma();
                QTest::mouseClick(postep.cmdAnuluj, Qt::LeftButton);
            } else if (pompy == 30) {
                zajete.zwolnij();
            }
        };
    }
    int pompy = 0;
    bool czekal = false;  // the run was waiting when the click came
};

// A temporary program folder with the three libraries and a data tree
// (one RCP reader), scripted seams, a fake clock and fresh program-wide values.
class DuvuveduFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = fs::current_path();
        duvuvedu::wyczyscGlobalne();
        seams.setProgramDir(QString::fromStdString(prog.path().string()));
        seams.setPrinters({});
        previousClock_ = platform::setClock(&clock);
        for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"}) {
            ASSERT_TRUE(fs::exists(binDir() / lib)) << (binDir() / lib) << " is not built";
            fs::create_symlink(binDir() / lib, prog / lib);
        }
        libbind::setDirectory(prog.path().string());
        fs::create_directories(prog / "DANE" / "CZYTNIKI" / "czytnik.001");
        testing_support::writeFile(prog / "DANE" / "CZYTNIKI" / "czytnik.001" / "RCP.FLG", "");
        fs::create_directories(prog / "DANE" / "PERSONEL");
        fs::create_directories(prog / "DANE" / "PLANY");
        fs::create_directories(prog / "DANE" / "RAPORTY");
    }
    void TearDown() override
    {
        okno.reset();
        platform::setClock(previousClock_);
        fs::current_path(oldCwd_);
        duvuvedu::wyczyscGlobalne();
    }
    void pracownik(const std::string& name, const std::string& bytes)
    {
        testing_support::writeFile(prog / "DANE" / "PERSONEL" / name, bytes);
    }
    // The main window, loaded; false when its start-up ended the program.
    bool uruchom()
    {
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        return okno->Form_Load();
    }
    // A layout file's bytes: the list kind (0 employees, 1 attendance), then
    // the element codes, the rest 0.
    static std::string bajtyUkladu(uint8_t rodzaj, const std::vector<uint8_t>& kody)
    {
        std::string bajty(27, '\0');
        bajty[0] = static_cast<char>(rodzaj);
        for (size_t i = 0; i < kody.size(); ++i)
            bajty[i + 1] = static_cast<char>(kody[i]);
        return bajty;
    }
    // The employee-list layout of element codes `kody`, in a layout file the
    // settings name, for the next start.
    void ukladListyPracownikow(const std::vector<uint8_t>& kody)
    {
        const fs::path plik = prog / "DANE" / "RAPORTY" / "UKLAD.lp";
        testing_support::writeFile(plik, bajtyUkladu(0, kody));
        testing_support::writeFile(prog / "DUVUVEDU.INI", "[RAPORTL]=" + plik.string() + "\r\n");
    }
    QString progDir() const { return QString::fromStdString(prog.path().string()); }
    // The list row of the employee with that card (its number as the list
    // shows it), 0 when none.
    int16_t wiersz(const QString& karta) const
    {
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            if (okno->ListRead(1, r) == karta)
                return r;
        return 0;
    }

    testing_support::TempDir prog;
    seams::ScriptedSeams seams;
    platform::FakeClock clock;
    std::unique_ptr<duvuvedu::frmListaPracownikow> okno;
    platform::Clock* previousClock_ = nullptr;
    fs::path oldCwd_;
};

} // namespace duvuvedu_test
