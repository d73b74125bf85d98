// Controls of the fake handwriting engine built for the module's handwriting
// tests. It exports the Inkra_ interface, writes every call into a journal
// and answers recognitions with scripted candidates.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Journal lines, each ending in "\n", e.g. "SetWritingArea 1 2 30 40".
const char* FakeInkra_Journal(void);
// Makes the named entry point (e.g. "Inkra_LoadFSTMem") fail with `code`
// from now on; 0 makes it work again. Inkra_GetRecogResult returns the code
// as its count.
void FakeInkra_Fail(const char* entryPoint, int code);
// What Inkra_GetRecogResult copies: the first `count` of `units` (as many as
// the caller's buffer takes), and `count` returned.
void FakeInkra_SetResult(const uint16_t* units, int64_t count);
// The points of every Inkra_ProcessPoints call since the last reset.
int64_t FakeInkra_PointCount(void);
void FakeInkra_Point(int64_t index, int16_t* x, int16_t* y);
// Clears the journal, the failures, the result and the points.
void FakeInkra_Reset(void);

#ifdef __cplusplus
}
#endif
