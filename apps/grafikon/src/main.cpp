#include "globalne.h"
#include "seams/seams.h"

#include <QApplication>

// The editor's main window comes with the editor; until then the program
// starts its application object and ends.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(grafikon::globalne().TytulProgramu);
    return seams::ended() ? seams::exitCode() : 0;
}
