/*
 * Adds a textless 0..100 progress bar, starting at 0, under the start-up picture, and an optional
 * caption under the bar. PasekObrazka lets the table loaders read and move that bar.
 */
#include "okna/frm_obrazek.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <algorithm>

namespace okna {

frmObrazek::frmObrazek(const QString& programName, const QString& napis, QWidget* parent)
    : frmOknoPoczatkowe(programName, parent)
{
    setObjectName("frmObrazek");
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);
    // layout() is the vertical layout the base constructor set, so the bar goes below the picture.
    layout()->addWidget(prgBar);
    if (!napis.isEmpty()) {
        auto* l = new QLabel(napis, this);
        l->setObjectName("lblLadowanie");
        layout()->addWidget(l);
    }
}

int PasekObrazka::wartosc() const { return bar_->value(); }

void PasekObrazka::ustaw(int pozycja) { bar_->setValue(std::clamp(pozycja, 0, 100)); }

} // namespace okna
