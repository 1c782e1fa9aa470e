#pragma once
// ADMIN.INI and the data root of SCIEZKA.INI, both in the program folder.
#include <QByteArray>
#include <QString>

namespace admin {

// Defaults, then ADMIN.INI when present, then the [SCIEZKA] line of
// SCIEZKA.INI into the data root. Writes no file.
void CzytajKonfiguracje();
// Rewrites ADMIN.INI whole from the settings (not the data root); the current
// folder stays as it was.
void ZapiszKonfiguracje();

// The 15 lines of ADMIN.INI for the settings in memory (code page 1250, CR LF).
QByteArray trescKonfiguracji();
// The [SCIEZKA] value of a SCIEZKA.INI content: trimmed, cut at a comma, one
// trailing separator removed, "\" turned into "/"; null when the file has no
// such line.
QString sciezkaZPliku(const QByteArray& content);

} // namespace admin
