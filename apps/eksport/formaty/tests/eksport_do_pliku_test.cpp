// Eksportuj and the run with its windows and messages, end to end through
// libvelevedt.so on a small store.
#include "formaty/eksport_do_pliku.h"

#include "eventstore/codec.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "libbind/libbind.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using seams::Answer;
using testing_support::readFile;
using testing_support::writeFile;

int32_t minuta(int r, int m, int d, int g = 0, int min = 0)
{
    return libbind::velbase().ZGRB_DateToLong(r, static_cast<uint8_t>(m), static_cast<uint8_t>(d),
                                              static_cast<uint8_t>(g), static_cast<uint8_t>(min));
}

exportfile::ExportFormat format(const std::string& nazwa, const std::string& definicja)
{
    exportfile::ExportFormat f;
    f.name = exportfile::fitField(nazwa, 30);
    f.definition = exportfile::fitField(definicja, 1000);
    f.zeroFill = -1;
    f.entryCode = exportfile::fitField("WE", 50);
    f.exitCode = exportfile::fitField("WY", 50);
    return f;
}

class Eksportuj : public ::testing::Test {
protected:
    testing_support::TempDataTree drzewo;
    seams::ScriptedSeams s;
    QMainWindow glowne;
    frm_eksportuj::frmEksportuj okno;
    std::vector<exportfile::ExportFormat> tabelaFormatow;
    przebieg::Tabele tabele;
    exportfile::ExportDefinition zapisana;  // what the definition file holds
    exportfile::ExportDefinition definicja;  // the program's current definition
    formaty::Uruchomienie u;
    bool odczytOk = true;
    int dialogi = 0;
    std::optional<QString> wybor;
    QStringList statusy;
    bool glowneWlaczoneWTrakcie = true;

    Eksportuj()
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : FORMATY_BIN_DIR);
        fs::create_directories(drzewo.dane() / "ODCZYTY");
        okno.ustawGlowneOkno(&glowne);
        glowne.show();
        tabelaFormatow = {format("Kadry", "XKONIECX"), format("KADRY", "KKK$ $DD$ $gg$:$mm$ $OO")};
        tabele.pracownicy[7] = {"Jan", "Kowalczyk", "", ""};
        zapisana.path = (drzewo.path() / "wynik.txt").string();
        zapisana.overwrite = -1;

        u.katalogProgramu = QString::fromStdString(drzewo.path().string());
        u.katalogDanych = QString::fromStdString(drzewo.dane().string());
        u.od = {2004, 3, 1};
        u.do_ = {2004, 3, 31};
        u.glowneOkno = &glowne;
        u.okno = &okno;
        u.tabelaFormatow = &tabelaFormatow;
        u.tabele = &tabele;
        u.czytajEksport = [this](const QString& plik, exportfile::ExportDefinition& d) {
            EXPECT_EQ(plik, "003.EXP");
            d = zapisana;
            return odczytOk;
        };
        u.wybierzPlik = [this] {
            ++dialogi;
            return wybor;
        };
        s.onPump = [this](int) {
            if (okno.isVisible()) {
                statusy.removeAll(okno.lblStatus->text());
                statusy << okno.lblStatus->text();
                glowneWlaczoneWTrakcie = glowneWlaczoneWTrakcie && !glowne.isEnabled();
            }
        };
    }

    fs::path wyjscie() const { return drzewo.path() / "wynik.txt"; }

    void zdarzenia(int dni)
    {
        std::vector<eventstore::EventRecord> z;
        for (int d = 1; d <= dni; ++d) {
            z.push_back({minuta(2004, 3, d, 8, 0), 7, 0});
            z.push_back({minuta(2004, 3, d, 16, 5), 7, 1});
        }
        writeFile(drzewo.dane() / "ODCZYTY" / eventstore::eventFileName(z.back().minute, 3),
                  eventstore::encodeEventRecords(z));
    }

    void eksportuj(const QString& nazwaFormatu = "  kadry  ")
    {
        formaty::Eksportuj(u, formaty::WybranyEksport{nazwaFormatu, "003.EXP"}, definicja);
    }
    QStringList teksty() const
    {
        QStringList t;
        for (const auto& b : s.boxes)
            t << b.text;
        return t;
    }
};

