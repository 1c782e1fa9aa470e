#pragma once
// Small text helpers the windows share, so that every field and list cell is
// trimmed and every reader or card number is padded the same way.
#include <QString>

namespace admin {

// The text without the spaces at both ends; other blanks (tabs, line ends)
// are kept, as the data files and list cells carry them.
QString przytnij(const QString& text);

// A reader or card number padded with zeros to three characters ("007");
// empty when it takes more than three.
QString trzyCyfry(int numer);

} // namespace admin
