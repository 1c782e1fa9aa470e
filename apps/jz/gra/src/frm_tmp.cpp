/*
 * Runs the brick game. The constructor builds the template brick, the paddle, the ball and a 10 ms
 * timer, then places the ball through Form_Load and starts the timer. The first show calls
 * Form_Activate once to lay out the coloured brick rows and set the paddle near the bottom. Mouse
 * moves over the free area slide the paddle, and each tick moves the ball one pixel on each axis,
 * bouncing off the walls, the paddle's top and the first visible brick it touches. Skok opens a
 * fresh game modally, and lstPracownicy_KeyPress opens it when the typed buffer equals kHasloGry.
 */
#include "jz_gra/frm_tmp.h"

#include "seams/seams.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <cmath>

namespace jz {

namespace {

constexpr int kPila = 14;
constexpr int kPaletaSzer = 65;
constexpr int kPaletaWys = 9;
constexpr int kCeglaSzer = 33;
constexpr int kCeglaWys = 17;
// Bricks are 33 pixels wide but placed 32 apart, so neighbours overlap by one pixel.
constexpr int kOdstepCegiel = 32;
constexpr int kWierszy = 5;

// Colours both the Button and Window roles and turns on background autofill, so the widget is
// filled with the colour.
void ustawKolor(QWidget& w, const QColor& kolor)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Button, kolor);
    p.setColor(QPalette::Window, kolor);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

} // namespace

frmTMP::frmTMP(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmTMP");
    setWindowTitle("Form1");
    setMouseTracking(true);

    // The template brick is element 0 of cmdCegla; Cegly copies its size for every brick and then
    // hides it, and the hit test skips index 0.
    auto* szablon = new QPushButton(this);
    szablon->setObjectName("cmdCegla_0");
    szablon->setFocusPolicy(Qt::NoFocus);
    szablon->setGeometry(0, 0, kCeglaSzer, kCeglaWys);
    cmdCegla.push_back(szablon);

    lblPaleta = new QLabel(this);
    lblPaleta->setObjectName("lblPaleta");
    lblPaleta->setAutoFillBackground(true);
    QPalette p = lblPaleta->palette();
    p.setColor(QPalette::Window, Qt::black);
    lblPaleta->setPalette(p);
    lblPaleta->resize(kPaletaSzer, kPaletaWys);

    optPila = new QRadioButton(this);
    optPila->setObjectName("optPila");
    optPila->setFocusPolicy(Qt::NoFocus);
    optPila->setAutoExclusive(false);
    optPila->resize(kPila, kPila);

    Zegar = new QTimer(this);
    Zegar->setObjectName("Zegar");
    Zegar->setInterval(10);
    connect(Zegar, &QTimer::timeout, this, &frmTMP::Zegar_Timer);

    // Form_Load runs before the timer starts, so the first tick moves the ball from its start
    // point.
    Form_Load();
    Zegar->start();
}

void frmTMP::Form_Load()
{
    setFixedSize(kSzerokosc, kWysokosc);
    dx = 1;
    dy = -1;
    // With the fixed 390×197 size the ball starts at floor(145) = 145, floor(128.5) = 128.
    const double lewy = width() / 2.0 - 50;
    const double gora = height() / 2.0 + 30;
    x = std::floor(lewy);
    y = std::floor(gora);
    optPila->move(static_cast<int>(x), static_cast<int>(y));
}

void frmTMP::Form_Activate()
{
    koloryWierszy = {QColor(187, 255, 187), QColor(187, 187, 255), QColor(255, 17, 238),
                     QColor(255, 187, 187), QColor(255, 240, 119), QColor(238, 238, 238)};
    Cegly();
    // The paddle's top sits 20 pixels above the bottom, at y = 177, which sets the bounce line the
    // timer checks.
    lblPaleta->move(lblPaleta->x(), height() - 20);
    szerokoscPalety = static_cast<int16_t>(std::lround(lblPaleta->width()));
    optPila->setChecked(false);
}

