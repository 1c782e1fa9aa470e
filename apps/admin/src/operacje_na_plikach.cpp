/*
 * Deletes files and empty folders through the shared file helpers, reporting failures through the
 * program's file-error reporter.
 */
#include "operacje_na_plikach.h"

#include "bledy.h"
#include "files/files.h"

namespace admin {

bool UsunPlik(const QString& fileName, bool show)
{
    return files::UsunPlik(fileName.toStdString(), show, reporterBleduPliku, files::BrakPliku::Blad);
}

bool UsunKatalog(const QString& directory, bool show)
{
    return files::UsunKatalog(directory.toStdString(), show, reporterBleduPliku);
}

} // namespace admin
