/*
 * Extends the shared about box and start window. The about box gets an extra version label placed
 * right after lblBaseVersion in that label's box layout. The start window gets a progress bar,
 * running 0 to 100 and starting at 0, appended to its own layout.
 */
#include "okna_programu.h"

#include "globalne.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace duvuvedu {

frmAbout::frmAbout(QWidget* parent) : okna::frmAbout(g().TytulProgramu, {2, 0, 0}, parent)
{
    lblEventVersion = new QLabel(this);
    lblEventVersion->setObjectName("lblEventVersion");
    // The event library's line goes right under the base library's.
    if (auto* box = qobject_cast<QBoxLayout*>(lblBaseVersion->parentWidget()->layout())) {
        lblEventVersion->setParent(lblBaseVersion->parentWidget());
        box->insertWidget(box->indexOf(lblBaseVersion) + 1, lblEventVersion);
    }
}

frmOknoPoczatkowe::frmOknoPoczatkowe(QWidget* parent) : okna::frmOknoPoczatkowe(g().TytulProgramu, parent)
{
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addWidget(prgBar);
}

} // namespace duvuvedu
