#pragma once
// The brick game hidden behind the employee list: a ball bouncing in a small
// window, a paddle that follows the mouse and five rows of coloured bricks.
// No score, no lives, no end: Esc or the close box ends it.
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

namespace jz {

class frmTMP : public QDialog {
    Q_OBJECT
public:
    // The inner size of the window, in pixels.
    static constexpr int kSzerokosc = 390;
    static constexpr int kWysokosc = 197;

    explicit frmTMP(QWidget* parent = nullptr);

    QRadioButton* optPila = nullptr;     // the ball, never checked
    QLabel* lblPaleta = nullptr;         // the paddle
    std::vector<QPushButton*> cmdCegla;  // element 0 is the template
    QTimer* Zegar = nullptr;

    // The ball's position and direction.
    double x = 0;
    double y = 0;
    int16_t dx = 1;
    int16_t dy = -1;
    int16_t szerokoscPalety = 0;
    std::array<QColor, 6> koloryWierszy{};
    std::vector<int16_t> znacznikiKolumn;
    std::array<int16_t, 5> znacznikiWierszy{};

    void Form_Load();
    void Form_Activate();
    void Cegly();
    void Form_MouseMove(int przycisk, int shift, double mx, double my);
    void Form_KeyPress(int16_t klawisz);

public slots:
    void Zegar_Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool aktywowane_ = false;
};

// Shows the game modally; the caller waits until it is closed.
void Skok(QWidget* rodzic = nullptr);

// The key-press handler of the employee list: the typed characters gather in
// `bufor` (the main window's, kept for the program's life); Enter empties
// it, the access word opens the game, more than 25 characters empty it.
void lstPracownicy_KeyPress(QString& bufor, int16_t klawisz, QWidget* rodzic = nullptr);

inline constexpr const char* kHasloGry = "pirowent";

} // namespace jz
