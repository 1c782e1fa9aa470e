#include "aplikacja.h"
#include "frm_lista_pracownikow.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    duvuvedu::PrzygotujAplikacje(app);
    duvuvedu::frmListaPracownikow window;
    if (!window.Form_Load())
        return seams::exitCode();
    window.show();
    seams::noteShown(&window);
    const int code = app.exec();
    return seams::ended() ? seams::exitCode() : code;
}
