// Precompiled for the window tests: GoogleTest and the widget headers.
#pragma once
#include "qt_widgets.h"
#include <gtest/gtest.h>
