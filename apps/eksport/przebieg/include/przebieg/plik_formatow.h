#pragma once
// Writing FORMAT.DAT from the format table, without windows: the live
// records back to back, under an exclusive lock, by a temporary file and a
// rename, so a failure at any point keeps the old file byte for byte.
#include "exportfile/exportfile.h"
#include "platform/file.h"

#include <functional>
#include <string>
#include <vector>

namespace przebieg {

enum class ZapisFormatow {
    Zapisano,    // the live records are the file
    Usunieto,    // no live record: the file is gone (or was never there)
    Zablokowany, // another program held the file through every attempt
    BladPliku,   // the file could not be opened, written or deleted
};

struct WynikZapisuFormatow {
    ZapisFormatow wynik = ZapisFormatow::Zapisano;
    platform::FileError blad = platform::FileError::None;
};

// A file held by another program is tried 6 times, 1000 ms apart on the
// system clock, pumping `pompa` before each wait.
WynikZapisuFormatow zapiszPlikFormatow(const std::string& sciezka,
                                       const std::vector<exportfile::ExportFormat>& tabela,
                                       const std::function<void()>& pompa = {});

} // namespace przebieg
