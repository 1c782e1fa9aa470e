#include "okna/widzety.h"

#include <QLabel>
#include <QPushButton>

namespace okna {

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

} // namespace okna
