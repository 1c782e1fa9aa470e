/*
 * Supplies the drawing surfaces of the page printer. PowierzchniaDrukarki paints on a QPrinter
 * with a 10-point font. It reports widths in cells of a twelfth of the printer resolution and
 * heights in lines of a sixth, so callers lay out in those units. When the named font is missing,
 * it picks the first candidate whose sample characters all advance within 1% of their mean, so
 * that text fits a fixed character grid. A replaceable factory can supply another surface.
 * PowierzchniaZapisujaca records what is drawn, page by page, and rebuilds it as text lines.
 */
#include "wydruk/powierzchnie.h"

#include "seams/drukowanie.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace wydruk {

namespace {
FabrykaPowierzchni& fabryka()
{
    static FabrykaPowierzchni f;
    return f;
}
} // namespace

std::unique_ptr<Powierzchnia> PowierzchniaDlaDrukarki(const QString& nazwa, const QString& czcionka)
{
    // A set factory replaces the printer surface entirely. Otherwise the named system printer is
    // wrapped and owned by the surface.
    if (fabryka())
        return fabryka()(nazwa, czcionka);
    return std::make_unique<PowierzchniaDrukarki>(seams::drukarka(nazwa), czcionka);
}

void ustawFabrykePowierzchni(FabrykaPowierzchni f) { fabryka() = std::move(f); }

