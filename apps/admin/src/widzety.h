#pragma once
// Small pieces the windows build their controls from: a label or a button
// with its object name and the keys of the list windows (shared by every
// program), and the status colours as the settings keep them.
#include "okna/widzety.h"

#include <QColor>
#include <QString>
#include <cstdint>

namespace admin {

using okna::etykieta;
using okna::przycisk;

// A Windows colour value (0x00BBGGRR, as in KoloryStatusu) as a QColor.
QColor kolorWindows(int32_t bgr);

// The keys of the list windows (groups, RFID numbers): Esc closes the
// window, Insert adds, Delete removes.
using okna::klawiszOknaListy;

} // namespace admin
