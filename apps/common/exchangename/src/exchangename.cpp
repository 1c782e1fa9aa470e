/*
 * Picks an unused exchange-file name by drawing numbers and claiming each name with a create-new
 * open. Both public entry points go through take; they differ only in whether a number also counts
 * as taken when any "<number>." entry already stands in the folder. defaultDraw keeps one
 * generator per thread, seeded once from the clock and random_device. A draw that meets an
 * existing name costs one of the 1000 attempts, while any other open failure ends the loop at once
 * and is reported through error.
 */
#include "exchangename/exchangename.h"

#include <chrono>
#include <filesystem>
#include <random>

namespace exchangename {
namespace {

// Any entry of the folder named "<number>." + something.
bool numberInUse(const std::string& dir, const std::string& number)
{
    std::error_code ec;
    const std::string prefix = number + ".";
    // An empty dir means the current folder. An iteration error ends the scan as "not in use",
    // which leaves the open below to report an unreadable folder.
    for (std::filesystem::directory_iterator it(dir.empty() ? std::string(".") : dir, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().starts_with(prefix))
            return true;
    return false;
}

std::optional<Taken> take(const std::string& dir, uint32_t limit, std::string_view extension,
                          platform::FileError* error, const Draw& draw, bool wholeBase)
{
    constexpr int kAttempts = 1000;
    platform::FileError e = platform::FileError::None;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const uint32_t n = draw ? draw(limit) : defaultDraw(limit);
        Taken t;
        const std::string number = std::to_string(n);
        t.name = number;
        t.name.append(extension);
        t.path = dir.empty() ? t.name : dir + "/" + t.name;
        t.base = dir.empty() ? number : dir + "/" + number;
        // e is set to Exists, so if all 1000 attempts end here, error reads Exists.
        if (wholeBase && numberInUse(dir, number)) {
            e = platform::FileError::Exists;
            continue;
        }
        // CreateNew is what claims the name: of two callers drawing the same number, only one open
        // succeeds. The file is left in place, empty, for the caller.
        platform::File f = platform::File::open(t.path, platform::Access::Write, platform::Share::None,
                                                platform::Disposition::CreateNew, &e);
        if (f.isOpen()) {
            if (error)
                *error = platform::FileError::None;
            return t;
        }
        // A refusal other than Exists, such as PathNotFound for a missing folder, is not cured by
        // another number, so the loop stops after one draw.
        if (e != platform::FileError::Exists)
            break;
    }
    if (error)
        *error = e;
    return std::nullopt;
}

} // namespace

uint32_t defaultDraw(uint32_t limit)
{
    // The lambda runs once per thread, so each thread seeds its own generator a single time.
    thread_local std::mt19937 generator = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        // The clock count is split into its low and high 32 bits, so both halves feed the seed.
        std::seed_seq seed{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32),
                           std::random_device{}()};
        return std::mt19937(seed);
    }();
    // Without this, limit - 1 would wrap to the largest uint32_t and the draw could return any
    // value.
    if (limit == 0)
        return 0;
    return std::uniform_int_distribution<uint32_t>(0, limit - 1)(generator);
}

std::optional<Taken> createNew(const std::string& dir, uint32_t limit, std::string_view extension,
                               platform::FileError* error, const Draw& draw)
{
    return take(dir, limit, extension, error, draw, false);
}

std::optional<Taken> createNewBase(const std::string& dir, uint32_t limit, std::string_view firstExtension,
                                   platform::FileError* error, const Draw& draw)
{
    return take(dir, limit, firstExtension, error, draw, true);
}

} // namespace exchangename
