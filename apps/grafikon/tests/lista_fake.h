/*
 * Provides a list whose rows are five-column string lists addressed from 1, plus a progress bar
 * and a progress window that record each call, and PracownicyFixture. The fixture runs
 * GrafikonFixture's SetUp, then installs its own clock and binds its list into the globals;
 * TearDown puts the clock back before running the base TearDown. Its helpers build employee
 * records with texts in code page 1250 and write them, or raw bytes, into DANE/PERSONEL.
 */
#pragma once
// Recording stand-ins for the employee list and the progress bars, and a
// fixture that writes employee files.
#include "testing/inny_program.h"
#include "edytor_fake.h"
#include "pracownicy.h"
#include "przydziel.h"

#include <admindata/plik_pracownika.h>
#include <platform/clock.h>
#include <platform/file.h>

#include <ostream>
#include <set>
#include <vector>

// Lets googletest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace grafikon_test {

class ListaFake : public grafikon::ListaPracownikow {
public:
    void wyczysc() override { wiersze.clear(); }
    int liczbaWierszy() const override { return static_cast<int>(wiersze.size()); }
    void dodajWiersz(int w, const QString& t) override
    {
        QStringList nowy(5);
        nowy[0] = t;
        // Rows count from 1, and position w-1 is capped at the row count, so on an empty list any
        // w adds the first row.
        wiersze.insert(wiersze.begin() + std::min<int>(w - 1, liczbaWierszy()), nowy);
    }
    // Row and column both count from 1; a row past the end makes at() throw.
    QString tekst(int w, int k) const override { return wiersze.at(static_cast<size_t>(w - 1)).at(k - 1); }
    void ustawTekst(int w, int k, const QString& t) override { wiersze.at(static_cast<size_t>(w - 1))[k - 1] = t; }
    bool zaznaczony(int w) const override { return wybrane.count(w) != 0; }
    void ustawWlaczona(bool w) override { log << QString("Enabled %1").arg(w); }

    std::vector<QStringList> wiersze;
    std::set<int> wybrane;
    QStringList log;
};

class PasekFake : public grafikon::PasekPostepu {
public:
    void ustaw(int w) override { wartosci.push_back(w); }
    std::vector<int> wartosci;
};

class OknoFake : public grafikon::OknoPostepu {
public:
    void pokaz() override { log << "pokaz"; }
    void ustaw(int w) override { log << QString::number(w); }
    void ukryj() override { log << "ukryj"; }
    QStringList log;
};

using testing_support::InnyProgram;

class PracownicyFixture : public GrafikonFixture {
protected:
    void SetUp() override
    {
        GrafikonFixture::SetUp();
        // When the base SetUp has skipped the test, no clock is installed and no list is bound.
        if (IsSkipped())
            return;
        poprzedni_ = platform::setClock(&zegar);
        grafikon::globalne().listaPracownikow = &lista;
    }
    void TearDown() override
    {
        platform::setClock(poprzedni_);
        GrafikonFixture::TearDown();
    }
    fs::path personel() const { return tree.dane() / "PERSONEL"; }
    static admindata::EmployeeFile pracownik(const std::string& nazwisko, const std::string& imie, uint16_t karta,
                                             std::string planu = "****",
                                             std::optional<std::string> grupa = std::nullopt)
    {
        admindata::EmployeeFile f;
        f.reserved = 0xBEEF;
        f.surname = cp(nazwisko);
        f.firstName = cp(imie);
        f.plan = cp(planu);
        if (grupa)
            f.group = cp(*grupa);
        // A single history entry pairing 1440 with the card number.
        f.history = {{1440, karta}};
        return f;
    }
    void zapisz(const std::string& nazwa, const admindata::EmployeeFile& f)
    {
        testing_support::writeFile(personel() / nazwa, admindata::zapiszPlikPracownika(f));
    }
    // Raw bytes let a test write a file that is not a valid employee record.
    void zapisz(const std::string& nazwa, const std::string& bajty) { testing_support::writeFile(personel() / nazwa, bajty); }
    // The texts of every box shown so far, oldest first.
    QStringList texts() const
    {
        QStringList out;
        for (const auto& b : seams.boxes)
            out << b.text;
        return out;
    }

    platform::FakeClock zegar;
    ListaFake lista;
    PasekFake pasek;
    OknoFake okno;

private:
    // The clock in place before SetUp, which TearDown puts back.
    platform::Clock* poprzedni_ = nullptr;
};

} // namespace grafikon_test
