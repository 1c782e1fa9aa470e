/*
 * Validates a typed hours-and-minutes time, turning it into minutes of the day and a normalised
 * text. It also maps each rejection to its message-box text and counts a month's days.
 * SprawdzGodzine trims the input and checks its shape before the hour range and then the minute
 * range, so a text with several faults reports the format fault first. The private digit reader
 * serves both halves of the time.
 */
#include "pola.h"

#include "textcode/minuty.h"

#include <QDate>

namespace grafikon {

namespace {

// One or two ASCII digits, nothing else.
bool cyfry(const QString& s, int& wartosc)
{
    // At most two digits, so the value stays within 0..99 and the range checks below decide the
    // rest.
    if (s.isEmpty() || s.size() > 2)
        return false;
    wartosc = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        wartosc = wartosc * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

WynikGodziny SprawdzGodzine(const QString& tekst, bool zeroJakoMinuta)
{
    WynikGodziny w;
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return w;
    // Every early return from here on reports a format error; the error is cleared only once all
    // checks pass.
    w.blad = BladGodziny::Format;
    // Two characters or fewer cannot hold digits, a colon and digits; a leading colon means the
    // hours are missing.
    if (t.size() <= 2 || t.startsWith(u':'))
        return w;
    const qsizetype dwukropek = t.indexOf(u':');
    if (dwukropek < 0 || dwukropek > 2)
        return w;
    int godziny = 0;
    if (!cyfry(t.left(dwukropek), godziny))
        return w;
    const QString reszta = t.mid(dwukropek + 1);
    int minuty = 0;
    // A minutes part that is no number (possible where no key filter runs)
    // is a format error like any other malformed time.
    if (reszta.contains(u':') || !cyfry(reszta, minuty))
        return w;
    if (godziny > 23) {
        w.blad = BladGodziny::Godziny;
        return w;
    }
    if (minuty > 59) {
        w.blad = BladGodziny::Minuty;
        return w;
    }
    // Example: "0:00" with the flag set gives 1 minute instead of 0.
    if (zeroJakoMinuta && godziny == 0 && minuty == 0)
        minuty = 1;
    w.blad = BladGodziny::Brak;
    // Example: "7:5" gives 7*60+5 = 425 minutes.
    w.minuty = godziny * 60 + minuty;
    w.tekst = textcode::minutyNaCzas(w.minuty);
    return w;
}

QString komunikatGodziny(BladGodziny blad)
{
    switch (blad) {
    case BladGodziny::Format: return QStringLiteral("Niepoprawnie wprowadzona godzina. Format godziny gg:mm");
    case BladGodziny::Godziny: return QStringLiteral("Niepoprawnie wprowadzona godzina. Zakres godzin od 00 do 23.");
    case BladGodziny::Minuty: return QStringLiteral("Niepoprawnie wprowadzone minuty. Zakres minut od 00 do 59.");
    case BladGodziny::Brak: break;
    }
    return {};
}

uint8_t DniWMiesiacu(uint8_t miesiac, int32_t rok)
{
    return static_cast<uint8_t>(QDate(rok, miesiac, 1).daysInMonth());
}

} // namespace grafikon
