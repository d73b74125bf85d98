/*
 * The handwriting engine's C interface (libscrivo.so).
 *
 * Life cycle, as the input-method module drives it:
 *
 *   Inkra_Init(model, size)            model bytes of "wrelk.dat"
 *   Inkra_LoadFSTMem(&blocks)          the five dictionary blocks
 *   Inkra_SetParam(...)                language, candidate count, mode, features
 *   then per request:
 *     Inkra_SetParam(Inkra_PARAM_RECOGMANNER, manner)
 *     Inkra_InitRealTimeRecog()        opens a recognition (drops any open one)
 *     Inkra_SetWritingArea(&rect)
 *     Inkra_ProcessPoints(points, n)   appends ink; later requests may add
 *                                      more without reopening
 *     Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status)
 *     Inkra_GetRecogResult(buf, cap, &count, 0)
 *     Inkra_ExitRealTimeRecog(0)       closes it (harmless when none is open)
 *   Inkra_UnLoadFSTMem()
 *   Inkra_Exit()
 *
 * Every call but Inkra_Init, Inkra_ExitRealTimeRecog, Inkra_UnLoadFSTMem and
 * Inkra_Exit needs a model, and answers Inkra_ERR_NOT_INITIALISED without one.
 * Every call is serialised inside the library; calls from several threads are
 * safe but see one shared state (one model, one open recognition).
 *
 * Memory: the model block given to Inkra_Init is used in place. It must stay
 * alive and unchanged as long as any call other than Inkra_Init or Inkra_Exit
 * may come; those two drop the old model without reading it. So a caller
 * retrying a load may free or replace its copy of the model and then call
 * Inkra_Init again, but must make no other call in between. The dictionary
 * blocks of Inkra_LoadFSTMem are not kept: they may be freed when the call
 * returns.
 *
 * Results: every function returns 0 (Inkra_OK) on success or one of the
 * negative Inkra_ERR_* codes below; Inkra_GetRecogResult returns a unit count
 * or a negative code.
 */
#ifndef WENLORA_HWR_INKRA_H
#define WENLORA_HWR_INKRA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define INKRA_API __attribute__((visibility("default")))
#else
#define INKRA_API
#endif

typedef int Inkra_RET;

/* One ink point. The point (-1, -1) ends the stroke in progress. */
typedef struct Inkra_POINT_T {
    int16_t x;
    int16_t y;
} Inkra_POINT_T;

/* The writing area. An inverted area (left > right or top > bottom, as the
 * bounding box of points that are all stroke ends) is accepted and means
 * "unknown": the recogniser always measures the ink itself. */
typedef struct Inkra_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} Inkra_RECT;

/* The five dictionary blocks, each a (data, size) pair. This recogniser
 * checks that each pointer is valid for its size and otherwise ignores them. */
typedef struct INKRA_FST_PARAM {
    const void* syllableTableData;
    uint64_t syllableTableSize;
    const void* symbolMapData;
    uint64_t symbolMapSize;
    const void* mainDictData;
    uint64_t mainDictSize;
    const void* nocommonDictData;
    uint64_t nocommonDictSize;
    const void* tradSimpleData;
    uint64_t tradSimpleSize;
} INKRA_FST_PARAM;

typedef enum Inkra_PARAM {
    Inkra_PARAM_LANGUAGE = 0,     /* Inkra_LANGUAGE_SIMPLIFIED_CHINESE only */
    Inkra_PARAM_RECOGMODE = 1,    /* Inkra_RECOGMODE_STANDARD only */
    Inkra_PARAM_RECOGMANNER = 2,  /* Inkra_MANNER_SINGLE_CHAR or Inkra_MANNER_LINE */
    Inkra_PARAM_RECOGLM = 3,      /* 0 or 1; accepted, no effect */
    Inkra_PARAM_FEATURE_TYPE = 4, /* Inkra_FEATURE_TYPE_STROKES only */
    Inkra_PARAM_MAXCANDNUM = 5    /* 1 .. Inkra_MAX_CANDNUM_LIMIT, default 10 */
} Inkra_PARAM;

/* Values of Inkra_SetParam. */
#define Inkra_LANGUAGE_SIMPLIFIED_CHINESE 0x8000010FULL
#define Inkra_RECOGMODE_STANDARD 1
#define Inkra_FEATURE_TYPE_STROKES 2
/* One character per recognition: the candidates are single characters. */
#define Inkra_MANNER_SINGLE_CHAR 4096
/* A line of characters written side by side, left to right: the ink is split
 * into characters at horizontal gaps and the candidates are whole lines. */
