#pragma once
#include "okna/dialog_esc.h"
#include "okna/pole_daty.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wolnik {

// The day dialog: adds a day off to the main window's list or changes the
// row the main window filled it from (TrybEdycji), refusing a missing
// description and a date that clashes with the listed days. Only the list
// changes; the main window's save writes the file. Enter only moves the
// focus; Esc cancels on its release.
class frmEdycjaDnia : public okna::DialogEscPoZwolnieniu {
    Q_OBJECT
public:
    explicit frmEdycjaDnia(QTreeWidget* lista, QWidget* parent = nullptr);

    // Activation: the caption by TrybEdycji, the focus on the date.
    void Form_Activate();

    // True when the date (MinuteTime of its 00:00) clashes with a listed day.
    bool SprawdzDate(int32_t data, bool edycja) const;
    // Inserts the dialog's day before the first row of that date or later.
    void WpiszDate(int32_t data);
    // Only the rows of the date stay selected; the first of them becomes current.
    void ZaznaczDate(int32_t data);
    // Message 3: "Brak opisu.".
    void PokazKomunikat(int numer);

    QLabel* lblData;
    okna::PoleDaty* dtpData;
    QCheckBox* chkCykl;
    QLabel* lblOpis;
    QLineEdit* txtOpis;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

public slots:
    void cmdOk_Click();
    void cmdAnuluj_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QTreeWidget* lista_;
    bool enterZuzyty_ = false;  // an Enter moved the focus; its release does nothing more
};

} // namespace wolnik
