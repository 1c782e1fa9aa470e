#pragma once
// Exchange files between a program and a service library live in a
// temporary folder under a drawn number. A name is taken only by creating
// the file new (O_CREAT|O_EXCL), so two programs sharing the folder never
// get one file, even when they draw at the same moment.
#include "platform/file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace exchangename {

// Draws a number 0 .. limit - 1. The default draw is seeded from the time of
// day and the system's random source.
using Draw = std::function<uint32_t(uint32_t limit)>;
uint32_t defaultDraw(uint32_t limit);

struct Taken {
    std::string path;  // folder + "/" + number + extension
    std::string name;  // number + extension
    std::string base;  // folder + "/" + number: the path of a set of files
};

// Creates an empty file `<dir>/<n><extension>` with n drawn below `limit`,
// drawing again while the name is taken. None when the folder refuses the
// file (`error` says why) or when 1000 draws in a row met taken names.
std::optional<Taken> createNew(const std::string& dir, uint32_t limit, std::string_view extension,
                               platform::FileError* error = nullptr, const Draw& draw = {});

// A base for a set of exchange files `<n>.<extension>` (the report runs'
// .RPT, .SPC and .SUM): n is drawn below `limit` again while any name
// "<n>." + anything stands in the folder, and the base is taken by creating
// `<n><firstExtension>` new: the file its caller names first (one the library
// then replaces). Fails as createNew does.
std::optional<Taken> createNewBase(const std::string& dir, uint32_t limit, std::string_view firstExtension,
                                   platform::FileError* error = nullptr, const Draw& draw = {});

// The export run's and the passage list's name: 0 .. 9 999 999 and ".tmp".
inline constexpr uint32_t kExportLimit = 10'000'000;
inline std::optional<Taken> createExportFile(const std::string& dir, platform::FileError* error = nullptr,
                                             const Draw& draw = {})
{
    return createNew(dir, kExportLimit, ".tmp", error, draw);
}

} // namespace exchangename
