/*
 * Routes the save dialog and the creation of a printer through DrukowanieHooks when they are
 * installed, and otherwise falls back to a QFileDialog and a QPrinter. The seams' test hooks sit
 * between the two, for the dialog only. With them installed and no DrukowanieHooks answer, the
 * dialog is reported unscripted and cancelled instead of opening.
 */
#include "seams/drukowanie.h"

#include "seams/seams.h"

#include <QFileDialog>

namespace seams {
namespace {
DrukowanieHooks* g_drukowanie = nullptr;
}

void setDrukowanieHooks(DrukowanieHooks* hooks) { g_drukowanie = hooks; }

std::optional<QString> zapiszPlik(const ZapisPliku& zapis, QWidget* parent)
{
    if (g_drukowanie && g_drukowanie->zapiszPlik)
        return g_drukowanie->zapiszPlik(zapis);
    // Test hooks present without a save hook: no real dialog opens in a test.
    if (TestHooks* h = testHooks()) {
        if (h->unscripted)
            h->unscripted("okno zapisu pliku: " + zapis.tytul);
        return std::nullopt;
    }
    QFileDialog dialog(parent, zapis.tytul, zapis.katalog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller decides about overwriting; the dialog never asks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(zapis.filtry);
    dialog.selectFile(zapis.nazwa);
    // Cancelled, or accepted with no file selected: nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::unique_ptr<QPrinter> drukarka(const QString& nazwa)
{
    if (g_drukowanie && g_drukowanie->drukarka)
        return g_drukowanie->drukarka(nazwa);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With an empty name the QPrinter keeps the system's default printer.
    if (!nazwa.isEmpty())
        printer->setPrinterName(nazwa);
    return printer;
}

} // namespace seams
