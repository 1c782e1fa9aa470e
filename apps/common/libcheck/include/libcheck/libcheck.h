#pragma once
#include "libbind/libbind.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace libcheck {

// Makes the program's folder the current directory and the libraries'
// folder, then checks that every library of `libs` is there (in the given
// order) and reports the interface its callers require (same order). On the
// first failure shows its critical box titled `title` and ends the program:
// "Ustawienie ścieżki aplikacji nie powiodło się.", "Nie odnaleziono
// biblioteki libvelbase.so.", "Nieprawidłowa wersja biblioteki libvelbase.so".
// Returns false when it ended the program (the caller stops at once).
bool SprawdzBiblioteki(const QString& title, const std::vector<libbind::Lib>& libs);
// The same with the program's own wording of the first failure.
bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> libs,
                       const QString& tekstSciezki);

// A library whose interface is checked, and the name its wrong-version
// message gives (empty: the file's own name).
struct Wersja {
    Wersja(libbind::Lib l, QString n = {}) : lib(l), nazwa(std::move(n)) {}
    libbind::Lib lib;
    QString nazwa;
};
// The same check for a program that tests the files in one order
// (`pliki`) and their interfaces in another (`wersje`).
bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> pliki,
                       std::initializer_list<Wersja> wersje);

} // namespace libcheck
