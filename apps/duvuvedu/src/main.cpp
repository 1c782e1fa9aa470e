/*
 * Runs the program through the shared shell with frmListaPracownikow as its main window.
 */
#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "powloka/uruchom.h"

int main(int argc, char** argv)
{
    return powloka::UruchomProgram<duvuvedu::frmListaPracownikow>(argc, argv, duvuvedu::kNazwaAplikacji);
}
