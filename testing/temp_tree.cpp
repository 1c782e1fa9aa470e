/*
 * Temporary folders for tests, and whole-file writes and reads. TempDir makes a unique folder
 * under the system temporary directory and deletes it, with everything in it, when destroyed;
 * TempDataTree adds DANE with its subfolders, and TEMP.
 */
#include "testing/temp_tree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir()
{
    std::string templ = (fs::temp_directory_path() / "zelvaro-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so templ then holds the created folder's
    // path.
    if (mkdtemp(templ.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

TempDataTree::TempDataTree()
{
    for (const char* sub : {"ARCHIWUM", "CZYTNIKI", "EKSPORTY", "GRP", "MISC", "ODCZYTY",
                            "PERSONEL", "PLANY", "RAPORTY", "LOCK"})
        fs::create_directories(path() / "DANE" / sub);
    fs::create_directories(path() / "TEMP");
}

void writeFile(const fs::path& p, const std::string& bytes)
{
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so it throws here too.
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened yields no bytes, so the result is an empty string, not an
    // error.
    ss << in.rdbuf();
    return ss.str();
}

} // namespace testing_support
