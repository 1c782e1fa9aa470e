/* A progress-bar handle as the service libraries take it: a context and three
 * callbacks. A null handle means no bar and no pump. Plain C so the public
 * library headers can include it. */
#ifndef ZELVARO_PLATFORM_PROGRESS_H
#define ZELVARO_PLATFORM_PROGRESS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VelProgress {
    void* context;
    /* Sets the bar's range; positions outside it are clamped by the bar. */
    void (*setRange)(void* context, int32_t minimum, int32_t maximum);
    void (*setPosition)(void* context, int32_t position);
    /* Processes pending window events (the caller's cancel button may call
     * the library's abort function from here). */
    void (*pump)(void* context);
} VelProgress;

#ifdef __cplusplus
}

namespace platform {
// Null-safe calls for library code.
inline void progressRange(const VelProgress* p, int32_t lo, int32_t hi)
{
    if (p && p->setRange)
        p->setRange(p->context, lo, hi);
}
inline void progressPosition(const VelProgress* p, int32_t pos)
{
    if (p && p->setPosition)
        p->setPosition(p->context, pos);
}
inline void progressPump(const VelProgress* p)
{
    if (p && p->pump)
        p->pump(p->context);
}
} // namespace platform
#endif

#endif
