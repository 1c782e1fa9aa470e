#pragma once
// Small text helpers the windows share, so that every field and list cell is
// trimmed and every reader or card number is padded the same way.
#include <QString>

namespace admin {

// A reader or card number padded with zeros to three characters ("007");
// empty when it takes more than three.
QString trzyCyfry(int numer);

} // namespace admin
