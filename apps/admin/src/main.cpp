#include "aplikacja.h"
#include "okno_glowne.h"
#include "seams/seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    admin::PrzygotujAplikacje(app);
    admin::OknoGlowne window;
    return seams::runMainWindow(window, window.Form_Load(app.arguments().mid(1).join(' ')));
}
