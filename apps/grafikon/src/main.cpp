#include "adaptery.h"
#include "frm_edytor.h"
#include "globalne.h"
#include "powloka/uruchom.h"

int main(int argc, char** argv)
{
    return powloka::UruchomProgram<grafikon::frmEdytorPlanuPracy>(
        argc, argv, grafikon::kTytulProgramu, [](grafikon::frmEdytorPlanuPracy& okno, const QStringList&) {
            // The days-off calendar, the employee list and the assignment behind the window.
            okno.uslugi = grafikon::UslugiProgramu();
            return okno.Form_Load();
        });
}
