#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace admin {

class frmOdczyt;

// The readout chooser ("frmOdczytZdarzen"): the readers of the reader store
// with a check box each; the marked ones are read by the run window. Its
// list is list 5 of the list helpers. Loaded through the window registry by
// the main window, which it shows again when it is unloaded.
class frmOdczytZdarzen : public QWidget {
    Q_OBJECT
public:
    explicit frmOdczytZdarzen(QWidget* parent = nullptr);
    ~frmOdczytZdarzen() override;

    void Form_Load();
    // Closes and unloads the chooser (the main window comes back).
    void Form_Unload();

    // Rows of the list, from 1, and their marks.
    int liczbaWierszy() const;
    bool zaznaczony(int row) const;
    int liczbaZaznaczonych() const;

    // The run window of the current run, null when none.
    frmOdczyt* oknoOdczytu() const;

    QGroupBox* Frame1;
    QTreeWidget* lstListaCzytnikow;
    QPushButton* cmdOdczytaj;
    std::array<QPushButton*, 3> cmdZaznacz{};  // objectName "cmdZaznacz", property "Index"
    QPushButton* cmdPowrot;                    // "cmdPowrót"

signals:
    void zamkniety();

public slots:
    void cmdOdczytaj_Click();
    void cmdZaznacz_Click(int Index);
    void cmdPowrot_Click();
    void lstListaCzytnikow_ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<frmOdczyt> odczyt_;
    bool rozladowany_ = false;
};

} // namespace admin
