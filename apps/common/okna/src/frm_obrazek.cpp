#include "okna/frm_obrazek.h"

#include <QLayout>
#include <QProgressBar>

namespace okna {

frmObrazek::frmObrazek(const QString& programName, QWidget* parent) : frmOknoPoczatkowe(programName, parent)
{
    setObjectName("frmObrazek");
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);
    layout()->addWidget(prgBar);
}

} // namespace okna
