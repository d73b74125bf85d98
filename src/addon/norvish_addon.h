/* The interface every add-on library exports (C linkage), by these names:
 *   int NorvishAddonInit(void);     once after loading; 0 = ready
 *   int NorvishAddonFinit(void);    once when the manager shuts down
 *   int NorvishAddonHandle(const char* py, const char* hz, norvish_addon_result* result);
 *                                   results for the pinyin `py` and the Chinese
 *                                   text `hz` (UTF-8); 0 = success
 * The add-on owns the memory of its results until its next call; the manager
 * copies the texts. */
#ifndef NORVISH_ADDON_H
#define NORVISH_ADDON_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _norvish_addon_result {
    int result_num;     /* number of results */
    char** result_arr;  /* result_num NUL-terminated texts */
} norvish_addon_result;

typedef int (*Proc_NorvishAddonInit)(void);
typedef int (*Proc_NorvishAddonFinit)(void);
typedef int (*Proc_NorvishAddonHandle)(const char* py, const char* hz, norvish_addon_result* result);

#ifdef __cplusplus
}
#endif

#endif
