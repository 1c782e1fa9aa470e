#pragma once
#include <QString>

namespace rejestr {

// The package name: the key Pakiet of the system-wide settings of
// "Morvela"/"Morvela RCP" (on Linux /etc/xdg/Morvela/Morvela RCP.ini). Empty
// when the file or the key is missing or holds only blanks; otherwise the
// text up to its first zero character, at most 252 characters.
QString CzytajPakiet();

} // namespace rejestr
