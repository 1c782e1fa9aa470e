// Precompiled for the test programs that draw nothing: GoogleTest and the
// standard headers.
#pragma once
#include "std.h"
#include <gtest/gtest.h>
