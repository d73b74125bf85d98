/*
 * The phonetic engine libzorath.so as its callers see it: the records and
 * enumerations that cross the boundary and the 18 exported entry points.
 *
 * The module loads the library at run time and looks every entry point up by
 * name, so the typedefs ZorFn_* below name the pointer types it needs. Every
 * entry point returns 0 on success and non-zero on failure.
 *
 * Text: "uint16 text" is UTF-16 (BMP only, so one unit per character) without
 * a terminator unless a field says otherwise; its length travels beside it.
 *
 * This header is plain C and includes nothing but <stdint.h>, so it can share
 * a translation unit with any framework's headers.
 */
#ifndef WENLORA_SDK_ZORATH_API_H
#define WENLORA_SDK_ZORATH_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles: the engine object and one composition instance. */
typedef struct ZorInterface ZorInterface;
typedef struct ZorInstHandle ZorInstHandle;

/* ---- Enumerations (32-bit) ------------------------------------------- */

typedef enum ControlType {
    CTRL_START = 0,
    CTRL_START_PROCESSING = 1,
    CTRL_EXPAND_UNCOMMON = 2,
    CTRL_CHOOSE_WORD = 3,
    CTRL_CHOOSE_PINYIN = 4,
    CTRL_CHOOSE_ENGWORD = 5,
    CTRL_SINGER_WORD_FILTER = 6,
    CTRL_SET_CONTENT = 7,
    CTRL_SET_RESERVED_STATE = 8,
    CTRL_STOP_PROCESSING = 9,
    CTRL_TIME_OUT = 10,
    CTRL_STOP = 11
} ControlType;

typedef enum KeyParamType {
    KP_KEY = 0,  /* a key typed: appended to the buffer */
    KP_EDIT = 1  /* an edit at edit_pos: insert the label, or 8 deletes */
} KeyParamType;

typedef enum GetResultType {
    GET_RLT_FILTERPY = 0,
    GET_RLT_WORD = 1,
    GET_RLT_WORDSCORE = 2,
    GET_RLT_PINYINSTR = 3,
    GET_RLT_DISPLAYINFO = 4
} GetResultType;

typedef enum GetResultFlag {
    GET_ALL_COUNT = 0,
    GET_INDEX_RLT = 1,
    GET_CHOOSE_RLT = 2
} GetResultFlag;

typedef enum WordType {
    WORD_OUTCODE = 0, /* ordinary text */
    WORD_INCODE = 1   /* the engine's internal code (ResultWord.intercode) */
} WordType;

typedef enum CodeCvtType {
    SIMPLE_TO_TRAD = 1,
    TRAD_TO_SIMPLE = 2
} CodeCvtType;

/* Values of the "par_param_method" parameter. */
typedef enum InputMethod {
    U_STROKE = 2,
    WB_26 = 0x10104,
    PY_26 = 0x10109,
    DP_26 = 0x10118,
    CORRECT = 0x20000 /* OR-ed onto PY_26 or DP_26 */
} InputMethod;

/* Bits of the "ipt_param_fuzzypy" parameter. */
typedef enum FuzzypyType {
    FUZZY_NONE = 0,
    FUZZY_ZH_Z = 0x1,
    FUZZY_Z_ZH = 0x2,
    FUZZY_CH_C = 0x4,
    FUZZY_C_CH = 0x8,
    FUZZY_SH_S = 0x10,
    FUZZY_S_SH = 0x20,
    FUZZY_F_H = 0x40,
    FUZZY_H_F = 0x80,
    FUZZY_L_N = 0x100,
    FUZZY_N_L = 0x200,
    FUZZY_ANG_AN = 0x400,
    FUZZY_AN_ANG = 0x800,
    FUZZY_ENG_EN = 0x1000,
    FUZZY_EN_ENG = 0x2000,
    FUZZY_ING_IN = 0x4000,
    FUZZY_IN_ING = 0x8000,
    FUZZY_AZ2az = 0x10000,
    FUZZY_L_R = 0x100000,
    FUZZY_R_L = 0x200000,
    FUZZY_K_G = 0x400000,
    FUZZY_G_K = 0x800000,
    FUZZY_A = 0x1000000,
    FUZZY_E = 0x2000000,
    FUZZY_OU_O = 0x4000000,
    FUZZY_JIANPIN = 0x8000000
} FuzzypyType;

