// Eksportuj and the run with their messages, without windows, end to end
// through libvelevedt.so on a small store.
#include "formaty/przebieg_eksportu.h"

#include "platform/cp1250.h"
#include "platform/file.h"
#include "uruchomienie.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

using namespace uruchomienie_test;
using seams::Answer;
using testing_support::readFile;
using testing_support::writeFile;

// The window-free run fixture: a Zlecenie filled only by przygotuj, with no windows.
class Eksportuj : public Uruchomienie {
protected:
    formaty::Zlecenie u;

    Eksportuj() { przygotuj(u); }

    void eksportuj(const QString& nazwaFormatu = "  kadry  ")
    {
        formaty::Eksportuj(u, formaty::WybranyEksport{nazwaFormatu, "003.EXP"}, definicja);
    }
};

TEST_F(Eksportuj, NoRowOrNoLiveFormatGetsTheMessageAndNothingRuns)
{
    zdarzenia(2);
    const QString tekst = "Brak definicji formatu eksportu.\rPrzydzielony format został usunięty, proszę przydzielić nowy.";
    s.answer(Answer::Ok);
    // Three cases give the same box: no format chosen at all; a table whose only record is
    // deleted, since its definition is the padded end marker; and a blank name.
    formaty::Eksportuj(u, std::nullopt, definicja);
    tabelaFormatow = {format("Kadry", "  xkoniecx ")};
    s.answer(Answer::Ok);
    eksportuj();
    s.answer(Answer::Ok);
    eksportuj("   ");
    EXPECT_EQ(teksty(), QStringList(3, tekst));
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    // None of the three cases creates the output file.
    EXPECT_FALSE(fs::exists(wyjscie()));
}

TEST_F(Eksportuj, NoEventsGiveBrakDanychAndLeaveTheOutput)
{
    writeFile(wyjscie(), "stare\r\n");
    s.answer(Answer::Ok);
    eksportuj();
    EXPECT_EQ(teksty(), QStringList{"Brak danych do konwersji dla ustawionych parametrów eksportu."});
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    // With no events the existing output file is left as it was, not emptied.
    EXPECT_EQ(readFile(wyjscie()), "stare\r\n");
}

TEST_F(Eksportuj, AnEmptyPathAsksForTheFileEveryRunAndKeepsItInMemoryOnly)
{
    zdarzenia(1);
    // A path of 512 blanks counts as empty after trimming, so every run asks for a file.
    zapisana.path = std::string(512, ' ');
    // A cancelled dialog (wybor has no value) shows no box and leaves TEMP empty.
    eksportuj();  // cancelled: nothing, no message
    EXPECT_EQ(dialogi, 1);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_TRUE(fs::is_empty(drzewo.path() / "TEMP"));

    const fs::path wybrany = drzewo.path() / "wybór.txt";
    wybor = QString::fromStdString(wybrany.string());
    eksportuj();
    EXPECT_EQ(dialogi, 2);
    EXPECT_EQ(readFile(wybrany), "007 01 08:00 WE\r\n007 01 16:05 WY\r\n");
    // The chosen path goes into the current definition as code page 1250, while the saved
    // definition keeps its blanks, so the third run asks again.
    EXPECT_EQ(platform::cp1250ToUtf8(definicja.path), wybrany.string());
    EXPECT_EQ(zapisana.path, std::string(512, ' '));
    eksportuj();
    EXPECT_EQ(dialogi, 3);
}

TEST_F(Eksportuj, TheRunsMessages)
{
    // 30 days give 60 events, which is more than one 50-line write.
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
    // The second write fails with ENOSPC.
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
    // Each line such as "007 01 08:00 WE\r\n" is 17 bytes. The first write of 50 lines was
    // complete, so 50 × 17 = 850 bytes remain after the file is cut back.
    EXPECT_EQ(readFile(wyjscie()).size(), 50u * 17);  // the first 50 lines, whole
}

} // namespace
