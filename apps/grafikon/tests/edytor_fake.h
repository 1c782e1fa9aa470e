/*
 * Gives tests an editor window that keeps each field's shown text and stored value in maps keyed
 * by field kind and index. Day cells are kept in two 42-slot arrays, and calls that would change
 * the screen each write a line to log. GrafikonFixture resets grafikon::globalne() for every test,
 * checks that the base library is loaded, points the scripted seams at a temporary data tree and
 * binds its EdytorFake into the globals. Message boxes are answered from the odpowiedzi queue, so
 * a test must fill it before the call that asks. TearDown removes any plan lock left behind and
 * puts back the working folder.
 */
#pragma once
// A recording stand-in for the editor window, and a fixture with a data tree,
// scripted seams and the base library bound as the program binds it.
#include "czas.h"
#include "edytor.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"

#include <platform/cp1250.h>

#include <QStringList>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace grafikon_test {

namespace fs = std::filesystem;
using grafikon::Pole;
using grafikon::Zakres;

// Gives the widget name each field kind is shown under in fokus, such as txtPrzeOd; any value
// outside the switch gives ?.
inline const char* nazwaPola(Pole p)
{
    switch (p) {
    case Pole::Od: return "txtOd";
    case Pole::Do: return "txtdo";
    case Pole::PrzeOd: return "txtPrzeOd";
    case Pole::PrzeDo: return "txtPrzeDo";
    case Pole::Pozostale: return "txtPozostale";
    case Pole::Norma: return "txtNorma";
    case Pole::StartDnia: return "txtStartDnia";
    }
    return "?";
}

class EdytorFake : public grafikon::EdytorPlanu {
public:
    using Klucz = std::pair<Pole, int>;

    // Every field starts empty, stored value "-1".
    EdytorFake()
    {
        // The four work and break kinds have one field per schedule 0..6, the remaining-time kind
        // has four, and the norm and day start have one each.
        for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo})
            for (int i = 0; i < 7; ++i)
                wartosci[{p, i}] = "-1";
        for (int i = 0; i < 4; ++i)
            wartosci[{Pole::Pozostale, i}] = "-1";
        wartosci[{Pole::Norma, 0}] = "-1";
        wartosci[{Pole::StartDnia, 0}] = "-1";
    }

    // A field typed by the user and left: text and stored minutes.
    void wpisz(Pole p, int i, const QString& t)
    {
        // The typed text goes into teksty only and not into wpisane, so wpisany can tell what the
        // code under test wrote apart from what a test typed.
        teksty[{p, i}] = t;
        utrataFokusu(p, i);
    }

    // (nic) marks a field the code under test never wrote, as distinct from one it wrote empty.
    QString wpisany(Pole p, int i) const { return wpisane.count({p, i}) ? wpisane.at({p, i}) : QString("(nic)"); }
    QString tekst(Pole p, int i) const override { return teksty.count({p, i}) ? teksty.at({p, i}) : QString(); }
    void ustawTekst(Pole p, int i, const QString& t) override
    {
        teksty[{p, i}] = t;
        wpisane[{p, i}] = t;
    }
    QString wartosc(Pole p, int i) const override
    {
        return wartosci.count({p, i}) ? wartosci.at({p, i}) : QStringLiteral("-1");
    }
    void ustawWartosc(Pole p, int i, const QString& w) override { wartosci[{p, i}] = w; }
    // As the editor's validators: "h:m" is written out as "hh:mm" and its
    // minutes become the stored value; an empty field stores -1.
    void utrataFokusu(Pole p, int i) override
    {
        ++utratyFokusu;
        const QString t = tekst(p, i).trimmed();
        const QStringList czesci = t.split(':');
        // Example: 22:00 splits into 22 and 00 and gives 1320 minutes; 8: has an empty minute part
        // and 800 has no colon, so both fall through to CzasNaMinuty.
        if (czesci.size() == 2 && czesci[0].size() <= 2 && czesci[1].size() <= 2 && !czesci[1].isEmpty()) {
            const int m = czesci[0].toInt() * 60 + czesci[1].toInt();
            teksty[{p, i}] = grafikon::MinutyNaGodzine(m);
            wartosci[{p, i}] = QString::number(m);
            return;
        }
        wartosci[{p, i}] = QString::number(grafikon::CzasNaMinuty(t));
    }
    // Recorded as name and index, such as txtPrzeOd(6), which tests compare with the field the
    // check should point to.
    void ustawFokus(Pole p, int i) override { fokus = QString("%1(%2)").arg(nazwaPola(p)).arg(i); }

    // k must lie in 0..41, since both arrays hold 42 cells.
    QString tagDnia(int k) const override { return tagi[static_cast<size_t>(k)]; }
    void ustawDzien(int k, const QString& tag, int harmonogram) override
    {
        tagi[static_cast<size_t>(k)] = tag;
        kolory[static_cast<size_t>(k)] = harmonogram;
    }
    void zapamietajKolorBledu(int k) override { komorkaBledu = k; }

    // An unset range gives a null QDate at both ends.
    QDate zakresOd(Zakres z) const override { return zakresy.count(z) ? zakresy.at(z).first : QDate(); }
    QDate zakresDo(Zakres z) const override { return zakresy.count(z) ? zakresy.at(z).second : QDate(); }
    void ustawZakres(Zakres z, const QDate& od, const QDate& doDnia) override { zakresy[z] = {od, doDnia}; }

    void ustawMiesiac(const QDate& d) override
    {
        miesiac = d;
        log << "dtpMiesiac " + d.toString("yyyy-MM-dd");
    }
    void ustawEtykieteMiesiaca(const QString& t) override { lblMiesiac = t; }
    void ustawEtykietyZakresu(const QString& od, const QString& doDnia) override
    {
        lblOd1 = od;
        lbldo1 = doDnia;
    }
    bool dniWolneZaznaczone() const override { return chkDniWolne; }

    void wyczyscListePlanow() override
    {
        plany.clear();
        log << "cboPlany.Clear";
    }
    void dodajPlan(const QString& n) override
    {
        plany << n;
        // A plan goes into both lists, while dodajBrakPlanu adds its entry to the editor's list
        // only.
        planyNowego << n;
    }
    void dodajBrakPlanu(const QString& b) override { plany << b; }
    // Shows the last list entry, or nothing when the list is empty.
    void pokazOstatniPlan() override { tekstPlanow = plany.isEmpty() ? QString() : plany.last(); }

    void ustawWlaczony(bool w) override { log << QString("Enabled %1").arg(w); }
    void Blokuj_Przyciski(bool b) override { log << QString("Blokuj_Przyciski %1").arg(b); }
    void cmdMiesiac_Click(int i) override
    {
        log << QString("cmdMiesiac_Click %1").arg(i);
        // The redraw sets the first cell of the shown month (Sunday = 1).
        auto& g = grafikon::globalne();
        const QDate pierwszy(miesiac.year(), miesiac.month(), 1);
        // Qt counts Monday as 1 and Sunday as 7, so %7+1 makes Sunday 1 and Saturday 7; January
        // 2000 begins on a Saturday and gives 7. The month is the one last set by ustawMiesiac.
        g.PierwszyDzienMiesiaca = static_cast<uint8_t>(pierwszy.dayOfWeek() % 7 + 1);
    }
    void uruchomMiganie() override
    {
        miga = true;
        log << "Timer on";
    }
    void zatrzymajMiganie() override
    {
        miga = false;
        log << "Timer off";
    }

    std::map<Klucz, QString> teksty;
    std::map<Klucz, QString> wartosci;
    std::map<Klucz, QString> wpisane;  // what the store wrote into each field
    std::array<QString, 42> tagi{};
    std::array<int, 42> kolory{};  // the schedule colour each cell was given
    int komorkaBledu = -1;         // the cell whose colour a blinking day returns to
    std::map<Zakres, std::pair<QDate, QDate>> zakresy;
    QDate miesiac;
    QString lblMiesiac, lblOd1, lbldo1;
    bool chkDniWolne = false;
    QStringList plany;        // the editor's cboPlany
    QStringList planyNowego;  // the new-plan dialog's cboPlany
    QString tekstPlanow;
    QString fokus;
    bool miga = false;
    int utratyFokusu = 0;
    QStringList log;
};