TEST_F(Eksportuj, ANameInOtherCaseWithBlanksRunsWithTheMainWindowOff)
{
    zdarzenia(2);
    eksportuj();
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(readFile(wyjscie()), "007 01 08:00 WE\r\n007 01 16:05 WY\r\n007 02 08:00 WE\r\n007 02 16:05 WY\r\n");
    EXPECT_EQ(statusy, (QStringList{"Sortowanie danych", "Odczyt zdarzeń", "Vororiv do pliku"}));
    EXPECT_TRUE(glowneWlaczoneWTrakcie);
    EXPECT_TRUE(glowne.isEnabled());
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.windowTitle(), "Vororiv");
}

TEST_F(Eksportuj, NoRowOrNoLiveFormatGetsTheMessageAndNothingRuns)
{
    zdarzenia(2);
    const QString tekst = "Brak definicji formatu eksportu.\rPrzydzielony format został usunięty, proszę przydzielić nowy.";
    s.answer(Answer::Ok);
    formaty::Eksportuj(u, std::nullopt, definicja);
    tabelaFormatow = {format("Kadry", "  xkoniecx ")};
    s.answer(Answer::Ok);
    eksportuj();
    s.answer(Answer::Ok);
    eksportuj("   ");
    EXPECT_EQ(teksty(), QStringList(3, tekst));
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    EXPECT_FALSE(fs::exists(wyjscie()));
}

TEST_F(Eksportuj, NoEventsGiveBrakDanychAndLeaveTheOutput)
{
    writeFile(wyjscie(), "stare\r\n");
    s.answer(Answer::Ok);
    eksportuj();
    EXPECT_EQ(teksty(), QStringList{"Brak danych do konwersji dla ustawionych parametrów eksportu."});
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    EXPECT_EQ(readFile(wyjscie()), "stare\r\n");
}

TEST_F(Eksportuj, AnEmptyPathAsksForTheFileEveryRunAndKeepsItInMemoryOnly)
{
    zdarzenia(1);
    zapisana.path = std::string(512, ' ');
    eksportuj();  // cancelled: nothing, no message
    EXPECT_EQ(dialogi, 1);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_TRUE(fs::is_empty(drzewo.path() / "TEMP"));

    const fs::path wybrany = drzewo.path() / "wybór.txt";
    wybor = QString::fromStdString(wybrany.string());
    eksportuj();
    EXPECT_EQ(dialogi, 2);
    EXPECT_EQ(readFile(wybrany), "007 01 08:00 WE\r\n007 01 16:05 WY\r\n");
    EXPECT_EQ(platform::cp1250ToUtf8(definicja.path), wybrany.string());
    EXPECT_EQ(zapisana.path, std::string(512, ' '));
    eksportuj();
    EXPECT_EQ(dialogi, 3);
}

TEST_F(Eksportuj, TheRunsMessages)
{
    zdarzenia(30);
    // A first day two days after the last.
    u.od = {2004, 4, 2};
    s.answer(Answer::Ok);
    eksportuj();
    u.od = {2004, 3, 1};
    // The definition cannot be read.
    odczytOk = false;
    s.answer(Answer::Ok);
    eksportuj();
    odczytOk = true;
    // The data directory cannot be made current.
    u.katalogDanych = QString::fromStdString((drzewo.path() / "BRAK").string());
    s.answer(Answer::Ok);
    eksportuj();
    u.katalogDanych = QString::fromStdString(drzewo.dane().string());
    // A write that fails half way.
    int zapisy = 0;
    platform::setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        if (++zapisy == 2) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, buf, n);
    });
    s.answer(Answer::Ok);
    eksportuj();
    platform::setWriteHook({});
    const QStringList oczekiwane = {
        "Niepoprawny zakres eksportowania.",
        "Nieudana próba odczytania informacji o eksporcie.",
        "Nie odnaleziono pliku " + QString::fromStdString((drzewo.path() / "BRAK").string()) + "\r",
        "Nieudany zapis do pliku.\rSprawdź czy ustawiona ścieżka i nazwa pliku eksportu jest poprawna i spróbuj ponownie.",
    };
    EXPECT_EQ(teksty(), oczekiwane);
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    EXPECT_EQ(s.boxes[1].icon, seams::Icon::Critical);
    EXPECT_EQ(readFile(wyjscie()).size(), 50u * 17);  // the first 50 lines, whole
}

} // namespace
