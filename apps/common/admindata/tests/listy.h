/*
 * Fakes that record, in memory, what the employee-list loader writes into window lists and the
 * progress window, so tests can read it back. FakeListy keeps the rows of each list in a map keyed
 * by selector, with rows and columns counted from 1. A write to column 1 inserts a new row, and a
 * write to any other column fills a cell of a row that must already exist, so each row's column 1
 * has to be written first. FakePostep keeps the last description, visibility, every reported
 * position and an interrupt flag that a test can raise. Wczytanie bundles both fakes with the
 * tables the loader fills.
 */
#pragma once
// Test stand-ins for the windows' lists and the progress window.
#include "admindata/pracownicy.h"

#include <QStringList>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace admindata_test {

struct Wiersz {
    // Six empty cells, so teksty always joins a row to six fields, for example "001|A|X|||" when
    // only columns 1 to 3 were written.
    QStringList kolumny = QStringList(6, QString());
    QString znacznik;
    QString znacznikPodpozycji;
    std::string nazwaPliku;
};

class FakeListy : public admindata::ListyPracownikow {
public:
    void wyczysc(uint8_t selector) override
    {
        listy[selector].clear();
        // The selector is recorded even when the list was already empty, so tests can check which
        // lists a load cleared.
        wyczyszczone.push_back(selector);
    }
    void wpisz(int16_t column, int16_t row, const QString& text, uint8_t selector) override
    {
        auto& l = listy[selector];
        // Column 1 opens a row at position row - 1 and pushes later rows down. Row 1 inserts at
        // the front and row 3 inserts after two existing rows.
        if (column == 1) {
            Wiersz w;
            w.kolumny[0] = text;
            l.insert(l.begin() + (row - 1), w);
        } else {
            // at() throws std::out_of_range when the row was never opened, which fails the test.
            l.at(static_cast<size_t>(row - 1)).kolumny[column - 1] = text;
        }
    }
    void ustawZnacznik(int16_t row, const QString& tag, uint8_t selector) override
    {
        listy[selector].at(static_cast<size_t>(row - 1)).znacznik = tag;
    }
    void ustawZnacznikPodpozycji(int16_t row, const QString& tag, uint8_t selector) override
    {
        listy[selector].at(static_cast<size_t>(row - 1)).znacznikPodpozycji = tag;
    }
    void ustawNazwePliku(int16_t row, const std::string& name, uint8_t selector) override
    {
        listy[selector].at(static_cast<size_t>(row - 1)).nazwaPliku = name;
    }
    // operator[] creates an empty list for an unseen selector, so the count is 0 rather than an
    // error.
    int32_t liczbaWierszy(uint8_t selector) override { return static_cast<int32_t>(listy[selector].size()); }
    void pokazUszkodzone() override { ++pokazanoUszkodzone; }

    // Column texts of every row of a list, joined with "|".
    QStringList teksty(uint8_t selector)
    {
        QStringList out;
        for (const Wiersz& w : listy[selector])
            out << w.kolumny.join('|');
        return out;
    }

    std::map<uint8_t, std::vector<Wiersz>> listy;
    std::vector<uint8_t> wyczyszczone;
    int pokazanoUszkodzone = 0;
};

class FakePostep : public admindata::PostepWczytywania {
public:
    void pokaz(const QString& o) override
    {
        opis = o;
        widoczny = true;
        ++pokazano;
    }
    void ustaw(int p) override { pozycje.push_back(p); }
    void ukryj() override { widoczny = false; }
    void wyczyscPrzerwanie() override { przerwanie = false; }
    bool przerwano() const override { return przerwanie; }

    QString opis;
    bool widoczny = false;
    int pokazano = 0;
    std::vector<int> pozycje;
    bool przerwanie = false;
};

// Everything a load of the employee list fills, held together.
struct Wczytanie {
    FakeListy listy;
    FakePostep postep;
    std::array<bool, 999> powtorzone{};
    std::array<QString, 999> grupy;
    std::vector<bool> wybrani;
    uint8_t naprawiane = 0;
    // Declared last because members are initialised in declaration order, so the tables it is
    // built from already exist.
    admindata::TabelePracownikow tabele{powtorzone, grupy, wybrani, naprawiane};
};

} // namespace admindata_test
