#pragma once
// Holds a file the way another program does (opened with no sharing, so an
// exclusive lock) for as long as the object lives. Header-only: the test
// links the platform library itself.
#include "platform/file.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace testing_support {

class InnyProgram {
public:
    explicit InnyProgram(const std::filesystem::path& path)
        : file_(platform::File::open(path.string(), platform::Access::ReadWrite, platform::Share::None,
                                     platform::Disposition::OpenExisting))
    {
        EXPECT_TRUE(file_.isOpen()) << path;
    }

private:
    platform::File file_;
};

} // namespace testing_support