inline fs::path binDir()
{
    // ZELVARO_BIN_DIR, when set, overrides the folder fixed at build time.
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

// Employee and plan fields hold code page 1250 bytes, so test texts written in UTF-8 are converted
// here first.
inline std::string cp(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

class GrafikonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can restore the working folder whatever the code under test
        // changes.
        oldCwd_ = fs::current_path();
        // Globals are reset before anything is bound, so no state carries over from an earlier
        // test.
        grafikon::resetGlobalne();
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
        seams.setProgramDir(root());
        // Each box is recorded and answered from `odpowiedzi` in order; a box
        // with none left is answered OK.
        seams.hooks().box = [this](const seams::BoxRecord& r) -> std::optional<seams::Answer> {
            seams.boxes.push_back(r);
            seams::Answer a = seams::Answer::Ok;
            if (!odpowiedzi.empty()) {
                a = odpowiedzi.front();
                odpowiedzi.pop_front();
            }
            // The answer is also stored on the record, so tests can read which answer each box
            // got.
            seams.boxes.back().answer = a;
            return a;
        };
        seams.setUser("operator", "PC01");
        auto& g = grafikon::globalne();
        g.SciezkaDanych = root();
        g.KatalogTymczasowy = root() + "/TEMP/";
        // The code under test reaches the editor only through this pointer; a test that swaps it
        // must restore it before its own editor is destroyed.
        g.edytor = &edytor;
    }
    void TearDown() override
    {
        auto& g = grafikon::globalne();
        // A plan lock taken during the test is released through the base library, so it cannot
        // block later tests.
        if (g.BlokadaPlanu > 0)
            libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
        fs::current_path(oldCwd_);
        grafikon::resetGlobalne();
    }

    QString root() const { return QString::fromStdString(tree.path().string()); }
    fs::path plany() const { return tree.dane() / "PLANY"; }
    fs::path plan(const std::string& nazwa) const { return plany() / (nazwa + ".PLN"); }
    const seams::BoxRecord& lastBox() const { return seams.boxes.back(); }
    std::deque<seams::Answer> odpowiedzi;

    testing_support::TempDataTree tree;
    seams::ScriptedSeams seams;
    EdytorFake edytor;
    fs::path oldCwd_;
};

} // namespace grafikon_test
