#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A temporary folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

// A temporary program directory holding a data tree: <root>/DANE with the
// subfolders every program expects, and <root>/TEMP.
class TempDataTree : public TempDir {
public:
    TempDataTree();
    std::filesystem::path dane() const { return path() / "DANE"; }
};

// Writes bytes to a file, creating its folders.
void writeFile(const std::filesystem::path& p, const std::string& bytes);
// Reads a whole file; empty when missing.
std::string readFile(const std::filesystem::path& p);

} // namespace testing_support
