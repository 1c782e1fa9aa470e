#pragma once
// The service libraries a test needs, bound from the folder it names before
// the test goes on. A library that will not load fails the assertion with the
// path of its file; the binder writes the loader's own error on standard
// error. Header-only: the test links the binder itself.
#include "libbind/libbind.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>

namespace testing_support {

inline ::testing::AssertionResult zaladowane(const std::filesystem::path& katalog,
                                             std::initializer_list<libbind::Lib> biblioteki)
{
    libbind::setDirectory(katalog.string());
    for (const libbind::Lib lib : biblioteki)
        if (!libbind::load(lib))
            return ::testing::AssertionFailure() << "cannot load " << (katalog / libbind::fileName(lib));
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
