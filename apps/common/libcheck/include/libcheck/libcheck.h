#pragma once
#include "libbind/libbind.h"

#include <QString>
#include <initializer_list>

namespace libcheck {

// Makes the program's folder the current directory and the libraries'
// folder, then checks that every library of `libs` is there (in the given
// order) and reports the interface its callers require (same order). On the
// first failure shows its critical box titled `title` and ends the program:
// "Ustawienie ścieżki aplikacji nie powiodło się.", "Nie odnaleziono
// biblioteki libvelbase.so.", "Nieprawidłowa wersja biblioteki libvelbase.so".
// Returns false when it ended the program (the caller stops at once).
bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> libs);

} // namespace libcheck
