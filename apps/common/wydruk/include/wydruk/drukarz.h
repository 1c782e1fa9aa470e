#pragma once
// The column model of every printout: a line printer with "tab to column n",
// "n blanks", texts that stay on the line or end it, and line ends. One
// interface over the three channels: the port and the file (one column is
// one byte of code page 1250, line end CR LF, texts that can hold Polish
// letters recoded) and a printer of the system (positions in character cells
// of 1/12 inch and character lines of 1/6 inch, the column grid the average
// character width of the font).
#include "wydruk/kanal.h"

#include <QString>
#include <cstdint>
#include <string>

namespace wydruk {

class Drukarz {
public:
    virtual ~Drukarz() = default;
    // Moves to column n; from beyond it, ends the line first.
    virtual void tab(int n) = 0;
    virtual void spacje(int n) = 0;
    // Writes a text and stays on the line. `przekoduj`: a text that can hold
    // Polish letters, recoded with the run's table on the text channels.
    virtual void pisz(const QString& tekst, bool przekoduj = false) = 0;
    virtual void koniecLinii() = 0;
    // True for the port and the file channel.
    virtual bool tekstowy() const = 0;

    void linia(const QString& tekst = {}, bool przekoduj = false)
    {
        pisz(tekst, przekoduj);
        koniecLinii();
    }
};

// The 1250 bytes of a text, with the Polish letters recoded by the base
// library's table (0: code page 1250 unchanged, 1 ISO-8859-2, 2 code page
// 852, 3 Mazovia, 4 base letters).
std::string Przekoduj(const QString& tekst, uint8_t tabela);

// The port and the file channel.
class DrukarzTekstowy : public Drukarz {
public:
    DrukarzTekstowy(Ujscie& ujscie, uint8_t tabela) : ujscie_(ujscie), tabela_(tabela) {}
    void tab(int n) override;
    void spacje(int n) override;
    void pisz(const QString& tekst, bool przekoduj = false) override;
    void koniecLinii() override;
    bool tekstowy() const override { return true; }
    // Bytes as they are, the column unchanged (the extra CR of a broken line).
    void surowe(std::string_view bajty);
    int kolumna() const { return kolumna_; }
    uint8_t tabela() const { return tabela_; }
    int blad() const { return ujscie_.blad(); }

private:
    void zapisz(std::string_view bajty);
    Ujscie& ujscie_;
    uint8_t tabela_;
    int kolumna_ = 1;
};

// What the printer channel draws on. Positions and sizes in character cells
// (1/12 inch) across and character lines (1/6 inch) down, from the top left
// of the printable area.
class Powierzchnia {
public:
    virtual ~Powierzchnia() = default;
    // Starts the document; false when the printer cannot print.
    virtual bool rozpocznij() = 0;
    // Ends the document (sends it to the printer).
    virtual void zakoncz() = 0;
    virtual void nowaStrona() = 0;
    virtual int numerStrony() const = 0;
    virtual double szerokoscStrony() const = 0;
    virtual double wysokoscStrony() const = 0;
    virtual double sredniaSzerokoscZnaku() const = 0;
    virtual double wysokoscTekstu() const = 0;
    virtual double szerokoscTekstu(const QString& tekst) const = 0;
    virtual void rysuj(double x, double y, const QString& tekst) = 0;
};

// The printer channel over a drawing surface.
class DrukarzDrukarki : public Drukarz {
public:
    explicit DrukarzDrukarki(Powierzchnia& p) : p_(p) {}
    void tab(int n) override;
    void spacje(int n) override;
    void pisz(const QString& tekst, bool przekoduj = false) override;
    void koniecLinii() override;
    bool tekstowy() const override { return false; }

    void nowaStrona();
    int numerStrony() const { return p_.numerStrony(); }
    double wysokoscStrony() const { return p_.wysokoscStrony(); }
    double szerokoscStrony() const { return p_.szerokoscStrony(); }
    double wysokoscLinii() const { return wysokoscLinii_; }
    double szerokoscSpacji() const { return szerokoscSpacji_; }
    double x() const { return x_; }
    double y() const { return y_; }
    Powierzchnia& powierzchnia() { return p_; }

    // The printer test: starts the document and probes it with one empty
    // line, which gives the line height, and one blank, which gives the blank
    // width; the position is then back at the top left. A printer that
    // cannot print ends the document and answers false.
    bool TestDrukarki();
    // A printer laid out like this one (the same metrics) on another surface.
    void kopiujMiary(const DrukarzDrukarki& wzor);

private:
    Powierzchnia& p_;
    double x_ = 0;
    double y_ = 0;
    double wysokoscLinii_ = 1;
    double szerokoscSpacji_ = 1;
};

} // namespace wydruk
