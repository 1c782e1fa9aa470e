#pragma once
#include <ostream>
#include <string>

// The default files a new installation receives: written at build time into
// TEMP of the program folder, from where the installer places them in the
// data tree. Each is made by the system's own writer of its format.
namespace demogen::wzorce {

// Writes the default files into `folder` (which must exist), replacing
// earlier ones. False, with a line on `err`, when one could not be written.
bool ZapiszWzorce(const std::string& folder, std::ostream& err);

} // namespace demogen::wzorce
