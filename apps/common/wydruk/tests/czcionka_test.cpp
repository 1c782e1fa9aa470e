#include "wydruk/powierzchnie.h"
#include "wydruk_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <map>

using namespace wydruk;
using namespace wydruk_test;

namespace {

// Fixed font measures as a font reports them at 10 points.
MiaraCzcionki rowna(double przesuniecie, double srednia)
{
    return {przesuniecie, przesuniecie, przesuniecie, srednia};
}

// A printer the surfaces only take their metrics from: nothing is printed.
std::unique_ptr<QPrinter> drukarkaPdf(const testing_support::TempDir& dir)
{
    auto pr = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pr->setOutputFormat(QPrinter::PdfFormat);
    pr->setOutputFileName(QString::fromStdString((dir / "wydruk.pdf").string()));
    return pr;
}

// The printer's metrics, with every text drawn kept where it landed.
class PowierzchniaNagrywajaca : public PowierzchniaLiczaca {
public:
    using PowierzchniaLiczaca::PowierzchniaLiczaca;
    void rysuj(double x, double y, const QString& tekst) override { napisy.push_back({x, y, tekst}); }
    std::vector<PowierzchniaZapisujaca::Napis> napisy;
};

} // namespace

// The first candidate that is installed and whose glyphs and average width
// agree within 1 % is taken; a font's own idea of its pitch plays no part.
TEST(CzcionkaZastepcza, FirstCandidateWhoseTextKeepsToTheGrid)
{
    const std::map<QString, MiaraCzcionki> miary{
        {"Rowna", rowna(7.81, 7.83)},                 // a fixed font whose average is its advance
        {"Druga rowna", rowna(6.0, 6.0)},
        {"Szersza srednia", rowna(7.80, 8.39)},       // glyphs alike, the average wider
        {"Wezsza srednia", rowna(10.0, 9.85)},
        {"Na granicy", rowna(10.0, 10.09)},
        {"Za granica", rowna(10.0, 10.11)},
        {"Proporcjonalna", {3.61, 12.84, 7.67, 6.59}},
        {"Pozyczone litery", {6.9, 7.81, 7.79, 7.81}},  // Polish letters taken from another font
    };
    const PomiarCzcionki pomiar = [&](const QString& rodzina) -> std::optional<MiaraCzcionki> {
        const auto it = miary.find(rodzina);
        if (it == miary.end())
            return std::nullopt;
        return it->second;
    };
    struct Case {
        QStringList kandydaci;
        QString wybrana;
    };
    const Case cases[] = {
        {{"Szersza srednia", "Rowna"}, "Rowna"},
        {{"Brak", "Proporcjonalna", "Pozyczone litery", "Druga rowna", "Rowna"}, "Druga rowna"},
        {{"Rowna", "Druga rowna"}, "Rowna"},
        {{"Wezsza srednia", "Za granica", "Na granicy"}, "Na granicy"},
        {{"Szersza srednia", "Proporcjonalna", "Brak"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WybierzCzcionkeZastepcza(c.kandydaci, pomiar), c.wybrana) << c.kandydaci.join(", ").toStdString();
}

// A platform whose fixed font is Noto Sans Mono (glyphs alike, an average
// width well above them): the printer gets a family text and grid agree in.
TEST(CzcionkaZastepcza, NotoSansMonoAsTheFixedFontIsPassedOver)
{
    if (!QFontDatabase::hasFamily("Noto Sans Mono") || !QFontDatabase::hasFamily("DejaVu Sans Mono"))
        GTEST_SKIP() << "Noto Sans Mono and DejaVu Sans Mono are both needed";

    const QStringList kandydaci = KandydaciCzcionki("Noto Sans Mono");
    EXPECT_LT(kandydaci.indexOf("DejaVu Sans Mono"), kandydaci.indexOf("Noto Sans Mono"));
    const QString wybrana = WybierzCzcionkeZastepcza(kandydaci, ZmierzCzcionke);
    EXPECT_NE(wybrana, "Noto Sans Mono");
    // Even ahead of every other candidate it is not taken.
    EXPECT_EQ(WybierzCzcionkeZastepcza({"Noto Sans Mono", "DejaVu Sans Mono"}, ZmierzCzcionke), "DejaVu Sans Mono");

    // Measured here, not by the code under test: every Polish letter and
    // the average width advance as the probe does.
    const QFontMetricsF fm(QFont(wybrana, 10));
    const QString tekst = QStringLiteral("Mi ĄĆĘŁŃÓŚŹŻąćęłńóśźż 0.");
    const double krok = fm.horizontalAdvance(tekst) / tekst.size();
    for (const QChar c : tekst)
        EXPECT_NEAR(fm.horizontalAdvance(c), krok, 0.01 * krok) << QString(c).toStdString();
    EXPECT_NEAR(fm.averageCharWidth(), krok, 0.01 * krok);

    const QFontMetricsF noto(QFont("Noto Sans Mono", 10));
    EXPECT_GT(noto.averageCharWidth(), 1.01 * noto.horizontalAdvance(tekst) / tekst.size());
}

// An installed family the settings name prints as named, proportional or not.
TEST(CzcionkaDrukarki, AnInstalledFamilyIsUsedAsNamed)
{
    if (!QFontDatabase::hasFamily("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    testing_support::TempDir dir;
    PowierzchniaDrukarki p(drukarkaPdf(dir), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(p.czcionka()).family(), "DejaVu Sans");
    EXPECT_GT(p.szerokoscTekstu("M"), 1.5 * p.szerokoscTekstu("i"));
}

// A list printout in a printer font that is not installed: the titles are
// put on the grid of average widths, the rows' cells are filled out with
// blanks to the next column as a text channel writes them, and both land on
// the same x.
TEST(CzcionkaDrukarki, MissingFontRowsStartTheirColumnsUnderTheTitles)
{
    if (QFontDatabase::hasFamily("Courier New CE"))
        GTEST_SKIP() << "the default printer font is installed";
    if (!QFontDatabase::hasFamily("DejaVu Sans Mono"))
        GTEST_SKIP() << "DejaVu Sans Mono is not installed";

    testing_support::TempDir dir;
    PowierzchniaDrukarki drukarka(drukarkaPdf(dir), "Courier New CE");
    const QString proba = QStringLiteral("Łódź, Żółć: ąęśń 09");
    const double krok = drukarka.szerokoscTekstu(proba) / proba.size();
    EXPECT_NEAR(drukarka.sredniaSzerokoscZnaku(), krok, 0.01 * krok);

    PowierzchniaNagrywajaca p(drukarka);
    DrukarzDrukarki d(p);
    ASSERT_TRUE(d.TestDrukarki());
    const int kolumny[] = {2, 16, 22, 41, 49, 61};
    const QStringList tytuly{"Data", "Czyt.", "Nazwa czyt.", "We.", "Wy.", "Nazwisko"};
    const QList<QStringList> wiersze{
        {"13-03-2026", "12", "Wejście główne", "07:58", "16:02", "Żółkiewska"},
        {"14-03-2026", "3", "Łącznik", "12:30Sł.", "13:15", "Śliwińska-Łęcka"},
    };
    for (int k = 0; k < 6; ++k) {
        d.tab(kolumny[k]);
        d.pisz(tytuly[k]);
    }
    d.koniecLinii();
    for (const QStringList& w : wiersze) {
        d.tab(kolumny[0]);
        for (int k = 0; k < 6; ++k) {
            d.pisz(w[k], true);
            if (k < 5)
                d.spacje(kolumny[k + 1] - kolumny[k] - static_cast<int>(w[k].size()));
        }
        d.koniecLinii();
    }

    ASSERT_EQ(p.napisy.size(), 18u);
    for (size_t i = 6; i < p.napisy.size(); ++i) {
        const auto& tytul = p.napisy[i % 6];
        const auto& komorka = p.napisy[i];
        EXPECT_NEAR(komorka.x, tytul.x, 0.01 * tytul.x)
            << komorka.tekst.toStdString() << " under " << tytul.tekst.toStdString();
    }
}
