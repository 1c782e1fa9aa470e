/*
 * Starts the program through the shared launcher with frmRoot as its main window.
 */
#include "frm_root.h"
#include "globalne.h"
#include "powloka/uruchom.h"

int main(int argc, char** argv)
{
    return powloka::UruchomProgram<jz::frmRoot>(argc, argv, jz::kNazwaAplikacji);
}
