#include "aplikacja.h"
#include "frm_root.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    jz::PrzygotujAplikacje(app);
    jz::frmRoot window;
    if (!window.Form_Load())
        return seams::exitCode();
    window.show();
    seams::noteShown(&window);
    const int code = app.exec();
    return seams::ended() ? seams::exitCode() : code;
}
