#pragma once
#include "velbase.h"
#include "velcomm.h"
#include "velevedt.h"
#include "velrprt.h"

#include <cstdint>
#include <string>

// The programs bind the service libraries at run time, by file name, from
// their own folder, so that the start-up check can say which file is missing
// or of the wrong interface. A library is loaded at the first use of its
// table; the tables hold the functions with the types of the public headers
// (a function the loaded file lacks is null).
namespace libbind {

enum class Lib { Velbase, Velcomm, Velrprt, Velevedt };

// The file name ("libvelbase.so") and the interface number programs require.
const char* fileName(Lib lib);
int32_t requiredInterface(Lib lib);

// The folder the libraries are loaded from (the program's folder; by default
// the folder of the running program file). Changing it unloads nothing that
// is already loaded.
void setDirectory(const std::string& dir);
std::string directory();

// The version function every library has.
using VersionFunction = uint8_t (*)(uint8_t*, uint8_t*, int32_t*);

// True when the file exists in the directory as an ordinary file.
bool present(Lib lib);
// Loads the library (once); false when the file cannot be loaded.
bool load(Lib lib);
// The library's version function, or null when it cannot be loaded or lacks one.
VersionFunction versionFunction(Lib lib);
// A symbol of the loaded library (loading it first); null when missing.
void* symbol(Lib lib, const char* name);
// Forgets a loaded library (tests that load another file of the same name).
void unload(Lib lib);

// Any exported function by its header name, typed from the header:
// ZGR_FN(Velcomm, ZGRC_Open)(port). A missing function ends the program
// with a message on standard error rather than calling through null.
[[noreturn]] void missingFunction(Lib lib, const char* name);
template <class F>
F function(Lib lib, const char* name)
{
    void* p = symbol(lib, name);
    if (!p)
        missingFunction(lib, name);
    return reinterpret_cast<F>(p);
}
#define ZGR_FN(lib, name) (::libbind::function<decltype(&name)>(::libbind::Lib::lib, #name))

#define LIBBIND_MEMBER(name) decltype(&::name) name = nullptr;

#define LIBBIND_VELBASE_FUNCTIONS(X)                                                          \
    X(ZGRB_GetVersion) X(ZGRB_SetDir) X(ZGRB_GetTimeLong) X(ZGRB_DateToLong)                   \
    X(ZGRB_LongToDate) X(ZGRB_CreateLock) X(ZGRB_DeleteLock) X(ZGRB_WinToOgonki)               \
    X(ZGRB_TxtToName) X(ZGRB_GetPlanRange) X(ZGRB_AlignPlanRange) X(ZGRB_WorkWindow)           \
    X(ZGRB_SetProgressA) X(ZGRB_SetProgressB) X(ZGRB_SetAboutA) X(ZGRB_SetAboutB)

#define LIBBIND_VELCOMM_FUNCTIONS(X)                                                          \
    X(ZGRC_GetVersion) X(ZGRC_Abort) X(ZGRC_Open) X(ZGRC_Close) X(ZGRC_SetRepeat) X(ZGRC_Read)  \
    X(ZGRC_ReadDay) X(ZGRC_ReadPeriod) X(ZGRC_StartReadNew) X(ZGRC_SetReadNew)                 \
    X(ZGRC_ClearData) X(ZGRC_ReadCard)

#define LIBBIND_VELRPRT_FUNCTIONS(X)                                                          \
    X(ZGRR_GetVersion) X(ZGRR_Abort) X(ZGRR_PersonalReport) X(ZGRR_CreatePlanList)             \
    X(ZGRR_AddPlan) X(ZGRR_Report) X(ZGRR_ClosePlanList)

#define LIBBIND_VELEVEDT_FUNCTIONS(X)                                                         \
    X(ZGRE_GetVersion) X(ZGRE_Abort) X(ZGRE_GetEvents) X(ZGRE_AddEvents) X(ZGRE_DelEvents)     \
    X(ZGRE_ExportEvents)

struct VelbaseApi {
    LIBBIND_VELBASE_FUNCTIONS(LIBBIND_MEMBER)
};
struct VelcommApi {
    LIBBIND_VELCOMM_FUNCTIONS(LIBBIND_MEMBER)
};
struct VelrprtApi {
    LIBBIND_VELRPRT_FUNCTIONS(LIBBIND_MEMBER)
};
struct VelevedtApi {
    LIBBIND_VELEVEDT_FUNCTIONS(LIBBIND_MEMBER)
};

// The tables of the loaded libraries (loading them at the first call).
const VelbaseApi& velbase();
const VelcommApi& velcomm();
const VelrprtApi& velrprt();
const VelevedtApi& velevedt();

} // namespace libbind
