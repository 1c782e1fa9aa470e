#pragma once
#include <string>

namespace platform {

// The user name: the password database's name of the effective uid, then
// $USER, then the numeric uid; never empty. UTF-8.
std::string userName();
// The computer's host name; never empty.
std::string computerName();

} // namespace platform