/* Bits of WordNode.flaginfo. */
typedef enum WordFlags {
    WORDFLAGS_ZN_EN = 0x1,
    WORDFLAGS_EN = 0x2,
    WORDFLAGS_SEQUENCECORRECT = 0x4,
    WORDFLAGS_HAVE_NUM = 0x8,
    WORDFLAGS_MA_MIX = 0x4000,
    WORDFLAGS_UASSOCIATE = 0x8000,
    WORDFLAGS_RESERVED = 0x10000,
    WORDFLAGS_FUZZYED = 0x20000,
    WORDFLAGS_ASSOCIATE = 0x40000,
    WORDFLAGS_CORRECTED = 0x80000,
    WORDFLAGS_FULLMATCH = 0x100000,
    WORDFLAGS_MAINSENTENCE = 0x200000,
    WORDFLAGS_RNN = 0x400000,
    WORDFLAGS_ERRTIP = 0x800000,
    WORDFLAGS_SENTHEAD = 0x1000000
} WordFlags;

typedef enum ResType {
    RESID_SYMBOL_MAP = 0,
    RESID_SYLLABLE_TABLE = 1,
    RESID_STROKE = 2,
    RESID_SEQUENCE_CORRECT = 3,
    RESID_MAIN_DICT = 4,
    RESID_NONCOMMON_DICT = 5,
    RESID_BIG_DICT = 6,
    RESID_ENG_DICT = 7,
    RESID_MAINENG_DICT = 8,
    RESID_BIGDENG_DICT = 9,
    RESID_HOT_DICT = 10,
    RESID_POEM_DICT = 11,
    RESID_ERRPY_DICT = 12,
    RESID_KENLM_DICT = 13,
    RESID_USER_DICT = 14,
    RESID_UASS_DICT = 15,
    RESID_EMOJI = 16,
    RESID_CUSTOM = 17,
    RESID_BLACKLIST = 18,
    RESID_UNI_PINYIN = 19,
    RESID_TRAD_SIMPLE = 20,
    RESID_CONTACT_NAME = 21,
    RESID_RNN = 22,
    RESID_CLASS_DICT = 23,
    RESID_MAX_CLASS_DICT = 87,
    RESID_COUNT = 88
} ResType;

typedef enum ResLoadType {
    RES_LOAD_BIN = 0,
    RES_LOAD_TXT = 1,
    RES_LOAD_TXT_UNICODE = 2
} ResLoadType;

typedef enum ResSaveType {
    RES_SAVE_BIN = 0,
    RES_SAVE_TXT = 1
} ResSaveType;

typedef enum ResModifyType {
    RES_ADD = 0,
    RES_DEL = 1,
    RES_CLEAR = 2
} ResModifyType;

/* ---- Records ---------------------------------------------------------- */

/* One resource handed over as bytes; the caller keeps the block alive until
 * the resource is unloaded. (res_type_id, res_str_id) identifies it. */
typedef struct ResLoadParam {
    ResType res_type_id;
    const char* res_str_id;
    const char* memory;
    uint64_t memorysize;
} ResLoadParam;

typedef struct ResUnLoadParam {
    ResType res_type_id;
    const char* res_str_id;
} ResUnLoadParam;

/* Two-pass save: memory null and memorysize -1 asks for the size; then a
 * buffer of that size is filled. */
typedef struct ResSaveParam {
    ResType res_type_id;
    const char* res_str_id;
    char* memory;
    int32_t memorysize;
} ResSaveParam;

/* Head of a modify block; the record (ModifyUserDictParam or
 * ModifyCustomParam) follows it in the same block, ext_size bytes long. */
