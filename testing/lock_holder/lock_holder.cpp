// Takes a data lock through velbase as another program would, says so on
// standard output ("zajeta" when taken, "odmowa" when refused) and holds it
// until its standard input closes.
//   zelvaro_lock_holder <library folder> <data directory> <owner text> [<area> <name>]
// Area and name default to the administrator program's start lock,
// EditR/Readers. Folder, owner text, area and name are the program's text
// (UTF-8), as the programs hand them to the binder.
//   zelvaro_lock_holder --pliki <file>...
// holds each file open exclusively instead, as a program writing it does
// ("odmowa" when one of them is already taken).
#include "libbind/libbind.h"
#include "platform/file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int trzymajPliki(int argc, char** argv)
{
    std::vector<platform::File> pliki;
    for (int i = 2; i < argc; ++i) {
        pliki.push_back(platform::File::open(argv[i], platform::Access::ReadWrite, platform::Share::None,
                                             platform::Disposition::OpenExisting));
        if (!pliki.back().isOpen()) {
            std::puts("odmowa");
            return 1;
        }
    }
    std::puts("zajeta");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--pliki") == 0)
        return trzymajPliki(argc, argv);
    if (argc != 4 && argc != 6)
        return 2;
    const char* area = argc == 6 ? argv[4] : "EditR";
    const char* name = argc == 6 ? argv[5] : "Readers";
    libbind::setDirectory(argv[1]);
    if (!libbind::load(libbind::Lib::Velbase))
        return 3;
    libbind::SetDir(argv[2]);
    const ZgrLockHandle h = libbind::CreateLock(area, name, argv[3]);
    std::puts(h == -1 ? "odmowa" : "zajeta");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (h != -1)
        libbind::velbase().ZGRB_DeleteLock(h);
    return 0;
}
