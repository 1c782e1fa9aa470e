/*
 * Builds the progress window's widgets and holds the run's cancel flag, which the button and
 * closing set and only wyczyscPrzerwanie clears. The bar is driven directly through ustawPasek or
 * through the BarProgress handle, whose callback pumps events via seams::pump. Window state
 * changes are copied onto the main window, held by a QPointer that goes null when that window is
 * destroyed.
 */
#include "frm_eksportuj/frm_eksportuj.h"

#include "seams/seams.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace frm_eksportuj {

frmEksportuj::frmEksportuj(const QString& caption) : QWidget(nullptr, Qt::Window)
{
    setObjectName("frmEksportuj");
    setWindowTitle(caption);
    // Closing only hides the window, so the same object serves the current run and later ones.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* uklad = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    cmdPrzerwij = new QPushButton("&Przerwij", this);
    cmdPrzerwij->setObjectName("cmdPrzerwij");
    uklad->addWidget(lblStatus);
    uklad->addWidget(prgBar);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdPrzerwij);
    uklad->addLayout(przyciski);
    connect(cmdPrzerwij, &QPushButton::clicked, this, &frmEksportuj::cmdPrzerwij_Click);
    // Made after prgBar exists, since the handle drives that bar.
    pasek_ = std::make_unique<progress::BarProgress>(prgBar, [] { seams::pump(); });
}

frmEksportuj::~frmEksportuj() = default;

void frmEksportuj::ustawGlowneOkno(QWidget* okno) { glowne_ = okno; }

void frmEksportuj::ustawStatus(const QString& tekst) { lblStatus->setText(tekst); }

void frmEksportuj::ustawPasek(int wartosc)
{
    // The range is set again because the library handle may have left another one; values are
    // clamped, so 140 shows as 100 and -5 as 0.
    prgBar->setRange(0, 100);
    prgBar->setValue(std::clamp(wartosc, 0, 100));
}

void frmEksportuj::cmdPrzerwij_Click() { przerwanie_ = true; }

void frmEksportuj::closeEvent(QCloseEvent* event)
{
    // Closing counts as cancelling; the close is still accepted, so the window hides.
    przerwanie_ = true;
    event->accept();
}

void frmEksportuj::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // WindowActive is masked off so only minimised, maximised or normal state passes on to the
    // main window.
    if (event->type() == QEvent::WindowStateChange && glowne_)
        glowne_->setWindowState(windowState() & ~Qt::WindowActive);
}

} // namespace frm_eksportuj
