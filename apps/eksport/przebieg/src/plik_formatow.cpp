/*
 * Writes the format table to its file: the encoded records not marked deleted, in table order,
 * replace the whole file, and a table with no such record removes the file. The current file is
 * first opened exclusively through OtworzZPonowieniami, which calls pompa while it waits. The file
 * stays open until return, so the lock covers the removal or rewrite. A file held elsewhere is
 * reported as Zablokowany and left untouched.
 */
#include "przebieg/plik_formatow.h"

#include "files/files.h"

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
    platform::FileError e = platform::FileError::None;
    platform::File plik = files::OtworzZPonowieniami(sciezka, platform::Access::ReadWrite,
                                                     platform::Share::None,
                                                     platform::Disposition::OpenExisting, &e, pompa);
    if (e == platform::FileError::SharingViolation)
        return {ZapisFormatow::Zablokowany, e};
    if (!plik.isOpen() && e != platform::FileError::NotFound)
        return {ZapisFormatow::BladPliku, e};

    // The lock check comes first, so an empty table on a held file still gives Zablokowany. With
    // no file present nothing is removed and Usunieto is still returned.
    if (bajty.empty()) {
        if (plik.isOpen() && std::remove(sciezka.c_str()) != 0)
            return {ZapisFormatow::BladPliku, platform::fileErrorFromErrno(errno)};
        return {ZapisFormatow::Usunieto, platform::FileError::None};
    }
    // Which leftovers rewriteFile may deal with depends on whether an existing file is held here:
    // Any when it is, Stale when there was no file to lock.
    if (!platform::rewriteFile(sciezka, bajty, &e,
                               plik.isOpen() ? platform::Leftovers::Any : platform::Leftovers::Stale))
        return {ZapisFormatow::BladPliku, e};
    return {ZapisFormatow::Zapisano, platform::FileError::None};
}

} // namespace przebieg
