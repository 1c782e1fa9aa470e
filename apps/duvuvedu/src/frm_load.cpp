/*
 * A non-modal progress window for report generation, with two bars, their labels and a cancel
 * button. pokaz re-parents it to its owner, resets the bars and builds a BarProgress on prgBar
 * whose handle the caller reports through. Cancelling, by the button or by closing the window,
 * sets the program's stop flag and aborts the library's generation. Esc is swallowed.
 */
#include "frm_load.h"

#include "globalne.h"
#include "libbind/libbind.h"
#include "okna/widzety.h"
#include "progress/bar_progress.h"
#include "seams/seams.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace duvuvedu {

namespace {
constexpr const char* kLadowanie = "Trwa ładowanie i przetwarzanie danych";
}

frmLoad::frmLoad(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLoad");
    setWindowTitle("Postęp...");
    setModal(false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    lblLadowanie = new QLabel(kLadowanie, Frame1);
    lblLadowanie->setObjectName("lblLadowanie");
    prgBar = new QProgressBar(Frame1);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    lblLis = new QLabel(Frame1);
    lblLis->setObjectName("lblLis");
    prgBarLis = new QProgressBar(Frame1);
    prgBarLis->setObjectName("prgBarLis");
    prgBarLis->setRange(0, 100);
    prgBarLis->setValue(0);
    auto* ramka = new QVBoxLayout(Frame1);
    ramka->addWidget(lblLadowanie);
    ramka->addWidget(prgBar);
    ramka->addWidget(lblLis);
    ramka->addWidget(prgBarLis);
    cmdPrzerwij = new okna::Przycisk("&Anuluj", this);
    cmdPrzerwij->setObjectName("cmdPrzerwij");
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Frame1);
    uklad->addWidget(cmdPrzerwij, 0, Qt::AlignHCenter);
    connect(cmdPrzerwij, &QPushButton::clicked, this, &frmLoad::cmdPrzerwij_Click);
}

frmLoad::~frmLoad() = default;

const VelProgress* frmLoad::pokaz(QWidget* owner)
{
    // Re-parents only when a different owner is given. Qt::Dialog keeps the window a separate
    // top-level window over the owner, not a child widget drawn inside it.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    // An owner passes its disabled state down to the windows it owns, and a
    // run disables its window before it shows this one: the cancel button
    // must still take the click.
    setEnabled(true);
    // The window is reused between runs, so the bars and the label are reset each time; the label
    // may still hold the cancelling text.
    prgBar->setValue(0);
    prgBarLis->setValue(0);
    lblLadowanie->setText(kLadowanie);
    pasek_ = std::make_unique<progress::BarProgress>(prgBar, [] { seams::pump(); });
    show();
    seams::noteShown(this);
    return pasek_->handle();
}

void frmLoad::cmdPrzerwij_Click()
{
    // Sets both the program's flag and the library's abort, so either side of the run can see the
    // stop.
    g().PrzerwijGeneracje = true;
    lblLadowanie->setText("Zakańczanie procedury generacji raportu. Może to potrwać chwilę.");
    libbind::velrprt().ZGRR_Abort();
}

void frmLoad::closeEvent(QCloseEvent* event)
{
    // The run hides the window; closing it asks the run to stop.
    cmdPrzerwij_Click();
    // Ignored, so the window stays open; hiding it is left to the run.
    event->ignore();
}

void frmLoad::keyPressEvent(QKeyEvent* event)
{
    // Accepted and dropped, because QDialog would otherwise reject and hide itself, leaving the
    // run with no visible progress or cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace duvuvedu
