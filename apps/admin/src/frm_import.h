#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace admin {

// The import of event text files ("Administrator - Import"): a foreign text
// file is loaded and previewed page by page, its columns are described by
// an import mask, and the import cuts every line into a readout line, writes
// them into a new archive file of today's day folder under DANE/ARCHIWUM and
// hands that file to the communication library's conversion.
//
// The window lives in the program's window registry: "&Zamknij" only hides
// it, so the next opening shows the same file, page and mask. Closing it by
// the title bar unloads its controls: the next opening starts again from
// the first page and the starting mask, while the loaded and converted lines
// stay.
//
// File dialogs (objectName): "dlgZapisFormatu" (save a mask),
// "dlgOdczytFormatu" (read a mask), "dlgPlikImportu" (the file to import).
class frmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    // Page 0, last page 0, an empty preview and the starting mask.
    void Form_Load();
    // The main window's import button: loads the window when needed and
    // shows it modal.
    static void Otworz();

    // True when loaded; false after the file-error message.
    bool Laduj_Import(const QString& fileName);
    void Pokaz_strone(int32_t p);
    // True when converted into Wynik; false with nothing to convert or broken off.
    bool Konwertuj();
    // The check of the mask field's text (true when accepted).
    bool Sprawdz_format();

    QLineEdit* txtFormat;
    QListWidget* lstPodglad;
    QPushButton* cmdWstecz;
    QPushButton* cmdNaprzod;
    QLabel* lblStrona;
    QProgressBar* prgBar;
    QPushButton* cmdZapiszF;
    QPushButton* cmdOdczytajF;
    QPushButton* cmdImportuj;
    QPushButton* cmdKonwertuj;
    QPushButton* cmdZamknij;

    // The loaded lines (1250 bytes, line ends removed) and the converted
    // readout lines of the last conversion.
    std::vector<std::string> Linie;
    std::vector<std::string> Wynik;
    int32_t Strona = 0;
    int32_t OstatniaStrona = 0;

    static constexpr int32_t kLiniiNaStronie = 13;

public slots:
    void cmdImportuj_Click();
    void cmdNaprzod_Click();
    void cmdWstecz_Click();
    void cmdKonwertuj_Click();
    void cmdZamknij_Click();
    void cmdZapiszF_Click();
    void cmdOdczytajF_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool doZaladowania_ = false;  // closed by the title bar: Form_Load at the next opening
};

} // namespace admin
