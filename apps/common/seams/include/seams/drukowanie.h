#pragma once
// The printouts' part of the seams: the save dialog that asks for a report
// file and the printer a printout draws on. Tests install DrukowanieHooks
// (a PDF printer, a scripted file name).
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace seams {

// What the save dialog is opened with.
struct ZapisPliku {
    QString tytul = "Zapisz jako";
    QString katalog;     // initial folder
    QStringList filtry;  // "Plik raportu (*.txt)", "Wszystkie pliki (*)"
    QString nazwa;       // proposed file name
};

// Asks for the name of a file to write, without asking whether an existing
// file may be overwritten. nullopt when the user cancels.
std::optional<QString> zapiszPlik(const ZapisPliku& zapis, QWidget* parent = nullptr);

// The printer a printout draws on: the printer of that name (empty: the
// system's default printer).
std::unique_ptr<QPrinter> drukarka(const QString& nazwa);

struct DrukowanieHooks {
    std::function<std::optional<QString>(const ZapisPliku&)> zapiszPlik;
    std::function<std::unique_ptr<QPrinter>(const QString& nazwa)> drukarka;
};
// Installs hooks (replacing any installed); nullptr removes them. While the
// seams' test hooks are installed, a save dialog no hook answers is reported
// as unscripted and cancelled.
void setDrukowanieHooks(DrukowanieHooks* hooks);

} // namespace seams
