#include "globalne.h"
#include "okno_glowne.h"
#include "powloka/uruchom.h"

int main(int argc, char** argv)
{
    // The start-up takes the command line as one text.
    return powloka::UruchomProgram<admin::OknoGlowne>(
        argc, argv, admin::kNazwaProgramu,
        [](admin::OknoGlowne& okno, const QStringList& argumenty) { return okno.Form_Load(argumenty.join(' ')); });
}
