#pragma once
// The start-up steps the programs share, each under the program context. A
// program runs them in the order its start requires; every step that fails
// has shown its box and ended the program (the caller stops at once).
#include "inifile/inifile.h"
#include "libbind/libbind.h"
#include "powloka/kontekst.h"

#include <QString>
#include <vector>

class QCoreApplication;

namespace powloka {

// Names the application `nazwa`, makes Polish (Poland) Qt's default locale
// (the calendars' month and day names) and installs Qt's own texts in Polish.
// Called before any window is made; the C library's locale stays as it is.
void PrzygotujAplikacje(QCoreApplication& app, const QString& nazwa);

// One copy per user: false when another copy of `program` runs for this
// user, after `komunikat` was shown under the program's title and the
// program ended (code 1).
bool JednaKopia(const Kontekst& k, const QString& program, const QString& komunikat);

// The data root from SCIEZKA.INI of the program folder by `regula`; where the
// file gives none, the root kept so far, and where that is empty too, the
// program folder, which then becomes the current folder.
void UstalSciezkeDanych(Kontekst& k, inifile::RegulaSciezki regula = inifile::RegulaSciezki::OstatniaNiepusta);

// The program's folders: TEMP and `folderProgramu` in the program folder,
// the data folder under the root (then the current folder) and `folderDanych`
// in it, made when missing.
bool SprawdzKatalogi(const Kontekst& k, const QString& folderProgramu, const QString& folderDanych);

// The start of a program that reads the data tree: the data root by `regula`,
// the libraries `biblioteki`, then the folders. The list is held by value: a
// Dane may be made in one function and used in another.
struct Dane {
    inifile::RegulaSciezki regula = inifile::RegulaSciezki::OstatniaNiepusta;
    std::vector<libbind::Lib> biblioteki;
    QString folderProgramu;
    QString folderDanych;
};
bool OtworzDane(Kontekst& k, const Dane& dane);

} // namespace powloka
