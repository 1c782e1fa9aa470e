/*
 * Provides three modeless windows that callers show and hide themselves. frmProgress gives a
 * library call a BarProgress handle over its bar and passes Anuluj on to both libraries' abort
 * calls. frmProgress2 cycles eight drawn frames on a timer while it is shown. frmKomunikat shows a
 * fixed line of text. All three ignore close events and swallow Esc, so only the caller can take
 * them away.
 */
#include "frm_progress.h"

#include "libbind/libbind.h"
#include "okna/widzety.h"
#include "progress/bar_progress.h"
#include "seams/seams.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace duvuvedu {
namespace {

// Frame k of the wait animation: eight dots in a ring, dot k dark.
QPixmap klatka(int k)
{
    // A 32 by 32 transparent pixmap, so the ring is drawn over the label's background.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 8; ++i) {
        // Dot i sits at i times 45 degrees minus 90, so dot 0 is at the top and the dots go
        // clockwise because screen y grows downwards. The ring radius is 11 around the centre (16,
        // 16) and each dot has radius 3, so the dots stay within 2..30 pixels.
        const double a = (i * 45.0 - 90.0) * M_PI / 180.0;
        // k counts from 1: frame 1 darkens dot 0 at the top and frame 8 darkens dot 7. A k outside
        // 1..8 would darken no dot.
        painter.setBrush(i == k - 1 ? QColor(0, 0, 128) : QColor(200, 200, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)), 3.0, 3.0);
    }
    return p;
}

} // namespace

frmProgress::frmProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProgress");
    setWindowTitle("Postęp...");
    setModal(false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Label1 = new QLabel("Obliczenia w toku", Frame1);
    Label1->setObjectName("Label1");
    prgBar = new QProgressBar(Frame1);
    prgBar->setObjectName("prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    auto* ramka = new QVBoxLayout(Frame1);
    ramka->addWidget(Label1);
    ramka->addWidget(prgBar);
    cmdAnuluj = new okna::Przycisk("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Frame1);
    uklad->addWidget(cmdAnuluj, 0, Qt::AlignHCenter);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmProgress::cmdAnuluj_Click);
}

frmProgress::~frmProgress() = default;

const VelProgress* frmProgress::pokaz(QWidget* owner)
{
    // Reparenting only when the owner changes. Passing the flags with Qt::Dialog keeps the window
    // a separate dialog over its owner instead of a child widget placed inside it.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    // An owner passes its disabled state down to the windows it owns, and a
    // run disables its window before it shows this one: the cancel button
    // must still take the click.
    setEnabled(true);
    prgBar->setValue(0);
    // Replaces the previous BarProgress, so the handle returned by the previous pokaz is no longer
    // valid. The bar is set to 0 before the new object takes it over.
    pasek_ = std::make_unique<progress::BarProgress>(prgBar, [] { seams::pump(); });
    show();
    seams::noteShown(this);
    return pasek_->handle();
}

void frmProgress::cmdAnuluj_Click()
{
    // Both aborts are called every time, whichever library is running.
    libbind::velrprt().ZGRR_Abort();
    libbind::velevedt().ZGRE_Abort();
}

void frmProgress::closeEvent(QCloseEvent* event)
{
    // Closing asks the running call to stop; the caller hides the window.
    cmdAnuluj_Click();
    // Ignoring the event keeps the window open until the caller hides it.
    event->ignore();
}

void frmProgress::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog behind the caller's back.
    if (event->key() == Qt::Key_Escape) {
        // An accepted Esc is not passed on to QDialog, so it never rejects the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

frmProgress2::frmProgress2(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProgress2");
    setWindowTitle("Proszę czekać...");
    setModal(false);
    // Without the close button the user has no title-bar way to dismiss the wait window.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    imgLista = new QLabel(Frame1);
    imgLista->setObjectName("imgLista");
    lblOpis = new QLabel(Frame1);
    lblOpis->setObjectName("lblOpis");
    auto* ramka = new QHBoxLayout(Frame1);
    ramka->addWidget(imgLista);
    ramka->addWidget(lblOpis, 1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Frame1);
    // Index 0 of ImageList stays an empty pixmap; frames 1..8 fill the rest.
    for (int k = 1; k <= 8; ++k)
        ImageList[k] = klatka(k);
    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    connect(Timer, &QTimer::timeout, this, &frmProgress2::Timer_Timer);
}

void frmProgress2::Form_Activate()
{
    // At 500 ms per tick a full round of eight frames takes 4 seconds. Resetting licznik_ to 1
    // makes each showing start with the top dot.
    Timer->setInterval(500);
    Timer->start();
    licznik_ = 1;
}

void frmProgress2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so a window hidden and shown again restarts its timer.
    Form_Activate();
}

void frmProgress2::Timer_Timer()
{
    // Shows the current frame and records it for pokazanaKlatka, then advances licznik_ from 8
    // back to 1.
    imgLista->setPixmap(ImageList[licznik_]);
    pokazana_ = licznik_;
    seams::pump();
    licznik_ = static_cast<int16_t>(licznik_ >= 8 ? 1 : licznik_ + 1);
}

void frmProgress2::hideEvent(QHideEvent* event)
{
    // Stopping the timer on hide means no ticks run while the window is hidden; the next showEvent
    // starts it again.
    Timer->stop();
    QDialog::hideEvent(event);
}

// Close requests are ignored; the caller hides the window.
void frmProgress2::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmProgress2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

frmKomunikat::frmKomunikat(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmKomunikat");
    setWindowTitle("Proszę czekać...");
    setModal(false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    lblTekst = new QLabel("Weryfikacja zdarzeń podejrzanych", this);
    lblTekst->setObjectName("lblTekst");
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(lblTekst);
}

void frmKomunikat::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmKomunikat::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace duvuvedu
