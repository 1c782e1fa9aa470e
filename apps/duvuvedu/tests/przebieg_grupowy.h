#pragma once
// The reporting program started as a user starts it on generated passages
// of a few employees, and a group run over a period typed in as a user types
// it: the employee list then holds the group run's sums, the attendance list
// opens on the first employee.
#include "datagen/datagen.h"
#include "duvuvedu_fixture.h"
#include "eventstore/codec.h"
#include "frm_lista_obecnosci.h"
#include "testing/zakres_dat.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace duvuvedu_test {

// The element codes `od`..`doKodu` in order, those in `bez` left out.
inline std::vector<uint8_t> kody(uint8_t od, uint8_t doKodu, const std::vector<uint8_t>& bez = {})
{
    std::vector<uint8_t> k;
    for (uint8_t c = od; c <= doKodu; ++c)
        if (std::find(bez.begin(), bez.end(), c) == bez.end())
            k.push_back(c);
    return k;
}

class PrzebiegGrupowy : public DuvuveduFixture {
protected:
    static constexpr int kPracownicy = 8;

    // Passages of `dni` days from 1 January 2026, one card entered twice by
    // hand on Monday 5 January (the run finds a suspect event), and an
    // employee file for each card.
    void przygotujDane(int dni)
    {
        datagen::Params p;
        p.employees = kPracownicy;
        p.readers = 1;
        p.lastYear = 2026;
        p.days = dni;
        p.plans = 1;
        const datagen::Model model(p);
        datagen::writeTree(model, prog / "DANE");
        const int32_t minuta = datagen::midnightOf(model.firstDay() + 4) + 10 * 60;
        std::string bajty;
        eventstore::appendEventRecord(bajty, {minuta, 1, 0});
        testing_support::writeFile(prog / "DANE" / "ODCZYTY" / eventstore::eventFileName(minuta, 0, true), bajty);
        for (int c = 1; c <= kPracownicy; ++c) {
            char nazwa[16];
            std::snprintf(nazwa, sizeof nazwa, "P%03d.%03d", c, c);
            pracownik(nazwa, plikPracownika(nazwa, "Imie", {{100, static_cast<uint16_t>(c)}}));
        }
    }
    // The attendance-list layout of element codes `kody`, named in the
    // settings beside the employee-list layout (if any) for the next start.
    void ukladListyObecnosci(const std::vector<uint8_t>& kody)
    {
        const fs::path plik = prog / "DANE" / "RAPORTY" / "UKLAD.lo";
        testing_support::writeFile(plik, bajtyUkladu(1, kody));
        const fs::path ini = prog / "DUVUVEDU.INI";
        const std::string przed = fs::exists(ini) ? testing_support::readFile(ini) : std::string();
        testing_support::writeFile(ini, przed + "[RAPORTO]=" + plik.string() + "\r\n");
    }
    // Started, shown and the period typed in.
    void uruchomZOkresem(const char* od, const char* doDnia)
    {
        ASSERT_TRUE(uruchom());
        okno->show();
        QApplication::setActiveWindow(okno.get());
        testing_support::wpiszDate(*okno->dtpOd, od);
        testing_support::wpiszDate(*okno->dtpDo, doDnia);
        ASSERT_EQ(okno->dtpOd->date(), testing_support::dzien(od));
        ASSERT_EQ(okno->dtpDo->date(), testing_support::dzien(doDnia));
    }
    QTreeWidget* lista() const { return okno->lstListaPracownikow; }
    // The column titled `tytul`, -1 when none.
    static int kolumna(const QTreeWidget* l, const QString& tytul)
    {
        for (int c = 0; c < l->columnCount(); ++c)
            if (l->headerItem()->text(c) == tytul)
                return c;
        return -1;
    }
    // Every employee chosen with Ctrl+A in the list, then "Przelicz" clicked.
    void przelicz()
    {
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                          lista()->visualItemRect(lista()->topLevelItem(0)).center());
        QTest::keyClick(lista(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(lista()->selectedItems().size(), kPracownicy);
        QTest::mouseClick(okno->cmdWyswietl, Qt::LeftButton);
        ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
    }
    // The attendance list of the first employee, opened with Enter.
    void otworzObecnosci()
    {
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                          lista()->visualItemRect(lista()->topLevelItem(0)).center());
        QTest::keyClick(lista(), Qt::Key_Return);
        ASSERT_TRUE(seams.boxes.empty()) << seams.boxes[0].text.toStdString();
        ASSERT_TRUE(obecnosci().isVisible());
    }
    duvuvedu::frmListaObecnosci& obecnosci() { return okno->okna.get<duvuvedu::frmListaObecnosci>(); }
};

} // namespace duvuvedu_test
