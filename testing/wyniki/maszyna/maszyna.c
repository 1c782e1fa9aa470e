/* The machine a program under test sees, as the test sets it: preloaded
 * (LD_PRELOAD) into the program.
 *
 * The wall clock: when the environment names a start in ZELVARO_ZEGAR
 * (seconds since 1970, UTC), the wall clock starts at that second at its
 * first reading and runs on with the monotonic clock, so the dates a program
 * prints or proposes are the same on every run while its waits still see
 * time pass. Without the variable the real clock is read. The monotonic
 * clocks are never touched.
 *
 * The printers: none. The printer list comes from the print system, which
 * may also find printers on the network; the choices stored by index in the
 * programs' settings files would change with it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

static clock_gettime_fn real_clock_gettime(void)
{
    static clock_gettime_fn real;
    if (!real)
        real = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
    return real;
}

/* The set wall time now; 0 when no start is set. */
static int set_time(struct timespec* ts)
{
    static int known;
    static long long start;
    static struct timespec begin;
    if (!known) {
        const char* v = getenv("ZELVARO_ZEGAR");
        start = v && *v ? atoll(v) : -1;
        if (start >= 0)
            real_clock_gettime()(CLOCK_MONOTONIC, &begin);
        known = 1;
    }
    if (start < 0)
        return 0;
    struct timespec now;
    real_clock_gettime()(CLOCK_MONOTONIC, &now);
    long long ns = (now.tv_sec - begin.tv_sec) * 1000000000LL + (now.tv_nsec - begin.tv_nsec);
    ts->tv_sec = (time_t)(start + ns / 1000000000LL);
    ts->tv_nsec = (long)(ns % 1000000000LL);
    return 1;
}

int clock_gettime(clockid_t id, struct timespec* ts)
{
    if ((id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE) && set_time(ts))
        return 0;
    return real_clock_gettime()(id, ts);
}

int gettimeofday(struct timeval* restrict tv, void* restrict tz)
{
    struct timespec ts;
    if (tz) {
        struct timezone* z = (struct timezone*)tz;
        z->tz_minuteswest = 0;
        z->tz_dsttime = 0;
    }
    if (!set_time(&ts))
        real_clock_gettime()(CLOCK_REALTIME, &ts);
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = (suseconds_t)(ts.tv_nsec / 1000);
    return 0;
}

time_t time(time_t* t)
{
    struct timespec ts;
    if (!set_time(&ts))
        real_clock_gettime()(CLOCK_REALTIME, &ts);
    if (t)
        *t = ts.tv_sec;
    return ts.tv_sec;
}

/* The print system's list of destinations (cups_dest_t, not needed here):
 * empty. */
int cupsGetDests(void** dests)
{
    *dests = NULL;
    return 0;
}

int cupsGetDests2(void* http, void** dests)
{
    (void)http;
    *dests = NULL;
    return 0;
}

void* cupsGetNamedDest(void* http, const char* name, const char* instance)
{
    (void)http;
    (void)name;
    (void)instance;
    return NULL;
}
