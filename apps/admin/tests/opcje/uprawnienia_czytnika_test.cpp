// The writing plan of pending rights and the rights file, without windows.
#include "uprawnienia_czytnika.h"

#include <gtest/gtest.h>

using namespace admin;

namespace {

// Builds a pending-rights table with every card at kBezZmiany except the listed cards, which get
// `prawo`. Cards are numbered from 1, so card c goes to index c-1.
TabelaUprawnien oczekujace(const std::vector<int>& karty, uint8_t prawo = kKarta)
{
    TabelaUprawnien t;
    t.fill(kBezZmiany);
    for (int c : karty)
        t[static_cast<size_t>(c - 1)] = prawo;
    return t;
}

// Inclusive list of card numbers. For example, zakres(10, 14) gives five cards, 10 to 14, and the
// list is empty when od is greater than doKarty.
std::vector<int> zakres(int od, int doKarty)
{
    std::vector<int> v;
    for (int c = od; c <= doKarty; ++c)
        v.push_back(c);
    return v;
}

// The expected group command for an inclusive run: the grupa flag is set and there is one card and
// one right per card, in ascending order.
PolecenieUprawnien grupa(int od, int doKarty, uint8_t prawo = kKarta)
{
    PolecenieUprawnien p;
    p.grupa = true;
    for (int c = od; c <= doKarty; ++c) {
        p.karty.push_back(c);
        p.prawa.push_back(prawo);
    }
    return p;
}

// The expected command for separately chosen cards: grupa stays false and the rights follow the
// cards one to one.
PolecenieUprawnien wybor(const std::vector<int>& karty, uint8_t prawo = kKarta)
{
    PolecenieUprawnien p;
    for (int c : karty) {
        p.karty.push_back(c);
        p.prawa.push_back(prawo);
    }
    return p;
}

struct PrzypadekPlanu {
    const char* nazwa;
    std::vector<int> karty;
    std::vector<PolecenieUprawnien> plan;
};

} // namespace

// The cases pin down the plan. A run of six or more consecutive cards goes as group commands of up
// to 16 cards, and those come first. The cards left over follow as selections of up to six. So
// 10..15 (six cards) is a group, 10..14 (five) is a selection, and 1..20 gives group 1..16 and
// then selection 17..20.
TEST(PlanZapisu, RunsGoAsCardGroupsAndTheRestSixAtATime)
{
    std::vector<PolecenieUprawnien> wszystkie;
    // s steps 1, 17, … 977, giving 62 groups of 16 that end at card 992. Cards 993..998 fill one
    // selection and 999 starts the next, which makes the 64 commands checked at the end.
    for (int s = 1; s <= 977; s += 16)
        wszystkie.push_back(grupa(s, s + 15));
    wszystkie.push_back(wybor({993, 994, 995, 996, 997, 998}));
    wszystkie.push_back(wybor({999}));

    const PrzypadekPlanu przypadki[] = {
        {"1..20", zakres(1, 20), {grupa(1, 16), wybor({17, 18, 19, 20})}},
        {"10..15", zakres(10, 15), {grupa(10, 15)}},
        {"10..14", zakres(10, 14), {wybor({10, 11, 12, 13, 14})}},
        {"all 999", zakres(1, 999), wszystkie},
        {"5, 300, 999", {5, 300, 999}, {wybor({5, 300, 999})}},
        {"none", {}, {}},
        {"1..3 and 20..32", [] {
             auto v = zakres(1, 3);
             auto w = zakres(20, 32);
             v.insert(v.end(), w.begin(), w.end());
             return v;
         }(), {grupa(20, 32), wybor({1, 2, 3})}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(PlanZapisuUprawnien(oczekujace(p.karty)), p.plan);
    }
    EXPECT_EQ(wszystkie.size(), 64u);
}

// Each card's own pending value is sent, and cards with different rights still share one
// selection. Index 499 is card 500, and the rights go out as 0, 3 and 1.
TEST(PlanZapisu, SendsEachCardsOwnPendingRight)
{
    TabelaUprawnien t = oczekujace({});
    t[0] = kBrak;
    t[1] = kKlawiatura;
    t[499] = kKarta;
    const auto plan = PlanZapisuUprawnien(t);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].karty, (std::vector<int32_t>{1, 2, 500}));
    EXPECT_EQ(plan[0].prawa, (std::vector<uint8_t>{0, 3, 1}));
}

