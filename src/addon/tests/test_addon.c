/* A small add-on for the manager's tests. Built several times with
 * different behaviour:
 *   TEST_ADDON_INIT_RESULT   what NorvishAddonInit returns (default 0)
 *   TEST_ADDON_NO_HANDLE     leave out NorvishAddonHandle
 * Its handle answers "<hz>!" and "<py>"; a text starting with "slow" takes
 * a while. The Test* functions let the test look inside. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "norvish_addon.h"

#ifndef TEST_ADDON_INIT_RESULT
#define TEST_ADDON_INIT_RESULT 0
#endif

/* Counted on the manager's worker, polled by the test's thread. */
static _Atomic int calls;
static int finits;
static char lastHz[256];

int NorvishAddonInit(void) { return TEST_ADDON_INIT_RESULT; }

int NorvishAddonFinit(void) {
    ++finits;
    return 0;
}

#ifndef TEST_ADDON_NO_HANDLE
static char first[300];
static char second[300];
static char* results[2] = {first, second};

int NorvishAddonHandle(const char* py, const char* hz, norvish_addon_result* result) {
    ++calls;
    snprintf(lastHz, sizeof(lastHz), "%s", hz);
    if (strncmp(hz, "slow", 4) == 0) {
        struct timespec pause = {0, 300 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    if (strcmp(hz, "fail") == 0) return 7;
    snprintf(first, sizeof(first), "%s!", hz);
    snprintf(second, sizeof(second), "%s", py);
    result->result_num = 2;
    result->result_arr = results;
    return 0;
}
#endif

int TestAddonCalls(void) { return calls; }
int TestAddonFinits(void) { return finits; }
const char* TestAddonLastHz(void) { return lastHz; }
