/*
 * Creates a push button labelled with tekst(n), n padded to three characters.
 */
#include <QString>
#include <QtWidgets/QPushButton>

QString tekst(int n);

QPushButton* przycisk(int n) { return new QPushButton(tekst(n)); }
