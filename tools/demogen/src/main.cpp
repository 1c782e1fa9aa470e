/*
 * Runs the installer with the command-line arguments, sending its messages to standard error.
 */
#include "demogen.h"

#include <iostream>

int main(int argc, char** argv)
{
    return demogen::run(argc, argv, std::cerr);
}
