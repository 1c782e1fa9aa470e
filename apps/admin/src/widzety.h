#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name (the tests and the key handlers find controls by it),
// and the status colours as the settings keep them.
#include <QColor>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QWidget;

namespace admin {

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic);
QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic);

// A Windows colour value (0x00BBGGRR, as in KoloryStatusu) as a QColor.
QColor kolorWindows(int32_t bgr);

} // namespace admin
