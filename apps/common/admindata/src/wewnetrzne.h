#pragma once
// Helpers the data modules share among themselves.
#include "platform/file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace admindata::detail {

// Opens a file, retrying a file held by another program (a sharing
// violation) as the programs do: `attempts` in all, waiting one second on the
// system clock and pumping the window's events between two of them.
platform::File otworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   int attempts, platform::FileError* error);

// Ordinary files of a folder (no folders, no hidden dot-files), in the order
// of the directory search; names only.
std::vector<std::string> zwyklePliki(const std::string& dir, std::string_view pattern = "*");

bool jestKatalogiem(const std::string& path);
bool jestZwyklymPlikiem(const std::string& path);

// The number of a text of decimal digits only (nothing else, not empty);
// values past 99999 are given as 99999.
std::optional<int> liczbaCyfr(std::string_view text);

// A file of `dir` by name, letter case aside: the existing spelling, else
// the name as given.
std::string wKatalogu(const std::string& dir, std::string_view name);

// Makes the folder the process's current directory (the routines that leave
// a folder current, so that later windows can name its files bare).
bool ustawBiezacy(const std::string& dir);

// The whole content of an open file from its start.
bool czytajCaly(platform::File& file, std::string& out);

} // namespace admindata::detail
