#pragma once
// The programs' data locks (ZGRB_CreateLock of the bound base library),
// taken under the holder text that tells other users who holds them.
#include "libbind/libbind.h"

#include <QString>
#include <string_view>

namespace blokada {

// The holder text: the whole user name + " z " + the computer name, spaces
// at both ends of each removed. Never empty where the user name is not (the
// seams give a user name always).
QString TekstWlasciciela();

struct Wynik {
    ZgrLockHandle uchwyt = -1;  // -1: refused
    QString posiadacz;          // when refused: the present holder's text, trimmed (may be empty)
};

// Takes the lock `area`/`name` (the program's text, as libbind::CreateLock
// takes it) relative to the current directory (the caller makes the data
// directory current with libbind::SetDir first) under the
// TekstWlasciciela(). Shows nothing: the caller words the refusal.
Wynik Zajmij(std::string_view area, std::string_view name);

} // namespace blokada
