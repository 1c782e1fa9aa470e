#pragma once
// Helpers the data modules share among themselves.
#include "admindata/czytniki.h"
#include "platform/file.h"

#include <functional>

#include <optional>
#include <string>
#include <string_view>

namespace admindata::detail {

// The first ordinary file of a folder (files::ZwyklePliki) that matches, as a
// path under `dir`; none when none does.
std::optional<std::string> pierwszyPlik(const std::string& dir, std::string_view pattern);

// Holds an existing data file, shared with no one, for the time its new
// content is put in place (six tries, as files::OtworzZPonowieniami). True when
// there is no file (or it went meanwhile) or it is held in `blokada`; false,
// with the reason in `blad`, when it is there but cannot be held.
bool zablokujDoZamiany(const std::optional<std::string>& plik, platform::File& blokada,
                       platform::FileError& blad);

bool jestKatalogiem(const std::string& path);
bool jestZwyklymPlikiem(const std::string& path);

// The number of a text of decimal digits only (nothing else, not empty);
// values past 99999 are given as 99999.
std::optional<int> liczbaCyfr(std::string_view text);

// A file of `dir` by name, letter case aside: the existing spelling, else
// the name as given.
std::string wKatalogu(const std::string& dir, std::string_view name);

// The reader folders of DANE/CZYTNIKI, "czytnik.*" entries in the order of
// the directory search, at most `limit` of them: a name of 11 characters
// whose number is 1..250 is read into a ReaderEntry and given to `czytnik`;
// one whose last three characters are no such number draws the deletion
// question; other lengths are passed over. `poWpisie` (when set) follows
// every entry looked at, with its count from 1. The current folder is left
// as it was; false when DANE/CZYTNIKI is no folder that can be entered.
bool przegladajCzytniki(const Kontekst& k, size_t limit,
                        const std::function<void(int numer, ReaderEntry&& czytnik)>& czytnik,
                        const std::function<void(size_t j)>& poWpisie);

// The whole content of an open file from its start.
bool czytajCaly(platform::File& file, std::string& out);

} // namespace admindata::detail
