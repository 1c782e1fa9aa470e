#pragma once
// The progress and wait windows: frmProgress (one bar a service library
// drives, "&Anuluj" stopping the running call), frmProgress2 (a text line
// and a looping eight-frame animation) and frmKomunikat (the attendance
// list's wait note). The user closes none of them: the callers hide them.
#include "platform/progress.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace progress {
class BarProgress;
}

namespace duvuvedu {

class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);
    ~frmProgress() override;

    // Bar at 0, shown modeless over `owner`; the handle for the library call
    // (valid until the next pokaz or the window's end).
    const VelProgress* pokaz(QWidget* owner);

    QProgressBar* prgBar;
    QPushButton* cmdAnuluj;
    QGroupBox* Frame1;
    QLabel* Label1;

public slots:
    // ZGRR_Abort, then ZGRE_Abort: whichever library works returns 63.
    void cmdAnuluj_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<progress::BarProgress> pasek_;
};

class frmProgress2 : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress2(QWidget* parent = nullptr);

    QLabel* lblOpis;
    QLabel* imgLista;
    QGroupBox* Frame1;
    QTimer* Timer;
    // The frames 1..8 (index 0 unused).
    std::array<QPixmap, 9> ImageList;

    // The number of the next frame to show, 1..8.
    int16_t licznik() const { return licznik_; }
    // The frame imgLista shows, 0 before the first tick.
    int16_t pokazanaKlatka() const { return pokazana_; }

public slots:
    void Form_Activate();
    void Timer_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int16_t licznik_ = 1;
    int16_t pokazana_ = 0;
};

class frmKomunikat : public QDialog {
    Q_OBJECT
public:
    explicit frmKomunikat(QWidget* parent = nullptr);
    QLabel* lblTekst;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace duvuvedu
