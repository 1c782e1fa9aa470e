#include "aplikacja.h"
#include "frm_edytor_raportu.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    wzornik::PrzygotujAplikacje(app);
    wzornik::frmEdytorRaportu window;
    return seams::runMainWindow(window, window.Form_Load());
}