typedef struct ResModifyParam {
    ResType res_type_id;
    int32_t ext_size;
} ResModifyParam;

typedef struct ModifyUserDictParam {
    const uint16_t* word;
    int32_t word_len;     /* units */
    WordType word_type;
    int32_t context_type;
} ModifyUserDictParam;

typedef struct ModifyCustomParam {
    const uint8_t* key;   /* UTF-8 bytes */
    int32_t key_len;      /* bytes */
    const uint16_t* value;
    int32_t value_len;    /* units */
    int32_t pos;          /* 1-based place in the candidate list */
} ModifyCustomParam;

typedef struct KeyLabel {
    uint16_t label;
    int32_t xcoord;
    int32_t ycoord;
    int32_t label_flag;
} KeyLabel;

typedef struct KeyParam {
    KeyParamType key_type;
    int16_t key_num;
    int16_t edit_pos;
    KeyLabel* key_label;  /* key_num labels */
} KeyParam;

typedef struct ControlParam {
    ControlType ctrl_type;
    int32_t select_pos;
    const uint16_t* word; /* CTRL_SET_CONTENT only, may be null */
    int32_t word_len;
} ControlParam;

typedef struct GetResultParam {
    GetResultType type;
    int32_t ext_size;     /* byte size of the ResultWord that follows */
} GetResultParam;

typedef struct WordNode {
    uint32_t flaginfo;    /* WordFlags bits */
    uint16_t context;
    uint16_t location;
    uint16_t uvalue;
    uint16_t pad;
} WordNode;

typedef struct ResultWord {
    GetResultFlag rltflag;
    int32_t index;            /* GET_ALL_COUNT: the count; else the index */
    uint16_t pinyin[64];      /* zero-terminated reading, one char per key */
    uint16_t intercode[64];   /* zero-terminated internal code */
    uint16_t unicode[64];     /* zero-terminated text */
    WordNode word_node;
} ResultWord;

typedef struct GetRltParWord {
    GetResultParam paramhead;
    ResultWord rltword;
} GetRltParWord;

typedef struct InWordParam {
    const uint16_t* input;
    int32_t in_len;
} InWordParam;

typedef struct OutWordParam {
    uint16_t* output;
    int32_t out_len;      /* capacity in units, terminator included */
} OutWordParam;

typedef struct SimpleToTradParam {
    CodeCvtType cvt_type;
    const uint16_t* input;
    int32_t in_len;
} SimpleToTradParam;

typedef struct WordAssociateParam {
    const uint16_t* word;
    int32_t word_len;
    WordType word_type;
    int32_t prefix_len;
} WordAssociateParam;

/* ---- Entry points ------------------------------------------------------ */

#if defined(__GNUC__)
#define ZORATH_EXPORT __attribute__((visibility("default")))
#else
#define ZORATH_EXPORT
#endif

/* Engine life cycle. resourceDir is a writable folder of the engine's own. */
ZORATH_EXPORT int Zor_Create(ZorInterface** engine, const char* resourceDir);
ZORATH_EXPORT int Zor_Destory(ZorInterface* engine);

/* Composition instances. */
ZORATH_EXPORT int Zor_CreateInst(ZorInterface* engine, ZorInstHandle** inst);
ZORATH_EXPORT int Zor_DestoryInst(ZorInterface* engine, ZorInstHandle* inst);

/* Parameters of one instance: "par_param_method", "par_param_submethod",
 * "ipt_param_fuzzypy"; the value is decimal text. */
ZORATH_EXPORT int Zor_SetParam(ZorInterface* engine, ZorInstHandle* inst,
                               const char* key, const char* value);
/* Writes the parameter's decimal text (zero-terminated) into value. */
ZORATH_EXPORT int Zor_GetParam(ZorInterface* engine, ZorInstHandle* inst,
                               const char* key, char* value, int32_t valueSize);

