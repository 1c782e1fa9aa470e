/*
 * Builds the start-up window, a frameless splash widget whose only content is a label. The label
 * shows a 420×220 picture drawn once at construction: a vertical gradient, a thin border and the
 * program's name in bold 18 pt, centred and wrapped when long.
 */
#include "okna/frm_okno_poczatkowe.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace okna {
namespace {

// A plain picture of our own: a soft gradient, a thin frame and the name.
QPixmap obrazek(const QString& programName)
{
    // The pixmap starts uninitialised; the gradient fill below covers every pixel.
    QPixmap pixmap(420, 220);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(226, 234, 244));
    gradient.setColorAt(1, QColor(168, 188, 214));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(QColor(90, 110, 140));
    // Shrinking the rectangle by one pixel keeps the right and bottom border lines inside the
    // pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPointSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 45, 70));
    p.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, programName);
    return pixmap;
}

} // namespace

frmOknoPoczatkowe::frmOknoPoczatkowe(const QString& programName, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmOknoPoczatkowe");
    setWindowTitle(programName);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(obrazek(programName));
    // Gives assistive tools the name that is otherwise only pixels.
    Image1->setAccessibleName(programName);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the picture fill the window edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
}

} // namespace okna
