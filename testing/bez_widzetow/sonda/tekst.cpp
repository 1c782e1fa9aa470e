/*
 * Pads n with leading zeros to three characters: 7 becomes 007.
 */
#include <QString>

QString tekst(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }
