/*
 * Checks the program's error-message tables code by code. PokazBladKomunikacji shows one critical
 * Ok box titled "Administrator" for each reader code. PokazBladKomunikacjiCzytnika only returns
 * text. PokazBladPliku and PokazBladBiblioteki show a box when asked and clear the stored file
 * error. Every expected text is compared verbatim, including entries without a final period and
 * the bare \r separators.
 */
#include "admin_fixture.h"
#include "bledy.h"

using namespace admin;
using admin_test::AdminFixture;

namespace {

class MessageTables : public AdminFixture {
protected:
    // The text of the one box a call shows (and checks the box's form).
    template <class F>
    QString boxOf(F call)
    {
        // A scripted Ok answers the box the call opens, so no user is needed.
        seams.answer(seams::Answer::Ok);
        const size_t before = seams.boxes.size();
        call();
        EXPECT_EQ(seams.boxes.size(), before + 1);
        // Returning a marker here means lastBox() is never read when the call recorded no box.
        if (seams.boxes.size() != before + 1)
            return "<no box>";
        EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
        EXPECT_EQ(lastBox().buttons, seams::Buttons::Ok);
        EXPECT_EQ(lastBox().title, "Administrator");
        return lastBox().text;
    }
};

// Shared by two tests. Codes 13 and 200 have no text of their own and show "Błąd numer N". The
// empty texts for 63 and 67 leave the box with only the reader line.
const std::pair<uint8_t, const char*> kReaderBoxTexts[] = {
    {1, "Błędy operacji dyskowych"},
    {2, "Błąd struktury bazy danych."},
    {3, "Błąd allokowania pamięci."},
    {4, "Błąd chronologi danych."},
    {5, "Niepoprawny zakres raportu."},
    {6, "Przekroczenie ilości planów na liście."},
    {7, "Błąd parametrów."},
    {8, "Błąd otwarcia portu COM."},
    {9, "Błąd podczas transmisji."},
    {10, "Czytnik nie odpowiedział."},
    {11, "Niepoprawna odpowiedź z czytnika."},
    {12, "Nie ma danych w czytniku."},
    {13, "Błąd numer 13"},
    {62, "Błąd licznika danych na karcie, odczytano całą karte."},
    {63, ""},
    {67, ""},
    {100, "Poważny błąd czytnika."},
    {101, "Czytnik zajęty, np.: karta w czytniku."},
    {105, "Błędny czas."},
    {106, "Błędna data."},
    {107, "Próba ustawienia daty wcześniejszej niż data ostatniego zapisu."},
    {112, "Nieudana próba zapisu czasu lub daty. Może być uszkodzony zegar."},
    {113, "Błąd zapisu do pamięci FLASH."},
    {117, "Karta nierozpoznana, np.: uszkodzona."},
    {118, "Błędny PIN, np.: karta zablokowana lub uszkodzona."},
    {119, "Błąd zapisu do karty."},
    {120, "Błędny typ karty."},
    {121, "Brak karty w czytniku."},
    {122, "Błąd na karcie - błędny wskaźnik zapisu lub brak wolnej pamięci."},
    {124, "Karta systemowa w czytniku."},
    {125, "Uszkodzony wskaźnik przy pobieraniu nowych zdarzeń."},
    {200, "Błąd numer 200"},
};

TEST_F(MessageTables, ReaderResultBoxEveryCode)
{
    // Code 0 means success: the call returns false and shows nothing.
    EXPECT_FALSE(PokazBladKomunikacji(0, 5));
    EXPECT_TRUE(seams.boxes.empty());
    for (auto [code, text] : kReaderBoxTexts) {
        bool result = false;
        // With reader 0 no reader line is added, so the box text equals the table entry exactly.
        EXPECT_EQ(boxOf([&] { result = PokazBladKomunikacji(code, 0); }), QString(text)) << int(code);
        EXPECT_TRUE(result);
    }
}

TEST_F(MessageTables, ReaderResultBoxNamesTheReader)
{
    EXPECT_EQ(boxOf([] { PokazBladKomunikacji(10, 5); }),
              "Czytnik 5.\r\nCzytnik nie odpowiedział.");
    // Reader 254 is named "Wzorzec czasu" instead of by number. Any other nonzero reader gets
    // "Czytnik N." and \r\n before the message.
    EXPECT_EQ(boxOf([] { PokazBladKomunikacji(10, 254); }),
              "Wzorzec czasu.\r\nCzytnik nie odpowiedział.");
    // With an empty message text only the reader line and its line break remain.
    EXPECT_EQ(boxOf([] { PokazBladKomunikacji(63, 3); }), "Czytnik 3.\r\n");
    EXPECT_EQ(boxOf([] { PokazBladKomunikacji(13, 250); }), "Czytnik 250.\r\nBłąd numer 13");
}

TEST_F(MessageTables, ReaderResultTextEveryCode)
{
    // This procedure has texts of its own: code 1 gains a period, codes 2 to 6 and the unlisted
    // codes give an empty string, and 63 reports a user interruption.
    const std::pair<uint8_t, const char*> own[] = {
        {0, ""},
        {1, "Błędy operacji dyskowych."},
        {2, ""},
        {3, ""},
        {4, ""},
        {5, ""},
        {6, ""},
        {13, ""},
        {63, "Przerwanie przez użytkownika."},
        {64, ""},
        {67, ""},
        {200, ""},
    };
    for (auto [code, text] : own)
        EXPECT_EQ(PokazBladKomunikacjiCzytnika(code, 7), QString(text)) << int(code);
    // The codes whose text both procedures share.
    for (auto [code, text] : kReaderBoxTexts) {
        // Skips the codes checked against their own texts in this test (below 7, 10, 11, 13, 63 to
        // 67, 200); every other box text must be returned unchanged.
        if (code >= 7 && code != 10 && code != 11 && code != 13 && (code < 63 || code > 67) &&
            code != 200) {
            EXPECT_EQ(PokazBladKomunikacjiCzytnika(code, 7), QString(text)) << int(code);
        }
    }
    // The reader number is zero-padded to three digits, so 42 becomes "042". Reader 0 gives the
    // sentence without a number.
    EXPECT_EQ(PokazBladKomunikacjiCzytnika(10, 42), "Czytnik o numerze: 042 nie odpowiedział.");
    EXPECT_EQ(PokazBladKomunikacjiCzytnika(10, 0), "Czytnik nie odpowiedział.");
    EXPECT_EQ(PokazBladKomunikacjiCzytnika(11, 42), "Niepoprawna odpowiedź z czytnika o numerze: 042");
    EXPECT_EQ(PokazBladKomunikacjiCzytnika(11, 0), "Niepoprawna odpowiedź z czytnika.");
    // None of the calls above opened a box.
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(MessageTables, FileErrorEveryNumber)
{
    const std::pair<int16_t, const char*> cases[] = {
        {52, "Nieprawidłowa nazwa pliku F\rT"},
        {53, "Plik F nieistnieje \rT"},
        {55, "Plik F jest już otwarty. "},
        {57, "Błąd urządzenia I/O."},
        {61, "Dysk jest pełny \rT"},
        {68, "Urządzenie niedostępne."},
        {70, "Odmowa dostępu. Plik jest zablokowany przez inny program.\rT"},
        {71, "Dysk niegotowy."},
        {75, "Brak dostępu do pliku F\rT"},
        {76, "Nie odnaleziono pliku F\rT"},
    };
    for (auto [number, text] : cases) {
        // Set beforehand so the test can see the call reset it to 0.
        globalne().bladPliku = number;
        bool known = false;
        // "F" lands where the file name goes and "T" after the \r. Some messages use neither.
        EXPECT_EQ(boxOf([&] { known = globalne().PokazBladPliku(number, "F", "T", true); }), QString(text));
        EXPECT_TRUE(known);
        EXPECT_EQ(globalne().bladPliku, 0);
        EXPECT_TRUE(globalne().PokazBladPliku(number, "F", "T", false));  // known, no box
    }
    // An empty extra text still leaves the \r at the end.
    EXPECT_EQ(boxOf([] { globalne().PokazBladPliku(53, "plik.dat", "", true); }), "Plik plik.dat nieistnieje \r");
    const size_t boxes = seams.boxes.size();
    // 54 has no entry: the call returns false and shows nothing, yet it still clears bladPliku.
    globalne().bladPliku = 54;
    EXPECT_FALSE(globalne().PokazBladPliku(54, "F", "T", true));
    EXPECT_EQ(globalne().bladPliku, 0);
    EXPECT_EQ(seams.boxes.size(), boxes);
}

TEST_F(MessageTables, LibraryResultEveryCode)
{
    const std::pair<uint8_t, const char*> cases[] = {
        {1, "Błąd operacji dyskowej."},
        {2, "Błąd struktury bazy danych."},
        {3, "Błąd allokacji pamięci."},
        {4, "Błąd chronologi danych."},
        {5, "Niepoprawny zakres raportu.\rPlan pracy nie obejmuje ustalonego przedziału raportowania."},
        {6, "Przekroczona liczba planów pracy."},
        {13, "Błędne dane importu. Import do bazy danych wstrzymany."},
    };
    for (auto [code, text] : cases) {
        // A nonzero file error set before the call shows that a library message clears it too.
        globalne().bladPliku = 53;
        bool result = false;
        EXPECT_EQ(boxOf([&] { result = globalne().PokazBladBiblioteki(code, true); }), QString(text));
        EXPECT_TRUE(result);
        EXPECT_EQ(globalne().bladPliku, 0);
        EXPECT_TRUE(globalne().PokazBladBiblioteki(code, false));  // no box
    }
    const size_t boxes = seams.boxes.size();
    // Code 0 is not an error: it returns false with no box.
    EXPECT_FALSE(globalne().PokazBladBiblioteki(0, true));
    EXPECT_TRUE(globalne().PokazBladBiblioteki(63, true));  // the user aborted: silent
    EXPECT_EQ(seams.boxes.size(), boxes);
    // A code without its own text shows whatever `show` says.
    EXPECT_EQ(boxOf([] { EXPECT_TRUE(globalne().PokazBladBiblioteki(9, false)); }),
              "Wystąpił błąd biblioteki numer: 9");
}

} // namespace
