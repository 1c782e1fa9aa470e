#pragma once
// The surfaces the printer channel draws on: a printer of the system, a
// surface that only counts pages, and a recording surface with fixed metrics
// for tests of the page layout.
#include "wydruk/drukarz.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wydruk {

// The column grid of the printer is the average character width of the font,
// while text advances by its glyphs: they agree only in a font whose glyphs
// all advance alike and whose average width is that advance. Some fonts that
// call themselves fixed-pitch carry a larger average width than their glyphs'
// advance, and some that do advance alike do not say so, so a fallback font
// is chosen by measuring, never by the font's own flag.

// What a family measures at 10 points: the narrowest and the widest advance
// of the characters of a probe text (letters, digits, blanks, punctuation
// and the Polish letters), their mean, and the font's average character
// width.
struct MiaraCzcionki {
    double najwezszy = 0;
    double najszerszy = 0;
    double przesuniecie = 0;
    double srednia = 0;
};
using PomiarCzcionki = std::function<std::optional<MiaraCzcionki>(const QString& rodzina)>;

// The family measured on the screen; nothing when it is not installed.
std::optional<MiaraCzcionki> ZmierzCzcionke(const QString& rodzina);
// True when text and grid agree in the font: every probe character and the
// average width within 1 % of the mean advance.
bool TekstZgodnyZSiatka(const MiaraCzcionki& m);
// The families a missing printer font is looked for among, in this order,
// each once: DejaVu Sans Mono, the platform's fixed font `stala`, the family
// "monospace" stands for, then every installed family.
QStringList KandydaciCzcionki(const QString& stala);
// The first candidate that `pomiar` finds installed and in which text and
// grid agree; empty when none is.
QString WybierzCzcionkeZastepcza(const QStringList& kandydaci, const PomiarCzcionki& pomiar);
// The printer font at 10 points: the family `czcionka` when it is installed,
// whatever its pitch; else the fallback chosen among the candidates; else,
// with no family fit for it, the platform's fixed font. Fonts never make a
// printout fail.
QFont CzcionkaDrukarki(const QString& czcionka);

// A QPrinter through a QPainter, in the font CzcionkaDrukarki gives.
class PowierzchniaDrukarki : public Powierzchnia {
public:
    PowierzchniaDrukarki(QPrinter& drukarka, const QString& czcionka);
    // The same, owning the printer.
    PowierzchniaDrukarki(std::unique_ptr<QPrinter> drukarka, const QString& czcionka);
    ~PowierzchniaDrukarki() override;
    bool rozpocznij() override;
    void zakoncz() override;
    void nowaStrona() override;
    int numerStrony() const override { return strona_; }
    double szerokoscStrony() const override;
    double wysokoscStrony() const override;
    double sredniaSzerokoscZnaku() const override;
    double wysokoscTekstu() const override;
    double szerokoscTekstu(const QString& tekst) const override;
    void rysuj(double x, double y, const QString& tekst) override;
    const QFont& czcionka() const { return font_; }

private:
    double komorka() const;  // pixels of 1/12 inch
    double wiersz() const;   // pixels of 1/6 inch
    std::unique_ptr<QPrinter> wlasna_;
    QPrinter& drukarka_;
    QPainter painter_;
    QFont font_;
    int strona_ = 1;
};

// Lays a printout out without drawing it, with another surface's metrics:
// how many pages it takes.
class PowierzchniaLiczaca : public Powierzchnia {
public:
    explicit PowierzchniaLiczaca(const Powierzchnia& wzor) : wzor_(wzor) {}
    bool rozpocznij() override { return true; }
    void zakoncz() override {}
    void nowaStrona() override { ++strona_; }
    int numerStrony() const override { return strona_; }
    double szerokoscStrony() const override { return wzor_.szerokoscStrony(); }
    double wysokoscStrony() const override { return wzor_.wysokoscStrony(); }
    double sredniaSzerokoscZnaku() const override { return wzor_.sredniaSzerokoscZnaku(); }
    double wysokoscTekstu() const override { return wzor_.wysokoscTekstu(); }
    double szerokoscTekstu(const QString& t) const override { return wzor_.szerokoscTekstu(t); }
    void rysuj(double, double, const QString&) override {}

private:
    const Powierzchnia& wzor_;
    int strona_ = 1;
};

// Records what is drawn, with fixed metrics: every character one cell wide,
// a line of text one line high, pages of `wysokosc` lines and `szerokosc`
// cells. Texts land at whole cells and lines, so a page reads as text.
class PowierzchniaZapisujaca : public Powierzchnia {
public:
    PowierzchniaZapisujaca(int wysokosc, int szerokosc = 96) : wysokosc_(wysokosc), szerokosc_(szerokosc) {}
    bool rozpocznij() override;
    void zakoncz() override { ++zakonczen; }
    void nowaStrona() override;
    int numerStrony() const override { return static_cast<int>(strony.size()); }
    double szerokoscStrony() const override { return szerokosc_; }
    double wysokoscStrony() const override { return wysokosc_; }
    double sredniaSzerokoscZnaku() const override { return 1; }
    double wysokoscTekstu() const override { return 1; }
    double szerokoscTekstu(const QString& t) const override { return t.size(); }
    void rysuj(double x, double y, const QString& tekst) override;

    struct Napis {
        double x, y;
        QString tekst;
    };
    // The lines of page n (1-based), texts placed at their cells, trailing
    // blanks dropped, up to the last line drawn on.
    QStringList linie(int strona) const;

    bool odmowa = false;  // the printer cannot print
    int rozpoczec = 0;
    int zakonczen = 0;
    std::vector<std::vector<Napis>> strony;

private:
    int wysokosc_;
    int szerokosc_;
};

// Passes everything on to another surface (a test's recording surface).
class PowierzchniaPosrednia : public Powierzchnia {
public:
    explicit PowierzchniaPosrednia(Powierzchnia& cel) : cel_(cel) {}
    bool rozpocznij() override { return cel_.rozpocznij(); }
    void zakoncz() override { cel_.zakoncz(); }
    void nowaStrona() override { cel_.nowaStrona(); }
    int numerStrony() const override { return cel_.numerStrony(); }
    double szerokoscStrony() const override { return cel_.szerokoscStrony(); }
    double wysokoscStrony() const override { return cel_.wysokoscStrony(); }
    double sredniaSzerokoscZnaku() const override { return cel_.sredniaSzerokoscZnaku(); }
    double wysokoscTekstu() const override { return cel_.wysokoscTekstu(); }
    double szerokoscTekstu(const QString& t) const override { return cel_.szerokoscTekstu(t); }
    void rysuj(double x, double y, const QString& t) override { cel_.rysuj(x, y, t); }

private:
    Powierzchnia& cel_;
};

// What a printout on the printer `nazwa` draws on, in the font `czcionka`:
// the printer the seams give, unless a test installed its own maker.
using FabrykaPowierzchni =
    std::function<std::unique_ptr<Powierzchnia>(const QString& nazwa, const QString& czcionka)>;
std::unique_ptr<Powierzchnia> PowierzchniaDlaDrukarki(const QString& nazwa, const QString& czcionka);
// nullptr: back to the seams' printer.
void ustawFabrykePowierzchni(FabrykaPowierzchni fabryka);

} // namespace wydruk
