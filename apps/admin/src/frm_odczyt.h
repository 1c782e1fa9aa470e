#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace progress {
class BarProgress;
}

namespace admin {

class frmOdczytZdarzen;

// The readout run ("frmOdczyt"): reads the readers marked in the chooser one
// by one into archive files of today's folder DANE/ARCHIWUM/<yyMMdd>,
// converts each file into the event store and clears the reader. Each
// reader is switched off for its turn and always switched on again at its
// end, and it is cleared only when its events are safely in the store.
// Not modal; its first showing starts the run and the run unloads it.
class frmOdczyt : public QWidget {
    Q_OBJECT
public:
    explicit frmOdczyt(frmOdczytZdarzen* wybor, QWidget* parent = nullptr);

    void Form_Load();
    // Stage 0 reading, 1 converting, 2 clearing, 3 done; anything else: the
    // empty black status.
    void Status(uint8_t etap);

    bool przerwanie() const { return przerwanie_; }
    bool trwa() const { return trwa_; }

    QLabel* lblNumer;
    QLabel* lblNazwa;
    QLabel* lblNzX;
    QLabel* lblStatus;
    QProgressBar* prgBar;
    QPushButton* cmdPrzerwij;

public slots:
    // The run (the window's first activation).
    void Form_Activate();
    void cmdPrzerwij_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One marked reader's turn, and what became of it.
    struct Czytnik {
        uint8_t numer = 0;
        QString plik;  // the archive file (absolute), empty when none was written
        bool pusty = false;
        bool wyczyszczony = false;
        bool pomyslnie = false;
    };

    // The run up to its end; false when it ended on a folder it could not use.
    bool wykonaj();
    void obsluzCzytnik(int row, int k, int n, Czytnik& c);
    // A reader command repeated while the user asks; its last result.
    uint8_t polecenie(const std::function<uint8_t()>& call, uint8_t reader);
    QString nowaNazwa() const;
    bool ustawKatalog(const QString& path) const;
    void pokazNiewyczyszczone(const std::vector<Czytnik>& czytniki) const;
    void Form_Unload();

    QPointer<frmOdczytZdarzen> wybor_;
    progress::BarProgress* pasek_ = nullptr;  // during the run
    QString katalogDnia_;                     // the day folder (absolute, UTF-8)
    bool przerwanie_ = false;
    bool trwa_ = false;
    bool aktywowany_ = false;
    bool rozladowany_ = false;
};

} // namespace admin
