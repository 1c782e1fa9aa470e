#pragma once
// The order every list of the programs sorts by: ascending text of the sort
// column, letters in Polish alphabetical order (a ą b c ć d e ę … z ź ż,
// so Ł follows L and Ż is last), without regard to case. Digits, spaces and
// every other non-letter come before the letters, in their character code
// order, so numbers written with leading zeros keep their numeric order and
// no text is ever read as a number. The order depends on no locale: it is
// the same on every machine.
#include <QString>
#include <QTreeWidgetItem>

namespace listy {

// < 0 when a comes before b, 0 only for equal texts, > 0 otherwise. Texts
// equal but for case or for a foreign accent are ordered lower case first,
// then unaccented first, then by character code, so the order is total.
int porownajTekst(const QString& a, const QString& b);

// A list row that sorts by porownajTekst on the list's sort column. Every
// list that sorts is filled with these.
class Wiersz : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

} // namespace listy
