#pragma once
// The one listing of the employee files, which every program that reads
// DANE/PERSONEL takes.
#include <string>
#include <string_view>
#include <vector>

namespace admindata {

// The employee files of the folder `katalog` (DANE/PERSONEL): its ordinary
// files (no folders, no hidden dot-files, no temporaries of a save in
// progress) whose names match `wzorzec`, in the order of their name bytes.
// A name is the entry's own bytes, which need not be UTF-8: it is joined to
// the folder with platform::entryPath, opened as it is and deleted as that
// entry (files::UsunPlikWKatalogu), and never goes through a text on its way
// back to the disk. An unreadable or missing folder lists nothing.
std::vector<std::string> PlikiPracownikow(const std::string& katalog, std::string_view wzorzec = "*");

} // namespace admindata