void frmTMP::Cegly()
{
    // 390 / 33 = 11 and the loop runs c = 0..11, so each row has 12 bricks at x = 0, 32, …, 352;
    // rows r = 1..5 sit at y = 17, 34, …, 85.
    const int kolumn = width() / cmdCegla[0]->width();
    znacznikiKolumn.assign(static_cast<size_t>(kolumn + 1), 0);
    for (int r = 1; r <= kWierszy; ++r) {
        for (int c = 0; c <= kolumn; ++c) {
            auto* cegla = new QPushButton(this);
            cegla->setObjectName(QString("cmdCegla_%1").arg(cmdCegla.size()));
            cegla->setFocusPolicy(Qt::NoFocus);
            cegla->setGeometry(kOdstepCegiel * c, kCeglaWys * r, cmdCegla[0]->width(), cmdCegla[0]->height());
            ustawKolor(*cegla, koloryWierszy[static_cast<size_t>(r - 1)]);
            cegla->setVisible(true);
            cegla->raise();
            cmdCegla.push_back(cegla);
            znacznikiKolumn[static_cast<size_t>(c)] = 1;
        }
        znacznikiWierszy[static_cast<size_t>(r - 1)] = 1;
    }
    cmdCegla[0]->hide();
    // The ball and the paddle stay above the bricks.
    lblPaleta->raise();
    optPila->raise();
}

void frmTMP::Form_MouseMove(int, int, double mx, double)
{
    // The paddle's left edge follows the pointer's x; its y never changes.
    lblPaleta->move(static_cast<int>(std::lround(mx)), lblPaleta->y());
}

void frmTMP::Form_KeyPress(int16_t klawisz)
{
    // 27 is the Esc character code; reject closes the dialog and ends the modal run in Skok.
    if (klawisz == 27)
        reject();
}

void frmTMP::Zegar_Timer()
{
    const int T = lblPaleta->y();
    const int L = lblPaleta->x();
    x += dx;
    y += dy;
    if (x < 0)
        dx = static_cast<int16_t>(-dx);
    if (y < 0)
        dy = static_cast<int16_t>(-dy);
    // Right wall: an x beyond 390 − 14 = 376 turns the ball back.
    if (static_cast<float>(width() - kPila) < static_cast<float>(x))
        dx = static_cast<int16_t>(-dx);
    // The ball bounces at the bottom too, once y passes the window height.
    if (y > height())
        dy = static_cast<int16_t>(-dy);
    // A paddle hit needs y to be exactly 177 − 14 = 163, which steps of one from a whole start
    // value can reach; x may run from 14 left of the paddle's left edge to its right end.
    if (y == T - kPila && !(x < L - kPila) && !(x > L + szerokoscPalety))
        dy = static_cast<int16_t>(-dy);
    // A brick is hit when the ball's top-left corner lies on a visible
    // brick; of two overlapping bricks the one in front (laid out later).
    const QPoint rog(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    // Walks from the newest brick down to index 1, so the hidden template at 0 is never tested and
    // at most one brick falls per tick.
    for (size_t i = cmdCegla.size(); i-- > 1;) {
        QPushButton* cegla = cmdCegla[i];
        if (!cegla->isHidden() && cegla->geometry().contains(rog)) {
            cegla->hide();
            dy = static_cast<int16_t>(-dy);
            break;
        }
    }
    optPila->move(static_cast<int>(x), static_cast<int>(y));
}

void frmTMP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Form_Activate creates the bricks, so it runs on the first show only; a later show would
    // otherwise add another set.
    if (!aktywowane_) {
        aktywowane_ = true;
        Form_Activate();
    }
}

void frmTMP::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Only moves over the free area count.
    if (!childAt(p))
        Form_MouseMove(static_cast<int>(e->buttons()), static_cast<int>(e->modifiers()), p.x(), p.y());
    QDialog::mouseMoveEvent(e);
}

void frmTMP::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Form_KeyPress(27);
        return;
    }
    QDialog::keyPressEvent(e);
}

void Skok(QWidget* rodzic)
{
    // Every opening is a new game.
    frmTMP gra(rodzic);
    // The dialog is destroyed when execDialog returns.
    seams::execDialog(gra);
}

void lstPracownicy_KeyPress(QString& bufor, int16_t klawisz, QWidget* rodzic)
{
    // 13 is Enter: it empties the buffer without adding a character.
    if (klawisz == 13) {
        bufor.clear();
        return;
    }
    bufor += QChar(static_cast<char16_t>(klawisz));
    // The whole buffer must equal the word, so a stray character typed before it prevents a match
    // until Enter or the 25-character limit empties the buffer.
    if (bufor == QLatin1String(kHasloGry)) {
        bufor.clear();
        seams::messageBox("Arcanoid enabled", seams::Buttons::Ok, seams::Icon::None, "JZ", rodzic);
        Skok(rodzic);
    }
    // The buffer is emptied after its 26th character; this check comes after the match test, so a
    // match always clears the buffer first.
    if (bufor.size() > 25)
        bufor.clear();
}

} // namespace jz