#define Inkra_MANNER_LINE 8193
#define Inkra_DEFAULT_CANDNUM 10
#define Inkra_MAX_CANDNUM_LIMIT 32

/* Inkra_UpdateRecogResult: the first three are accepted as the mode (all of
 * them recognise every stroke received so far, the unfinished one included);
 * the last two come back in the status. */
typedef enum Inkra_RECOGNITION_FLAG {
    Inkra_RECOGNITION_PROGRESSIVE = 1,
    Inkra_RECOGNITION_CONSERVATIVE = 2,
    Inkra_RECOGNITION_AGGRESSIVE = 4,
    Inkra_RECOGNITION_UPDATED = 256,  /* the candidates differ from the last update */
    Inkra_RECOGNITION_FINISHED = 512  /* every point received has been recognised */
} Inkra_RECOGNITION_FLAG;

/* Limits on ink: a larger Inkra_ProcessPoints call, or one that would take the
 * open recognition past the total, is refused with Inkra_ERR_TOO_MANY_POINTS
 * and adds nothing. */
#define Inkra_MAX_POINTS_PER_CALL 20000
#define Inkra_MAX_POINTS_PER_RECOGNITION 100000

enum {
    Inkra_OK = 0,
    Inkra_ERR_INVALID_ARGUMENT = -101, /* null pointer, zero size, bad flags */
    Inkra_ERR_NOT_INITIALISED = -102,  /* no model: Inkra_Init missing or failed */
    Inkra_ERR_BAD_MODEL = -103,        /* the model block is not a usable model */
    Inkra_ERR_INVALID_PARAM = -104,    /* unknown parameter or value */
    Inkra_ERR_NOT_STARTED = -105,      /* no open recognition */
    Inkra_ERR_TOO_MANY_POINTS = -106,
    Inkra_ERR_RECOGNITION = -107,      /* the classifier failed */
    Inkra_ERR_OUT_OF_MEMORY = -108,
    Inkra_ERR_INTERNAL = -109
};

/* Opens the model (bytes used in place, see above). Again without Inkra_Exit:
 * the old model and any open recognition are dropped first; on failure the
 * library is left without a model. Parameters keep their values. */
INKRA_API Inkra_RET Inkra_Init(const void* modelData, uint64_t modelSize);
INKRA_API Inkra_RET Inkra_LoadFSTMem(const INKRA_FST_PARAM* blocks);
INKRA_API Inkra_RET Inkra_SetParam(Inkra_PARAM param, uint64_t value);
/* Opens a recognition with no ink; an open one is dropped first. */
INKRA_API Inkra_RET Inkra_InitRealTimeRecog(void);
INKRA_API Inkra_RET Inkra_SetWritingArea(const Inkra_RECT* area);
/* Appends points to the open recognition; with none open, opens one first.
 * A stroke not ended by (-1, -1) stays open and the next call continues it. */
INKRA_API Inkra_RET Inkra_ProcessPoints(const Inkra_POINT_T* points, uint64_t count);
/* Recognises all ink of the open recognition with the current manner and
 * candidate count; status (may be null) receives Inkra_RECOGNITION_* bits. */
INKRA_API Inkra_RET Inkra_UpdateRecogResult(int mode, uint64_t* status);
/* Copies the candidates of the last update into buffer as UCS-2: each
 * candidate followed by one zero unit, best first. A candidate that does not
 * fit whole (with its zero) is left out with every one after it, so the count
 * never exceeds capacity and every candidate copied is terminated. Returns the
 * number of units written (0: no candidate), or a negative code. count (may be
 * null) receives the number of candidates written. options must be 0. */
INKRA_API int64_t Inkra_GetRecogResult(uint16_t* buffer, uint64_t capacity, uint64_t* count,
                                       int32_t options);
/* Closes the open recognition; 0 also when none is open. options must be 0. */
INKRA_API Inkra_RET Inkra_ExitRealTimeRecog(int32_t options);
/* Forgets the dictionary blocks; 0 also when none are loaded. */
INKRA_API Inkra_RET Inkra_UnLoadFSTMem(void);
/* Drops the model, the blocks and any open recognition; parameters return to
 * their defaults. 0 also when nothing is loaded. */
INKRA_API Inkra_RET Inkra_Exit(void);

#ifdef __cplusplus
}
#endif

#endif /* WENLORA_HWR_INKRA_H */
