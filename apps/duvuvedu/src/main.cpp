#include "aplikacja.h"
#include "frm_lista_pracownikow.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    duvuvedu::PrzygotujAplikacje(app);
    duvuvedu::frmListaPracownikow window;
    return seams::runMainWindow(window, window.Form_Load());
}