/* Instance operations. */
ZORATH_EXPORT int Zor_Control(ZorInstHandle* inst, ControlParam* param, int32_t* status);
ZORATH_EXPORT int Zor_ProcessKeys(ZorInstHandle* inst, KeyParam* param, int32_t* status);
ZORATH_EXPORT int Zor_GetResult(ZorInstHandle* inst, GetResultParam* param);
ZORATH_EXPORT int Zor_WordAssociation(ZorInstHandle* inst, WordAssociateParam* param);

/* Utilities. */
ZORATH_EXPORT int Zor_UtilWordToPinyin(ZorInterface* engine, InWordParam* in, OutWordParam* out);
ZORATH_EXPORT int Zor_UtilSimpleToTrad(ZorInterface* engine, SimpleToTradParam* in,
                                       OutWordParam* out);
/* The reading of a word, spelled as Zor_UtilWordToPinyin spells it. */
ZORATH_EXPORT int Zor_PhoneNotation(ZorInterface* engine, InWordParam* in, OutWordParam* out);

/* Resources. */
ZORATH_EXPORT int Zor_ResLoad(ZorInterface* engine, ResLoadParam* param, ResLoadType type);
ZORATH_EXPORT int Zor_ResUnLoad(ZorInterface* engine, ResUnLoadParam* param);
ZORATH_EXPORT int Zor_ResSave(ZorInterface* engine, ResSaveParam* param, ResSaveType type);
ZORATH_EXPORT int Zor_ResModify(ZorInterface* engine, ResModifyParam* param, ResModifyType type);
/* *loaded becomes 1 when a resource of that type and name is loaded, else 0. */
ZORATH_EXPORT int Zor_ResQuery(ZorInterface* engine, ResType type, const char* name,
                               int32_t* loaded);

/* Pointer types for run-time lookup. */
typedef int (*ZorFn_Create)(ZorInterface**, const char*);
typedef int (*ZorFn_Destory)(ZorInterface*);
typedef int (*ZorFn_CreateInst)(ZorInterface*, ZorInstHandle**);
typedef int (*ZorFn_DestoryInst)(ZorInterface*, ZorInstHandle*);
typedef int (*ZorFn_SetParam)(ZorInterface*, ZorInstHandle*, const char*, const char*);
typedef int (*ZorFn_GetParam)(ZorInterface*, ZorInstHandle*, const char*, char*, int32_t);
typedef int (*ZorFn_Control)(ZorInstHandle*, ControlParam*, int32_t*);
typedef int (*ZorFn_ProcessKeys)(ZorInstHandle*, KeyParam*, int32_t*);
typedef int (*ZorFn_GetResult)(ZorInstHandle*, GetResultParam*);
typedef int (*ZorFn_WordAssociation)(ZorInstHandle*, WordAssociateParam*);
typedef int (*ZorFn_UtilWordToPinyin)(ZorInterface*, InWordParam*, OutWordParam*);
typedef int (*ZorFn_UtilSimpleToTrad)(ZorInterface*, SimpleToTradParam*, OutWordParam*);
typedef int (*ZorFn_PhoneNotation)(ZorInterface*, InWordParam*, OutWordParam*);
typedef int (*ZorFn_ResLoad)(ZorInterface*, ResLoadParam*, ResLoadType);
typedef int (*ZorFn_ResUnLoad)(ZorInterface*, ResUnLoadParam*);
typedef int (*ZorFn_ResSave)(ZorInterface*, ResSaveParam*, ResSaveType);
typedef int (*ZorFn_ResModify)(ZorInterface*, ResModifyParam*, ResModifyType);
typedef int (*ZorFn_ResQuery)(ZorInterface*, ResType, const char*, int32_t*);

/* Names of the parameters. */
#define ZOR_PARAM_METHOD "par_param_method"
#define ZOR_PARAM_SUBMETHOD "par_param_submethod"
#define ZOR_PARAM_FUZZY "ipt_param_fuzzypy"

#ifdef __cplusplus
}
#endif

#endif /* WENLORA_SDK_ZORATH_API_H */
