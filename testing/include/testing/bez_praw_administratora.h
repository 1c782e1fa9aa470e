#pragma once
// For as long as the object lives, the calling thread does without the two
// rights by which the administrator (root) reads, writes and searches any
// file or folder whatever its mode, so a folder closed by its mode is closed
// to a test run as root as to anyone else. They come back when it goes; a
// user who never had them loses nothing. Whether the folder is closed is
// still for the test to try: a system may refuse to take the rights away.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

class BezPrawAdministratora {
public:
    BezPrawAdministratora()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct bez[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            bez[i] = saved_[i];
        for (int prawo : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            bez[CAP_TO_INDEX(prawo)].effective &= ~CAP_TO_MASK(prawo);
        wyrzekl_ = ::syscall(SYS_capset, &header_, bez) == 0;
    }
    ~BezPrawAdministratora()
    {
        if (wyrzekl_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    BezPrawAdministratora(const BezPrawAdministratora&) = delete;
    BezPrawAdministratora& operator=(const BezPrawAdministratora&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool wyrzekl_ = false;
};

} // namespace testing_support
