#pragma once
#include "velbase.h"
#include "velcomm.h"
#include "velevedt.h"
#include "velrprt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// with a message on standard error rather than calling through null. A
// call that takes a path or a file or lock name goes through the functions
// at the end of this file instead: ZGR_FN of one does not compile, so no
// raw call hands a library the program's UTF-8 unseen.
[[noreturn]] void missingFunction(Lib lib, const char* name);

namespace detail {

// The binding itself, unchecked: the functions at the end of this file
// reach the calls that take a path through it.
template <class F>
F function(Lib lib, const char* name)
{
    void* p = symbol(lib, name);
    if (!p)
        missingFunction(lib, name);
    return reinterpret_cast<F>(p);
}

// The calls that take a path or a file or lock name, by the name ZGR_FN
// looks them up by (no other spelling of one binds at all).
inline constexpr std::string_view kPathCalls[] = {
    "ZGRB_SetDir",    "ZGRB_CreateLock",     "ZGRB_GetPlanRange", "ZGRB_AlignPlanRange",
    "ZGRC_Read",      "ZGRC_StartReadNew",   "ZGRC_ReadCard",     "ZGRC_ConvertData",
    "ZGRC_ActCache",  "ZGRR_PersonalReport", "ZGRR_AddPlan",      "ZGRR_Report",
    "ZGRE_GetEvents", "ZGRE_AddEvents",      "ZGRE_DelEvents",    "ZGRE_ExportEvents",
};

constexpr bool takesPath(std::string_view name)
{
    for (std::string_view call : kPathCalls)
        if (call == name)
            return true;
    return false;
}

} // namespace detail

template <class F, bool TakesPath>
F function(Lib lib, const char* name)
{
    static_assert(!TakesPath, "this call takes a path: use libbind's function of the same name");
    return detail::function<F>(lib, name);
}
#define ZGR_FN(lib, name) \
    (::libbind::function<decltype(&name), ::libbind::detail::takesPath(#name)>(::libbind::Lib::lib, #name))

#define LIBBIND_MEMBER(name) decltype(&::name) name = nullptr;

// The tables hold no function that takes a path or a file or lock name:
// those are the functions below, which take the program's text.
#define LIBBIND_VELBASE_FUNCTIONS(X)                                                          \
    X(ZGRB_GetVersion) X(ZGRB_GetTimeLong) X(ZGRB_DateToLong) X(ZGRB_LongToDate)               \
    X(ZGRB_DeleteLock) X(ZGRB_WinToOgonki) X(ZGRB_TxtToName) X(ZGRB_WorkWindow)                \
    X(ZGRB_SetProgressA) X(ZGRB_SetProgressB) X(ZGRB_SetAboutA) X(ZGRB_SetAboutB)

#define LIBBIND_VELCOMM_FUNCTIONS(X)                                                          \
    X(ZGRC_GetVersion) X(ZGRC_Abort) X(ZGRC_Open) X(ZGRC_Close) X(ZGRC_SetRepeat)              \
    X(ZGRC_SetReadNew) X(ZGRC_ClearData)

#define LIBBIND_VELRPRT_FUNCTIONS(X)                                                          \
    X(ZGRR_GetVersion) X(ZGRR_Abort) X(ZGRR_CreatePlanList) X(ZGRR_ClosePlanList)

#define LIBBIND_VELEVEDT_FUNCTIONS(X) X(ZGRE_GetVersion) X(ZGRE_Abort)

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

// ---- The calls that take a path or a file or lock name ----------------------
// Each is the library function of the same name with the prefix dropped,
// taking the program's text: UTF-8, as the programs hold their paths and
// names. Each hands it on as its library reads it: the base, communication
// and event libraries read code page 1250, the report library takes its
// paths as they are. A path or name that its library could not be handed
// whole is not handed on as some other name: the call answers as for a file
// or folder that is not there (below). That is a text with a zero byte, and
// for the code page 1250 libraries also one with a character the code page
// lacks or with bytes that are no UTF-8. Texts built of code page 1250 bytes
// (a stem of ZGRB_TxtToName, a name read from a data file) are turned into
// the program's text before they come here, never passed as they are.

// ZGRB_SetDir: 0, or the system's error number (ENOENT for a path refused).
int32_t SetDir(std::string_view path);

// ZGRB_CreateLock of `area`/`name` under the holder text `holder` (stored
// in code page 1250, as the library keeps it). When the lock is refused
// (-1) and `previousHolder` is given, it receives the library's answer:
// the stored holder text over a field of kHolderRoom spaces. A refused area
// or name gives -1 and leaves `previousHolder` as it was.
constexpr size_t kHolderRoom = 255;
ZgrLockHandle CreateLock(std::string_view area, std::string_view name, std::string_view holder,
                         std::string* previousHolder = nullptr);

// ZGRB_GetPlanRange and ZGRB_AlignPlanRange: 1 for a path refused.
uint8_t GetPlanRange(std::string_view plan, int32_t* first, int32_t* last);
uint8_t AlignPlanRange(std::string_view plan, int32_t* from, int32_t* to);

// ZGRC_Read and ZGRC_ConvertData: 1 for a file name refused.
uint8_t Read(ZGRC_Link* link, uint8_t address, std::string_view fileName, const VelProgress* progress);
uint8_t ConvertData(std::string_view fileName, const VelProgress* progress);

// ZGRR_PersonalReport, ZGRR_AddPlan and ZGRR_Report: 1 for a path refused.
uint8_t PersonalReport(std::string_view base, int32_t card, std::string_view plan, int32_t from, int32_t to,
                       const uint8_t* mask, const VelProgress* progress);
uint8_t AddPlan(ZGRR_PlanList list, std::string_view plan, int32_t from, int32_t to);
uint8_t Report(std::string_view base, ZGRR_PlanList list, const uint8_t* mask, const VelProgress* progress);

// ZGRE_GetEvents, ZGRE_AddEvents, ZGRE_DelEvents and ZGRE_ExportEvents: 1
// for a path refused.
uint8_t GetEvents(std::string_view base, int32_t from, int32_t to, int32_t card, const uint8_t* readerMask,
                  const VelProgress* progress);
uint8_t AddEvents(std::string_view base, int32_t from, int32_t to, int32_t card);
uint8_t DelEvents(std::string_view base, int32_t from, int32_t to, int32_t card);
uint8_t ExportEvents(std::string_view file, int32_t from, int32_t to, const uint8_t* cardMask,
                     const uint8_t* readerMask, const VelProgress* progress);

} // namespace libbind
