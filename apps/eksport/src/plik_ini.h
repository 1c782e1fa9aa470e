#pragma once
// EKSPORT.INI in the program folder: the export period between runs.
#include "inifile/okres.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <string_view>

class QDateEdit;

namespace eksport {

// The [OD] and [DO] dates of a content as the export reads them: each value
// as it stands, no white space cut off beyond the spaces (inifile/okres.h).
// A line that is no setting, another key, a value that is no date or a date
// before its picker's first day gives nothing and leaves what an earlier
// line gave. Later dates win.
inifile::Okres czytajOkres(std::string_view content, const inifile::PierwszeDni& pierwsze = {});
// The six lines (code page 1250, CR LF) for the period.
QByteArray trescPlikuINI(const QDate& od, const QDate& do_);

// Reads EKSPORT.INI into the two pickers (a date before a picker's first day
// counts as no date, one after its last day is passed over); true when the
// file is missing or was read, false after a reported file error.
bool CzytajPlikINI(QDateEdit* dtpOd, QDateEdit* dtpDo);
// Rewrites EKSPORT.INI whole from the pickers, by a temporary file and
// rename: a failed write keeps the old file and shows the file-error box.
// True when written.
bool ZapiszPlikINI(const QDateEdit* dtpOd, const QDateEdit* dtpDo);

} // namespace eksport
