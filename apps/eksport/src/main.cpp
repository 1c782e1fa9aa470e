/*
 * Prepares the Qt application, then runs the main window with the result of its Form_Load.
 */
#include "aplikacja.h"
#include "frm_root.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    eksport::PrzygotujAplikacje(app);
    eksport::frmRoot window;
    return seams::runMainWindow(window, window.Form_Load());
}
