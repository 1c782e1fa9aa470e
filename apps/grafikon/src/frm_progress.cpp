/*
 * Builds the progress window that the assignment drives through the OknoPostepu interface. pokaz
 * shows it, ustaw moves the bar and ukryj hides it; the window owns its label and bar as Qt
 * children.
 */
#include "frm_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace grafikon {

frmProgress::frmProgress() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Only a title: the assignment cannot be stopped from here, so no close button.
    setObjectName("frmProgress");
    setWindowTitle(QStringLiteral("Postęp..."));
    auto* uklad = new QVBoxLayout(this);
    lblOpis = new QLabel(QStringLiteral("Trwa przydzielanie planu pracy"), this);
    lblOpis->setObjectName("lblOpis");
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    // The bar's range is 0..100, so ustaw expects a percentage; Qt leaves the bar unchanged for
    // values outside that range.
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    uklad->addWidget(lblOpis);
    uklad->addWidget(prgBar);
}

void frmProgress::pokaz() { show(); }

void frmProgress::ustaw(int wartosc) { prgBar->setValue(wartosc); }

void frmProgress::ukryj() { hide(); }

} // namespace grafikon
