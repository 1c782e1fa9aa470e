#include "przebieg/plik_formatow.h"

#include "platform/clock.h"

#include <cerrno>
#include <cstdio>

namespace przebieg {

WynikZapisuFormatow zapiszPlikFormatow(const std::string& sciezka,
                                       const std::vector<exportfile::ExportFormat>& tabela,
                                       const std::function<void()>& pompa)
{
    std::string bajty;
    for (const auto& f : tabela)
        if (!exportfile::isDeleted(f))
            bajty += exportfile::encodeFormat(f);

    // The lock on the file that stands there now, when one does.
    constexpr int kProby = 6;
    platform::FileError e = platform::FileError::None;
    platform::File plik;
    for (int proba = 1;; ++proba) {
        plik = platform::File::open(sciezka, platform::Access::ReadWrite, platform::Share::None,
                                    platform::Disposition::OpenExisting, &e);
        if (plik.isOpen() || e != platform::FileError::SharingViolation)
            break;
        if (proba == kProby)
            return {ZapisFormatow::Zablokowany, e};
        if (pompa)
            pompa();
        platform::sleepMs(1000);
    }
    if (!plik.isOpen() && e != platform::FileError::NotFound)
        return {ZapisFormatow::BladPliku, e};

    if (bajty.empty()) {
        if (plik.isOpen() && std::remove(sciezka.c_str()) != 0)
            return {ZapisFormatow::BladPliku, platform::fileErrorFromErrno(errno)};
        return {ZapisFormatow::Usunieto, platform::FileError::None};
    }
    if (!platform::rewriteFile(sciezka, bajty, &e,
                               plik.isOpen() ? platform::Leftovers::Any : platform::Leftovers::Stale))
        return {ZapisFormatow::BladPliku, e};
    return {ZapisFormatow::Zapisano, platform::FileError::None};
}

} // namespace przebieg
