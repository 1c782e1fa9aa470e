/*
 * Runs the report editor window through the shell's launcher and returns its exit code.
 */
#include "frm_edytor_raportu.h"
#include "globalne.h"

#include <powloka/uruchom.h>

int main(int argc, char** argv)
{
    return powloka::UruchomProgram<wzornik::frmEdytorRaportu>(argc, argv, wzornik::kNazwaAplikacji);
}
