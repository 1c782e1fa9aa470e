/*
 * Binds the four service libraries at run time from one folder and keeps the state each binding
 * needs in file-scope tables indexed by the Lib value. present() looks for the file, load() opens
 * it once and keeps the handle, and symbol() looks names up in it after loading on demand.
 * versionFunction() and the four table functions are built on symbol(), and the tables are filled
 * on their first call. unload() closes a handle and clears that library's table flag, so the next
 * use opens the file again from the current directory.
 */
#include "libbind/libbind.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <type_traits>

namespace libbind {

// These checks keep the four version functions the same type as VersionFunction, so the cast in
// versionFunction() calls each one through its true signature.
static_assert(std::is_same_v<VersionFunction, decltype(&ZGRB_GetVersion)>);
static_assert(std::is_same_v<VersionFunction, decltype(&ZGRC_GetVersion)>);
static_assert(std::is_same_v<VersionFunction, decltype(&ZGRR_GetVersion)>);
static_assert(std::is_same_v<VersionFunction, decltype(&ZGRE_GetVersion)>);

namespace {

// The load state of one library: the handle stays null until dlopen succeeds.
struct Loaded {
    void* handle = nullptr;
    bool tried = false;
};

// Indexed by index(lib), so the enum's four values in their declared order map to slots 0 to 3.
Loaded g_loaded[4];
std::string g_directory;
VelbaseApi g_velbase;
VelcommApi g_velcomm;
VelrprtApi g_velrprt;
VelevedtApi g_velevedt;
// True once a table has been filled from a loaded file; each entry is cleared by unload().
bool g_tables[4] = {};

int index(Lib lib) { return static_cast<int>(lib); }

std::string path(Lib lib) { return directory() + "/" + fileName(lib); }

template <class T>
void fill(T& member, Lib lib, const char* name)
{
    // A name the file lacks leaves the member null, because dlsym answers null; a file that will
    // not load also leaves every member null.
    member = reinterpret_cast<T>(symbol(lib, name));
}

} // namespace

const char* fileName(Lib lib)
{
    switch (lib) {
    case Lib::Velbase: return "libvelbase.so";
    case Lib::Velcomm: return "libvelcomm.so";
    case Lib::Velrprt: return "libvelrprt.so";
    case Lib::Velevedt: return "libvelevedt.so";
    }
    return "";
}

// The report library is required at interface 4 and the other three at 2.
int32_t requiredInterface(Lib lib) { return lib == Lib::Velrprt ? 4 : 2; }

void setDirectory(const std::string& dir) { g_directory = dir; }

std::string directory()
{
    // The folder is worked out once and then kept; setDirectory("") makes the next call work it
    // out again.
    if (g_directory.empty()) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // When /proc/self/exe cannot be read, "." is used, so paths resolve against the current
        // directory.
        g_directory = ec ? std::string(".") : exe.parent_path().string();
    }
    return g_directory;
}

bool present(Lib lib)
{
    struct stat st{};
    // stat follows symbolic links, so a link to an ordinary file counts as present, while a folder
    // of the same name does not.
    return ::stat(path(lib).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool load(Lib lib)
{
    Loaded& l = g_loaded[index(lib)];
    // Only a successful load is remembered, so a file that failed to load is opened again at the
    // next call and its error is printed again.
    if (l.handle)
        return true;
    l.tried = true;
    // RTLD_NOW makes a file with unresolvable symbols fail here instead of at a later call.
    // RTLD_LOCAL keeps its exports out of the global scope, so files that export the same names do
    // not resolve against each other.
    l.handle = ::dlopen(path(lib).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
        const char* err = ::dlerror();
        std::fprintf(stderr, "%s: %s\n", fileName(lib), err ? err : "?");
    }
    return l.handle != nullptr;
}

void* symbol(Lib lib, const char* name)
{
    if (!load(lib))
        return nullptr;
    return ::dlsym(g_loaded[index(lib)].handle, name);
}

VersionFunction versionFunction(Lib lib)
{
    // This array follows the order of the Lib enum, because it is indexed by index(lib).
    static const char* const names[] = {"ZGRB_GetVersion", "ZGRC_GetVersion", "ZGRR_GetVersion",
                                        "ZGRE_GetVersion"};
    return reinterpret_cast<VersionFunction>(symbol(lib, names[index(lib)]));
}

void unload(Lib lib)
{
    Loaded& l = g_loaded[index(lib)];
    if (l.handle)
        ::dlclose(l.handle);
    // Resetting the slot drops the handle, so the next load() opens the file again.
    l = {};
    // Clearing the flag makes the next table call fill the table again from the newly loaded file.
    g_tables[index(lib)] = false;
}

// The message names the function and the file, and abort() ends the program so no call goes
// through a null pointer.
void missingFunction(Lib lib, const char* name)
{
    std::fprintf(stderr, "Brak funkcji %s w bibliotece %s.\n", name, fileName(lib));
    std::abort();
}

const VelbaseApi& velbase()
{
    if (!g_tables[index(Lib::Velbase)]) {
        // The table is cleared first so that a name the newly loaded file lacks is null and not a
        // pointer left from an earlier file.
        g_velbase = {};
#define X(name) fill(g_velbase.name, Lib::Velbase, #name);
        // Each X expands to a fill() of one member, and the first fill() loads the library.
        LIBBIND_VELBASE_FUNCTIONS(X)
#undef X
        g_tables[index(Lib::Velbase)] = g_loaded[index(Lib::Velbase)].handle != nullptr;
    }
    return g_velbase;
}

const VelcommApi& velcomm()
{
    if (!g_tables[index(Lib::Velcomm)]) {
        g_velcomm = {};
#define X(name) fill(g_velcomm.name, Lib::Velcomm, #name);
        LIBBIND_VELCOMM_FUNCTIONS(X)
#undef X
        g_tables[index(Lib::Velcomm)] = g_loaded[index(Lib::Velcomm)].handle != nullptr;
    }
    return g_velcomm;
}

const VelrprtApi& velrprt()
{
    if (!g_tables[index(Lib::Velrprt)]) {
        g_velrprt = {};
#define X(name) fill(g_velrprt.name, Lib::Velrprt, #name);
        LIBBIND_VELRPRT_FUNCTIONS(X)
#undef X
        g_tables[index(Lib::Velrprt)] = g_loaded[index(Lib::Velrprt)].handle != nullptr;
    }
    return g_velrprt;
}

const VelevedtApi& velevedt()
{
    if (!g_tables[index(Lib::Velevedt)]) {
        g_velevedt = {};
#define X(name) fill(g_velevedt.name, Lib::Velevedt, #name);
        LIBBIND_VELEVEDT_FUNCTIONS(X)
#undef X
        g_tables[index(Lib::Velevedt)] = g_loaded[index(Lib::Velevedt)].handle != nullptr;
    }
    return g_velevedt;
}

} // namespace libbind
