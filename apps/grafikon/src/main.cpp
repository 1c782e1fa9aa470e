#include "adaptery.h"
#include "aplikacja.h"
#include "frm_edytor.h"
#include "globalne.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    grafikon::PrzygotujAplikacje(app);
    grafikon::frmEdytorPlanuPracy window;
    // The days-off calendar, the employee list and the assignment behind the window.
    window.uslugi = grafikon::UslugiProgramu();
    return seams::runMainWindow(window, window.Form_Load());
}