namespace {
constexpr int kPunkty = 10;
constexpr double kTolerancja = 0.01;

// Letters narrow and wide, digits, blanks, the punctuation of the printouts
// and the Polish letters, which a font without them borrows from another.
const QString& probaCzcionki()
{
    static const QString p = QStringLiteral(" 0123456789AaBbIiJjLlMmWw.,:;-_|/!()ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    return p;
}

// Asks Qt which family it actually uses for the name, so an alias such as "monospace" becomes a
// real family and duplicates can be removed.
QString rozwiazanaRodzina(const QString& rodzina) { return QFontInfo(QFont(rodzina, kPunkty)).family(); }
} // namespace

std::optional<MiaraCzcionki> ZmierzCzcionke(const QString& rodzina)
{
    if (rodzina.isEmpty() || !QFontDatabase::hasFamily(rodzina))
        return std::nullopt;
    const QFontMetricsF fm(QFont(rodzina, kPunkty));
    const QString& proba = probaCzcionki();
    MiaraCzcionki m;
    // The narrowest width starts from the first sample character so the minimum starts from a real
    // width.
    m.najwezszy = fm.horizontalAdvance(proba.at(0));
    for (const QChar c : proba) {
        const double w = fm.horizontalAdvance(c);
        m.najwezszy = std::min(m.najwezszy, w);
        m.najszerszy = std::max(m.najszerszy, w);
    }
    // This is the mean advance over the whole sample. The grid test compares both extremes and
    // Qt's average width against it.
    m.przesuniecie = fm.horizontalAdvance(proba) / proba.size();
    m.srednia = fm.averageCharWidth();
    return m;
}

bool TekstZgodnyZSiatka(const MiaraCzcionki& m)
{
    // With a mean of 6.0 the limit is 0.06. A narrowest glyph of 5.97 and a widest of 6.03 pass; a
    // glyph of 5.5 fails.
    const double granica = kTolerancja * m.przesuniecie;
    return m.przesuniecie > 0 && m.przesuniecie - m.najwezszy <= granica && m.najszerszy - m.przesuniecie <= granica
           && std::abs(m.srednia - m.przesuniecie) <= granica;
}

QStringList KandydaciCzcionki(const QString& stala)
{
    // Candidates run in this order: a preferred monospace family, the system fixed font and the
    // monospace alias as resolved, then every installed family. Duplicates and empty names are
    // dropped; the first occurrence keeps its place.
    QStringList k{QStringLiteral("DejaVu Sans Mono"), rozwiazanaRodzina(stala),
                  rozwiazanaRodzina(QStringLiteral("monospace"))};
    k += QFontDatabase::families();
    k.removeDuplicates();
    k.removeAll(QString());
    return k;
}

QString WybierzCzcionkeZastepcza(const QStringList& kandydaci, const PomiarCzcionki& pomiar)
{
    for (const QString& rodzina : kandydaci) {
        const std::optional<MiaraCzcionki> m = pomiar(rodzina);
        if (m && TekstZgodnyZSiatka(*m))
            return rodzina;
    }
    return {};
}

QFont CzcionkaDrukarki(const QString& czcionka)
{
    // A family that exists is used as named, without the grid test.
    if (!czcionka.isEmpty() && QFontDatabase::hasFamily(czcionka)) {
        QFont f(czcionka, kPunkty);
        f.setStyleHint(QFont::TypeWriter);
        return f;
    }
    const QFont stala = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The search runs only when the named family is missing. When no candidate passes, the system
    // fixed font at 10 points is used.
    const QString zastepcza = WybierzCzcionkeZastepcza(KandydaciCzcionki(stala.family()), ZmierzCzcionke);
    if (!zastepcza.isEmpty())
        return QFont(zastepcza, kPunkty);
    QFont f = stala;
    f.setPointSize(kPunkty);
    return f;
}

PowierzchniaDrukarki::PowierzchniaDrukarki(std::unique_ptr<QPrinter> drukarka, const QString& czcionka)
    : PowierzchniaDrukarki(*drukarka, czcionka)
{
    // The delegating constructor binds the reference. Ownership is then moved here, so the printer
    // lives as long as the surface.
    wlasna_ = std::move(drukarka);
}

PowierzchniaDrukarki::PowierzchniaDrukarki(QPrinter& drukarka, const QString& czcionka)
    : drukarka_(drukarka), font_(CzcionkaDrukarki(czcionka))
{
}

PowierzchniaDrukarki::~PowierzchniaDrukarki()
{
    if (painter_.isActive())
        painter_.end();
}

bool PowierzchniaDrukarki::rozpocznij()
{
    if (!painter_.begin(&drukarka_))
        return false;
    painter_.setFont(font_);
    // Page numbers restart at 1 on every begin, and nowaStrona counts up from there.
    strona_ = 1;
    return true;
}

void PowierzchniaDrukarki::zakoncz()
{
    if (painter_.isActive())
        painter_.end();
}

void PowierzchniaDrukarki::nowaStrona()
{
    drukarka_.newPage();
    ++strona_;
}

double PowierzchniaDrukarki::komorka() const { return drukarka_.resolution() / 12.0; }
double PowierzchniaDrukarki::wiersz() const { return drukarka_.resolution() / 6.0; }

double PowierzchniaDrukarki::szerokoscStrony() const
{
    return drukarka_.pageRect(QPrinter::DevicePixel).width() / komorka();
}

double PowierzchniaDrukarki::wysokoscStrony() const
{
    return drukarka_.pageRect(QPrinter::DevicePixel).height() / wiersz();
}

double PowierzchniaDrukarki::sredniaSzerokoscZnaku() const
{
    return QFontMetricsF(font_, &drukarka_).averageCharWidth() / komorka();
}

double PowierzchniaDrukarki::wysokoscTekstu() const
{
    return QFontMetricsF(font_, &drukarka_).height() / wiersz();
}

double PowierzchniaDrukarki::szerokoscTekstu(const QString& tekst) const
{
    return QFontMetricsF(font_, &drukarka_).horizontalAdvance(tekst) / komorka();
}

void PowierzchniaDrukarki::rysuj(double x, double y, const QString& tekst)
{
    if (!painter_.isActive())
        return;
    // drawText places text on its baseline, so the ascent is added to put the line's top at y.
    const double ascent = QFontMetricsF(font_, &drukarka_).ascent();
    painter_.drawText(QPointF(x * komorka(), y * wiersz() + ascent), tekst);
}

bool PowierzchniaZapisujaca::rozpocznij()
{
    ++rozpoczec;
    if (odmowa)
        return false;
    // Each start discards earlier pages and opens one empty page. odmowa makes the start fail, but
    // rozpoczec still counts it.
    strony.assign(1, {});
    return true;
}

void PowierzchniaZapisujaca::nowaStrona() { strony.emplace_back(); }

void PowierzchniaZapisujaca::rysuj(double x, double y, const QString& tekst)
{
    if (strony.empty())
        strony.emplace_back();
    strony.back().push_back({x, y, tekst});
}

QStringList PowierzchniaZapisujaca::linie(int strona) const
{
    QStringList wynik;
    if (strona < 1 || strona > static_cast<int>(strony.size()))
        return wynik;
    for (const Napis& n : strony[static_cast<size_t>(strona - 1)]) {
        // Positions are rounded to whole rows and columns: text at x 3.4, y 1.6 lands in row 2
        // from index 3. Later text overwrites earlier characters where they overlap, and trailing
        // spaces are trimmed.
        const int w = static_cast<int>(std::lround(n.y));
        const int k = static_cast<int>(std::lround(n.x));
        while (wynik.size() <= w)
            wynik << QString();
        QString& l = wynik[w];
        if (l.size() < k)
            l += QString(k - l.size(), ' ');
        l = l.left(k) + n.tekst + l.mid(k + n.tekst.size());
    }
    for (QString& l : wynik) {
        while (l.endsWith(' '))
            l.chop(1);
    }
    return wynik;
}

} // namespace wydruk
