#include "wydruk/powierzchnie.h"

#include "seams/drukowanie.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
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
    if (fabryka())
        return fabryka()(nazwa, czcionka);
    return std::make_unique<PowierzchniaDrukarki>(seams::drukarka(nazwa), czcionka);
}

void ustawFabrykePowierzchni(FabrykaPowierzchni f) { fabryka() = std::move(f); }

PowierzchniaDrukarki::PowierzchniaDrukarki(std::unique_ptr<QPrinter> drukarka, const QString& czcionka)
    : PowierzchniaDrukarki(*drukarka, czcionka)
{
    wlasna_ = std::move(drukarka);
}

PowierzchniaDrukarki::PowierzchniaDrukarki(QPrinter& drukarka, const QString& czcionka)
    : drukarka_(drukarka)
{
    font_ = QFont(czcionka, 10);
    font_.setStyleHint(QFont::TypeWriter);
    if (czcionka.isEmpty() || !QFontDatabase::hasFamily(czcionka)) {
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font_.setPointSize(10);
    }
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
    const double ascent = QFontMetricsF(font_, &drukarka_).ascent();
    painter_.drawText(QPointF(x * komorka(), y * wiersz() + ascent), tekst);
}

bool PowierzchniaZapisujaca::rozpocznij()
{
    ++rozpoczec;
    if (odmowa)
        return false;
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
