/* velrprt: the report engine. Evaluates the events of one card or of all
 * cards against their work plans and writes the report files <base>.RPT,
 * <base>.SPC and <base>.SUM. Every function returns a one-byte result code
 * (0 success). */
#ifndef ZELVARO_VELRPRT_H
#define ZELVARO_VELRPRT_H

#include <stdint.h>

#include "platform/progress.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An opaque plan list: one group report's cards, plans and states. */
typedef struct ZgrrPlanList* ZGRR_PlanList;

/* Writes 1, 6 and 4 (major, minor, interface). */
uint8_t ZGRR_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber);

/* Asks the running report to stop; it returns 63 at its next progress
 * update or while waiting for a busy event file. */
uint8_t ZGRR_Abort(void);

/* One card's report over [from, to) against the plan file `plan`: one record
 * per day in <base>.RPT, suspect events in <base>.SPC, sums and averages in
 * <base>.SUM. `mask` holds 251 bytes (reader 0 = manually added events);
 * `progress` may be null. */
uint8_t ZGRR_PersonalReport(const char* base, int32_t card, const char* plan, int32_t from,
                            int32_t to, const uint8_t* mask, const VelProgress* progress);

/* `table` holds 1000 bytes: byte c is the plan index (1..255) of card c,
 * 0 when card c is not reported. The table is copied. */
uint8_t ZGRR_CreatePlanList(ZGRR_PlanList* list, const uint8_t* table);

/* Loads the plan of the next index (1, 2, 3 ...) for the period [from, to). */
uint8_t ZGRR_AddPlan(ZGRR_PlanList list, const char* plan, int32_t from, int32_t to);

/* Evaluates every card of the list in one pass over the events: one total
 * record per card in <base>.RPT, the suspect events of all cards in
 * <base>.SPC. A list serves one report. */
uint8_t ZGRR_Report(const char* base, ZGRR_PlanList list, const uint8_t* mask,
                    const VelProgress* progress);

/* Frees the list; a null list does nothing. Always 0. */
uint8_t ZGRR_ClosePlanList(ZGRR_PlanList list);

#ifdef __cplusplus
}
#endif

#endif
