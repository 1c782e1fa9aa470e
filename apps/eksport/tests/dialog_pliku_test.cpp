// After the program's own start the save dialog of an output file shows its
// folder's sizes and dates in Polish, whatever the system's locale.
#include "eksport_fixture.h"
#include "eksportuj.h"
#include "powloka/przygotuj.h"

#include "testing/dialog_plikow.h"

// Lets gtest print a QString as quoted text in a failing expectation.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace eksport_test;

class DialogPliku : public EksportFixture {};

TEST_F(DialogPliku, TheOutputFilesDialogWritesSizesAndDatesInPolish)
{
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    const QDateTime zmieniony(QDate(2026, 12, 1), QTime(7, 30));
    // A 27-byte file with a fixed modification time, so the expected size and date cells can be
    // computed with the Polish locale.
    ASSERT_TRUE(testing_support::plikZCzasem(prog.path() / "EKSPORTY.TXT" / "kadry.txt", 27, zmieniony));
    // Start-up runs first and the body afterwards; the scripted seams answer the "Plik" dialog in
    // place of a user.
    testing_support::poStarcie(
        [](QApplication& app) { powloka::PrzygotujProgram(app, eksport::kNazwaAplikacji); },
        [&] {
            bool pokazany = false;
            seams.onDialog("Plik", [&](QDialog& d) {
                d.show();
                const testing_support::WidokDialogu w(static_cast<QFileDialog&>(d));
                // The dialog is shown and its view awaited until kadry.txt is listed. Column 1
                // holds the size and column 3 the date, and they are checked only when the view
                // exists.
                EXPECT_TRUE(w.jest() && w.czekajNa({"kadry.txt"}));
                if (w.jest()) {
                    EXPECT_EQ(w.komorka("kadry.txt", 1), polski.formattedDataSize(27));
                    EXPECT_EQ(w.komorka("kadry.txt", 3), polski.toString(zmieniony, QLocale::ShortFormat));
                }
                pokazany = true;
                // Rejecting makes WybierzPlikEksportu return no path; pokazany proves the handler
                // ran at all.
                return int(QDialog::Rejected);
            });
            EXPECT_EQ(eksport::WybierzPlikEksportu(nullptr, "Eksport"), std::nullopt);
            EXPECT_TRUE(pokazany);
        });
}

} // namespace
