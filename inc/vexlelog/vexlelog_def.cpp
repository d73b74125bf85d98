/*
 * Defines the level tags and the word tables that turn words into level and style masks.
 */
#include "vexlelog_def.h"

const char* const VEXLELOG_LVLSTRS[10] = {"UNK", "CRT", "ERR", "WAN", "INF",
                                          "VBS", "DBG", "PRF", "TRC", "SPK"};

// "warning" gives mask 7, with crit and error included, not the single bit 4.
const token_map<int> VEXLELOG_LEVEL_WORDS[] = {
    {lgl_low, "low,warning"},
    {lgl_normal, "normal,medium,info"},
    {lgl_detail, "detail,debug"},
    {lgl_all, "all,full"},
    {lgl_none, "none"},
    {0, nullptr},
};

const token_map<int> VEXLELOG_STYLE_WORDS[] = {
    {lgs_short, "short,simple"},
    {lgs_long, "long,normal"},
    {lgs_all, "all,full"},
    {lgs_none, "none"},
    {0, nullptr},
};
