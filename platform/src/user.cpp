/*
 * Returns the effective user's name and the host name, never empty: the passwd entry, then USER,
 * then the numeric uid; gethostname, then "localhost".
 */
#include "platform/user.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string userName()
{
    uid_t uid = geteuid();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when no limit is set; a 16384-byte buffer is used then.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name &&
        result->pw_name[0] != '\0')
        return result->pw_name;
    if (const char* user = std::getenv("USER"); user && user[0] != '\0')
        return user;
    return std::to_string(uid);
}

std::string computerName()
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        return host;
    return "localhost";
}

} // namespace platform
