// The exported functions of libvelrprt.so: thin wrappers over velrprt_core.
#include <new>

#include "velrprt.h"
#include "velrprt/engine.h"

// Gives each wrapper C linkage and default visibility so it is exported unmangled from the shared
// library.
#define VELRPRT_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the opaque handle of velrprt.h; the exports reach the C++ PlanList through its `list`
// member.
struct ZgrrPlanList {
    velrprt::PlanList list;
    explicit ZgrrPlanList(const uint8_t* table) : list(table) {}
};

VELRPRT_EXPORT uint8_t ZGRR_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber)
{
    // Each out-pointer may be null; only non-null ones are written, and the result is 0.
    if (major)
        *major = velrprt::kVersionMajor;
    if (minor)
        *minor = velrprt::kVersionMinor;
    if (interfaceNumber)
        *interfaceNumber = velrprt::kInterfaceNumber;
    return velrprt::kOk;
}

VELRPRT_EXPORT uint8_t ZGRR_Abort(void)
{
    // Only sets the shared abort flag; the running report checks it and returns 63 itself.
    velrprt::requestAbort();
    return velrprt::kOk;
}

VELRPRT_EXPORT uint8_t ZGRR_PersonalReport(const char* base, int32_t card, const char* plan,
                                           int32_t from, int32_t to, const uint8_t* mask,
                                           const VelProgress* progress)
{
    // Null paths give 1 before any std::string is built from them; card, period and mask pass
    // through unchecked.
    if (!base || !plan)
        return velrprt::kFileError;
    // Only std::bad_alloc is caught, as 3; the engine's own result codes pass through unchanged.
    try {
        velrprt::PersonalReportArgs args;
        args.base = base;
        args.card = card;
        args.plan = plan;
        args.from = from;
        args.to = to;
        args.mask = mask;
        args.progress = progress;
        return velrprt::personalReport(args);
    } catch (const std::bad_alloc&) {
        return velrprt::kNoMemory;
    }
}

VELRPRT_EXPORT uint8_t ZGRR_CreatePlanList(ZGRR_PlanList* list, const uint8_t* table)
{
    // A null out-pointer gives 3 without allocating anything.
    if (!list)
        return velrprt::kNoMemory;
    // The list allocates its tables in its constructor too: no exception may
    // leave a C function, so any allocation failure is result 3.
    try {
        *list = new ZgrrPlanList(table);
    } catch (const std::bad_alloc&) {
        *list = nullptr;
        return velrprt::kNoMemory;
    }
    return velrprt::kOk;
}

VELRPRT_EXPORT uint8_t ZGRR_AddPlan(ZGRR_PlanList list, const char* plan, int32_t from, int32_t to)
{
    // A null handle gives 3, checked before a null path, which gives 1.
    if (!list)
        return velrprt::kNoMemory;
    if (!plan)
        return velrprt::kFileError;
    try {
        return list->list.addPlan(plan, from, to);
    } catch (const std::bad_alloc&) {
        return velrprt::kNoMemory;
    }
}

VELRPRT_EXPORT uint8_t ZGRR_Report(const char* base, ZGRR_PlanList list, const uint8_t* mask,
                                   const VelProgress* progress)
{
    // Same order: null handle 3, then null base 1.
    if (!list)
        return velrprt::kNoMemory;
    if (!base)
        return velrprt::kFileError;
    try {
        return list->list.report(base, mask, progress);
    } catch (const std::bad_alloc&) {
        return velrprt::kNoMemory;
    }
}

VELRPRT_EXPORT uint8_t ZGRR_ClosePlanList(ZGRR_PlanList list)
{
    // Deleting null does nothing; otherwise the PlanList and its tables are destroyed.
    delete list;
    return velrprt::kOk;
}
