#include "widzety.h"

#include <QLabel>
#include <QPushButton>

namespace admin {

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(nazwa);
    return l;
}

QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    return b;
}

QColor kolorWindows(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace admin
