// Takes the start lock EditR/Readers through velbase as another program
// would, says so on standard output, and holds it until its input closes.
//   admin_lock_holder <library folder> <data directory> <owner text>
#include "libbind/libbind.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    libbind::setDirectory(argv[1]);
    const libbind::VelbaseApi& vb = libbind::velbase();
    if (!vb.ZGRB_SetDir || !vb.ZGRB_CreateLock)
        return 3;
    vb.ZGRB_SetDir(argv[2]);
    std::string holder(255, ' ');
    const ZgrLockHandle h = vb.ZGRB_CreateLock("EditR", "Readers", argv[3], holder.data());
    std::puts(h == -1 ? "odmowa" : "zajeta");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (h != -1)
        vb.ZGRB_DeleteLock(h);
    return 0;
}
