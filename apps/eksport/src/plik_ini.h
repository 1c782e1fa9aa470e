#pragma once
// EKSPORT.INI in the program folder: the export period between runs.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

class QDateEdit;

namespace eksport {

struct OkresINI {
    std::optional<QDate> od;
    std::optional<QDate> do_;
};

// The [OD] and [DO] dates of a content: day, month and year as "d-m-yyyy"
// (day and month of one or two digits); a line that is no setting, another
// key or a value that is no date gives nothing and leaves what an earlier
// line gave. Later dates win.
OkresINI czytajOkres(std::string_view content);
// The six lines (code page 1250, CR LF) for the period.
QByteArray trescPlikuINI(const QDate& od, const QDate& do_);

// Reads EKSPORT.INI into the two pickers (a date outside a picker's range is
// passed over); true when the file is missing or was read, false after a
// reported file error.
bool CzytajPlikINI(QDateEdit* dtpOd, QDateEdit* dtpDo);
// Rewrites EKSPORT.INI whole from the pickers, by a temporary file and
// rename: a failed write keeps the old file and shows the file-error box.
// True when written.
bool ZapiszPlikINI(const QDateEdit* dtpOd, const QDateEdit* dtpDo);

} // namespace eksport