TEST(PlikUprawnien, ReadsOnlyTheRightsTheProgramWrites)
{
    // Each line is a three-digit card, '#', and a three-digit right. Card 7 lands at index 6, a
    // card that is not listed reads as kBrak, and a trailing blank line is accepted.
    const auto dobry = CzytajPlikUprawnien("007#003\r\n005#001\r\n\r\n");
    ASSERT_TRUE(dobry);
    EXPECT_EQ((*dobry)[6], kKlawiatura);
    EXPECT_EQ((*dobry)[4], kKarta);
    EXPECT_EQ((*dobry)[0], kBrak);
    ASSERT_TRUE(CzytajPlikUprawnien(""));
    ASSERT_TRUE(CzytajPlikUprawnien("  \"999#001\",001#003"));

    // Refused: card 000, rights other than 001 and 003, a line that is not an entry, unpadded
    // digits and a separator other than '#'.
    for (const char* zly : {"000#001\r\n", "007#004\r\n", "007#002\r\n", "007#000\r\n", "007#003\r\nabc\r\n",
                            "7#3\r\n", "007-003\r\n"}) {
        SCOPED_TRACE(zly);
        EXPECT_FALSE(CzytajPlikUprawnien(zly));
    }
}

TEST(PlikUprawnien, WritesTheCardTablesCardsWithARightInTableOrder)
{
    // The reader table starts at zero. Card 8's kBrak is not written, so only cards holding a
    // right appear.
    TabelaUprawnien czytnika{};
    TabelaUprawnien zmiany = oczekujace({});
    czytnika[4] = kKarta;   // card 5 "karta"
    czytnika[7] = kBrak;    // card 8 "brak"
    EXPECT_EQ(TrescPlikuUprawnien({5, 8}, czytnika, zmiany), "005#001\r\n");

    // Pending rights count; a card outside the table is not written.
    zmiany[7] = kKlawiatura;
    // A pending kBrak drops card 5 and a pending kKlawiatura writes card 8 as 003. Card 100 has a
    // right in the reader table but is not in the card list, so it stays out.
    zmiany[4] = kBrak;
    czytnika[99] = kKarta;
    EXPECT_EQ(TrescPlikuUprawnien({8, 5}, czytnika, zmiany), "008#003\r\n");
}

// Setting a right equal to the reader's value clears the pending entry back to kBezZmiany.
// EfektywneUprawnienie returns the pending value when one is set, otherwise the reader's.
TEST(Uprawnienia, ARightEqualToTheReadersIsNoLongerPending)
{
    TabelaUprawnien czytnika{};
    TabelaUprawnien zmiany = oczekujace({});
    czytnika[4] = kKarta;
    // Cycling "karta": brak, klawiatura, karta.
    UstawUprawnienie(czytnika, zmiany, 5, kBrak);
    EXPECT_EQ(zmiany[4], kBrak);
    UstawUprawnienie(czytnika, zmiany, 5, kKlawiatura);
    EXPECT_EQ(zmiany[4], kKlawiatura);
    EXPECT_EQ(EfektywneUprawnienie(czytnika, zmiany, 5), kKlawiatura);
    UstawUprawnienie(czytnika, zmiany, 5, kKarta);
    EXPECT_EQ(zmiany[4], kBezZmiany);
    EXPECT_EQ(EfektywneUprawnienie(czytnika, zmiany, 5), kKarta);
}
