// Build step: writes the installer's default files into the folder given.
#include "wzorce.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "użycie: demogen_wzorce <folder>\n";
        return 2;
    }
    return demogen::wzorce::ZapiszWzorce(argv[1], std::cerr) ? 0 : 1;
}
