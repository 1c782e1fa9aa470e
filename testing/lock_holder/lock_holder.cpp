// Takes a data lock through velbase as another program would, says so on
// standard output ("zajeta" when taken, "odmowa" when refused) and holds it
// until its standard input closes.
//   zelvaro_lock_holder <library folder> <data directory> <owner text> [<area> <name>]
// Area and name default to the administrator program's start lock,
// EditR/Readers. The owner text is passed to the library as given (code
// page 1250 bytes when it holds Polish letters).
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
    const libbind::VelbaseApi& vb = libbind::velbase();
    if (!vb.ZGRB_SetDir || !vb.ZGRB_CreateLock)
        return 3;
    vb.ZGRB_SetDir(argv[2]);
    std::string holder(255, ' ');
    const ZgrLockHandle h = vb.ZGRB_CreateLock(area, name, argv[3], holder.data());
    std::puts(h == -1 ? "odmowa" : "zajeta");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (h != -1)
        vb.ZGRB_DeleteLock(h);
    return 0;
}
