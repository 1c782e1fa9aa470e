#include "widzety.h"

namespace admin {

QColor kolorWindows(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace admin
