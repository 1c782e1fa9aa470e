/*
 * Checks porownajTekst directly by sorting small tables of texts, checks that it ranks case
 * variants of equal words, and checks that a list filled through the helpers sorts by any column
 * in that order. Each table case lists texts in a scrambled order together with the expected
 * result. The list case fills number, surname and total columns by selector, sorts by surnames and
 * then by totals, and adds a row later to see it take its place.
 */
#include "listy/listy.h"
#include "listy/porzadek.h"

#include "seams/scripted.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace listy;

namespace {

// Takes the texts by value and sorts that copy with std::sort, using porownajTekst below zero as
// the less-than test.
QStringList posortowane(QStringList teksty)
{
    std::sort(teksty.begin(), teksty.end(),
              [](const QString& a, const QString& b) { return porownajTekst(a, b) < 0; });
    return teksty;
}

TEST(Porzadek, TextsSortAsAPolishDictionaryWithNumbersKeptAsText)
{
    struct Przypadek {
        const char* opis;
        QStringList teksty;
        QStringList porzadek;
    };
    const Przypadek przypadki[] = {
        {"Polish letters after their base letter",
         {"Łucja", "Lucyna", "Ędward", "Edward", "Śliwiński", "Sikora", "Żaneta", "Zenon"},
         {"Edward", "Ędward", "Lucyna", "Łucja", "Sikora", "Śliwiński", "Zenon", "Żaneta"}},
        {"every Polish letter in its place, either case",
         {"ż", "Ź", "z", "ś", "s", "ó", "O", "ń", "n", "ł", "L", "ę", "e", "Ć", "c", "ą", "A"},
         {"A", "ą", "c", "Ć", "e", "ę", "L", "ł", "n", "ń", "O", "ó", "s", "ś", "z", "Ź", "ż"}},
        {"case does not count before the letters do",
         {"nowak", "Nowacki", "NOWAK", "Nowak"}, {"Nowacki", "nowak", "Nowak", "NOWAK"}},
        {"a shorter word first; a space before any letter",
         {"Nowakowski", "Nowak Jan", "Nowak"}, {"Nowak", "Nowak Jan", "Nowakowski"}},
        {"zero-padded numbers in numeric order", {"100", "010", "007"}, {"007", "010", "100"}},
        {"totals compared as text, never as numbers", {"80:00", "160:00"}, {"160:00", "80:00"}},
        {"digits before letters", {"Biuro", "2 zmiana", "Ąbc"}, {"2 zmiana", "Ąbc", "Biuro"}},
        {"a foreign accent sorts with its base letter", {"Müller", "Mutka", "Muller"},
         {"Muller", "Müller", "Mutka"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(posortowane(p.teksty), p.porzadek) << p.opis;
}

TEST(Porzadek, OrderIsTotal)
{
    EXPECT_EQ(porownajTekst("Ala", "Ala"), 0);
    // Equal at the letter and accent levels, the case level puts lower case first, so "ala" comes
    // before "Ala".
    EXPECT_LT(porownajTekst("ala", "Ala"), 0);
    EXPECT_GT(porownajTekst("Ala", "ala"), 0);
}

// A list filled through the list helpers sorts its rows in that order.
TEST(Porzadek, AListFilledByTheHelpersSortsByItsSortColumn)
{
    seams::ScriptedSeams seams;
    QTreeWidget lista;
    lista.setHeaderLabels({"Numer", "Nazwisko", "Suma"});
    ZarejestrujListe(3, [&] { return &lista; });
    const QStringList nazwiska = {"Żak", "Zenon", "Łoś", "Lis", "Śmigło", "Sowa"};
    const QStringList sumy = {"80:00", "160:00", "08:00", "100:00", "00:30", "9:00"};
    for (int i = 0; i < nazwiska.size(); ++i) {
        const int16_t w = static_cast<int16_t>(i + 1);
        // Row numbers 1 to 6 are padded to three digits, from "001" to "006".
        WpiszDoListy(1, w, QString::number(i + 1).rightJustified(3, '0'), 3);
        WpiszDoListy(2, w, nazwiska[i], 3);
        WpiszDoListy(3, w, sumy[i], 3);
    }
    // Turning sorting on makes the tree sort its Wiersz rows through their operator<.
    lista.setSortingEnabled(true);
    auto kolumna = [&](int c) {
        QStringList t;
        for (int r = 0; r < lista.topLevelItemCount(); ++r)
            t << lista.topLevelItem(r)->text(c);
        return t;
    };
    lista.sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(kolumna(1), (QStringList{"Lis", "Łoś", "Sowa", "Śmigło", "Zenon", "Żak"}));
    lista.sortItems(2, Qt::AscendingOrder);
    // Totals compare character by character: "100:00" precedes "80:00" because '1' is below '8',
    // and "08:00" precedes "100:00" because '0' is below '1'.
    EXPECT_EQ(kolumna(2), (QStringList{"00:30", "08:00", "100:00", "160:00", "80:00", "9:00"}));
    // A row added later takes its place by the same order.
    lista.setSortingEnabled(false);
    WpiszDoListy(1, 7, "007", 3);
    WpiszDoListy(2, 7, "Łukasz", 3);
    WpiszDoListy(3, 7, "1:00", 3);
    lista.sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(kolumna(1), (QStringList{"Lis", "Łoś", "Łukasz", "Sowa", "Śmigło", "Zenon", "Żak"}));
    // Removes the selector so the registry does not keep a provider pointing at this function's
    // local list.
    ZarejestrujListe(3, nullptr);
}

} // namespace
