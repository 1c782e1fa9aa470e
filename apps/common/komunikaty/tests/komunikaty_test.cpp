/*
 * Tests both message tables against scripted seams that record each box. boxOf queues one OK
 * answer and runs a call. It then checks that exactly one box was added, with a critical icon, an
 * OK button and the given title, and returns that box's text, so each case checks the wording and
 * the box form together.
 */
#include "komunikaty/komunikaty.h"
#include "seams/scripted.h"

#include <gtest/gtest.h>

using namespace komunikaty;

namespace {

class Komunikaty : public ::testing::Test {
protected:
    // The text of the one box a call shows, checking the box's form.
    template <class F>
    QString boxOf(const QString& title, F call)
    {
        seams.answer(seams::Answer::Ok);
        const size_t before = seams.boxes.size();
        call();
        // Counting from the size before the call lets boxOf be used many times on the same seams.
        if (seams.boxes.size() != before + 1) {
            ADD_FAILURE() << "expected one box";
            // The returned placeholder also makes the caller's text comparison fail.
            return "<no box>";
        }
        const seams::BoxRecord& b = seams.boxes.back();
        EXPECT_EQ(b.icon, seams::Icon::Critical);
        EXPECT_EQ(b.buttons, seams::Buttons::Ok);
        EXPECT_EQ(b.title, title);
        return b.text;
    }
    seams::ScriptedSeams seams;
};

TEST_F(Komunikaty, FileErrorsUnderTheCallersTitleAndText70)
{
    const QString title = "Edytor dni wolnych";
    const QString t70 = kZablokowanyWTymMomencie;
    // The file name F and the second text T show where each one is placed. Number 55 has no T, and
    // 57, 68 and 71 have neither F nor T.
    const std::pair<int16_t, QString> cases[] = {
        {52, "Nieprawidłowa nazwa pliku F\rT"},
        {53, "Plik F nieistnieje \rT"},
        {55, "Plik F jest już otwarty. "},
        {57, "Błąd urządzenia I/O."},
        {61, "Dysk jest pełny \rT"},
        {68, "Urządzenie niedostępne."},
        {70, "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.\rT"},
        {71, "Dysk niegotowy."},
        {75, "Brak dostępu do pliku F\rT"},
        {76, "Nie odnaleziono pliku F\rT"},
    };
    for (const auto& [number, text] : cases) {
        bool known = false;
        EXPECT_EQ(boxOf(title, [&] { known = PokazBladPliku(title, t70, number, "F", "T", true); }),
                  text)
            << number;
        EXPECT_TRUE(known);
        // With show false a known number still returns true but adds no box, which the count at
        // the end confirms.
        EXPECT_TRUE(PokazBladPliku(title, t70, number, "F", "T", false));  // known, no box
    }
    // Even with an empty name and second text, the CR stays in place.
    EXPECT_EQ(boxOf("Administrator",
                    [] { PokazBladPliku("Administrator", kZablokowany, 70, "", "", true); }),
              "Odmowa dostępu. Plik jest zablokowany przez inny program.\r");
    EXPECT_EQ(boxOf(title, [&] { PokazBladPliku(title, t70, 76, "", "", true); }),
              "Nie odnaleziono pliku \r");
    // Numbers right beside the known ones, zero and a negative number all return false.
    for (int16_t other : {0, 51, 54, 56, 58, 69, 72, 77, -1})
        EXPECT_FALSE(PokazBladPliku(title, t70, other, "F", "T", true)) << other;
    // Twelve boxes: ten from the table loop and one each from the two empty-text calls.
    EXPECT_EQ(seams.boxes.size(), 12u);  // the unknown numbers showed nothing
}

} // namespace

namespace {

TEST_F(Komunikaty, LibraryResultsUnderTheCallersTitle)
{
    const QString title = "Duvuvedu";
    const std::pair<uint8_t, QString> shownWhenAsked[] = {
        {1, "Błąd operacji dyskowej."},
        {2, "Błąd struktury bazy danych."},
        {3, "Błąd allokacji pamięci."},
        {4, "Błąd chronologi danych."},
        {5, "Niepoprawny zakres raportu.\rPlan pracy nie obejmuje ustalonego przedziału raportowania."},
        {6, "Przekroczona liczba planów pracy."},
    };
    for (const auto& [code, text] : shownWhenAsked) {
        int16_t result = 0;
        EXPECT_EQ(boxOf(title, [&] { result = PokazBladBiblioteki(title, code, true); }), text)
            << int(code);
        // Every nonzero code returns -1, whether or not a box is shown.
        EXPECT_EQ(result, -1);
        EXPECT_EQ(PokazBladBiblioteki(title, code, false), -1);  // no box
    }
    EXPECT_EQ(PokazBladBiblioteki(title, 0, true), 0);
    EXPECT_EQ(PokazBladBiblioteki(title, 63, true), -1);  // the user's abort: silent
    // An unknown code shows its number even when no box was asked for.
    EXPECT_EQ(boxOf(title, [&] { EXPECT_EQ(PokazBladBiblioteki(title, 12, false), -1); }),
              "Wystąpił błąd biblioteki numer: 12");
}

TEST_F(Komunikaty, Code13IsTheImportTextOrTheGenericOne)
{
    const QString title = "Eksport";
    EXPECT_EQ(boxOf(title, [&] { PokazBladBiblioteki(title, 13, true, Kod13::Import); }),
              "Błędne dane importu. Import do bazy danych wstrzymany.");
    EXPECT_EQ(PokazBladBiblioteki(title, 13, false, Kod13::Import), -1);  // no box
    // Under Kod13::Ogolny, 13 is treated as an unknown code, so the generic text is shown even
    // with show false.
    EXPECT_EQ(boxOf(title, [&] { EXPECT_EQ(PokazBladBiblioteki(title, 13, false, Kod13::Ogolny), -1); }),
              "Wystąpił błąd biblioteki numer: 13");
}

} // namespace
