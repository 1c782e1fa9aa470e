#include "listy/porzadek.h"

#include <QTreeWidget>

namespace listy {
namespace {

// The Polish alphabet with the three letters Polish words borrow (q, v, x)
// in their Latin places.
const QString& alfabet()
{
    static const QString a = QStringLiteral("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");
    return a;
}

// One character's place in each of the three levels of the order.
struct Klucz {
    int podstawa;  // non-letters by code first, then the letters in alphabet order
    int akcent;    // 0, or 1 for a foreign accented letter sorted with its base
    int wielkosc;  // 0 lower case, 1 upper case
};

constexpr int kLitery = 0x110000;  // above every character code

Klucz klucz(QChar c)
{
    if (!c.isLetter())
        return {c.unicode(), 0, 0};
    const int wielkosc = c.isUpper() ? 1 : 0;
    const QChar m = c.toLower();
    qsizetype i = alfabet().indexOf(m);
    if (i >= 0)
        return {kLitery + static_cast<int>(i), 0, wielkosc};
    // A foreign letter with an accent (é, ü) sorts with its base letter.
    const QString rozklad = m.decomposition();
    if (!rozklad.isEmpty()) {
        i = alfabet().indexOf(rozklad.front());
        if (i >= 0)
            return {kLitery + static_cast<int>(i), 1, wielkosc};
    }
    // Other letters after the alphabet, by code.
    return {kLitery + static_cast<int>(alfabet().size()) + m.unicode(), 0, wielkosc};
}

template <class Poziom>
int porownajPoziom(const QString& a, const QString& b, Poziom poziom)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = poziom(klucz(a[i]));
        const int y = poziom(klucz(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int porownajTekst(const QString& a, const QString& b)
{
    if (int r = porownajPoziom(a, b, [](const Klucz& k) { return k.podstawa; }))
        return r;
    if (int r = porownajPoziom(a, b, [](const Klucz& k) { return k.akcent; }))
        return r;
    if (int r = porownajPoziom(a, b, [](const Klucz& k) { return k.wielkosc; }))
        return r;
    return a.compare(b);
}

bool Wiersz::operator<(const QTreeWidgetItem& other) const
{
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return porownajTekst(text(c), other.text(c)) < 0;
}

} // namespace listy
