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
    if (!window.Form_Load())
        return seams::exitCode();
    window.show();
    seams::noteShown(&window);
    const int code = app.exec();
    return seams::ended() ? seams::exitCode() : code;
}
