#pragma once
class QCoreApplication;

namespace tlumaczenia {

// Installs Qt's own Polish translation (qtbase_pl from Qt's translations
// folder) into `app`, so the standard buttons and the file and print
// dialogs speak Polish like the rest of the program. Every program calls it
// once at start, right after creating its application object. False when
// the translation is not installed: the program then runs with Qt's English
// texts.
bool ZaladujTlumaczenieQt(QCoreApplication& app);

} // namespace tlumaczenia
