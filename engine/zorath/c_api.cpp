// The exported entry points. Every call takes the one engine lock (the
// backend is not thread-safe and the host calls from several threads),
// checks its handles and records, and turns every exception into a
// non-zero result: nothing thrown may cross into the host.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "engine.h"
#include "instance.h"
#include "intercode.h"
#include "log.h"
#include "sdk/zorath_api.h"
#include "utf16_text.h"

// What an engine handle points to. Callers hold only the raw pointer; it counts as valid while it
// is in liveEngines(), which Zor_Create adds it to and Zor_Destory removes it from.
struct ZorInterface {
    explicit ZorInterface(const std::string& dir) : engine(dir) {}
    zorath::Engine engine;
};

// An instance handle, tied for life to the engine that made it. The owner is borrowed, never
// deleted through this struct; Zor_DestoryInst compares it with the engine passed in, and
// Zor_Destory uses it to find the instances it must delete first.
struct ZorInstHandle {
    ZorInstHandle(ZorInterface* iface, zorath::Engine& engine) : owner(iface), instance(engine) {}
    ZorInterface* owner;
    zorath::Instance instance;
};

namespace {

using namespace zorath;

// Units in each text field of a ResultWord, the last one left for the terminator: fillResult()
// cuts to 63.
constexpr size_t kResultUnits = 64;
constexpr int32_t kMaxTextUnits = 4096;  // longest text accepted from a caller

// Made on first use and never destroyed: a caller may still stop its
// engine from an exit handler that runs after the library's own static
// objects are gone (a process that exits without unloading its add-ons).
std::recursive_mutex& engineLock() {
    // Recursive, so a thread already inside one entry point can enter another without blocking on
    // itself.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}
std::set<const ZorInterface*>& liveEngines() {
    // Touched only from bodies run by guarded(), since the set has no lock of its own.
    static auto* engines = new std::set<const ZorInterface*>;
    return *engines;
}
std::set<const ZorInstHandle*>& liveInstances() {
    static auto* instances = new std::set<const ZorInstHandle*>;
    return *instances;
}

// Looks the pointer up by value and never reads through it, so a handle already destroyed can be
// refused without touching freed memory. Call it before any use of the handle.
bool liveEngine(const ZorInterface* e) { return e && liveEngines().count(e); }
bool liveInstance(const ZorInstHandle* i) { return i && liveInstances().count(i); }

// Runs the body under the engine lock and hands back its result code. Both handlers log and fall
// through to kBackendFailure, so a caller cannot tell one exception from another except in the
// log. Checks that need the live sets belong inside the body, where the lock is held.
template <typename F>
int guarded(const char* what, F&& body) {
    std::lock_guard<std::recursive_mutex> guard(engineLock());
    try {
        return body();
    } catch (const std::exception& e) {
        logError("%s failed: %s", what, e.what());
    } catch (...) {
        logError("%s failed", what);
    }
    return kBackendFailure;
}

std::u16string callerText(const uint16_t* units, int32_t len) {
    // Longer text is cut, not refused: 5000 units become the first 4096 and the call goes on.
    if (len > kMaxTextUnits) len = kMaxTextUnits;
    return fromUnits(units, len);
}

// Folds capitals to lower case, so 'Q' becomes 'q', and passes other labels below 0x80 through. A
// label from 0x80 up becomes 0, which is still handed on as a key rather than dropped.
char keyFromLabel(uint16_t label) {
    if (label >= 'A' && label <= 'Z') return static_cast<char>(label - 'A' + 'a');
    return label < 0x80 ? static_cast<char>(label) : 0;
}

// Copies a candidate into the caller's record, cutting each text to fit. It leaves rltflag alone,
// as the record is also the request. The index comes by value because callers pass the field of
// the very record being overwritten.
void fillResult(const Candidate& c, int32_t index, ResultWord& out) {
    out.index = index;
    std::u16string reading(c.reading.begin(), c.reading.end());
    copyToBuffer(std::u16string_view(reading).substr(0, kResultUnits - 1), out.pinyin, kResultUnits);
    copyToBuffer(std::u16string_view(c.intercode).substr(0, kResultUnits - 1), out.intercode, kResultUnits);
    copyToBuffer(std::u16string_view(c.text).substr(0, kResultUnits - 1), out.unicode, kResultUnits);
    // Clears whatever the caller left in the node before the three known fields are set.
    out.word_node = WordNode{};
    out.word_node.flaginfo = c.flags;
    out.word_node.context = c.context;
    // The field has 16 bits, so larger indices stop at 0xFFFF instead of wrapping: 70000 is stored
    // as 65535, not 4464.
    out.word_node.location = static_cast<uint16_t>(index < 0xFFFF ? index : 0xFFFF);
}

// Writes text that may be cut to fit: with out_len 8, a 10-unit text becomes 7 units and a
// terminator, and the result is still kOk. Needs validOutput() first, because a capacity of 0
// would make capacity - 1 wrap round.
int writeOutput(const std::string& utf8, OutWordParam* out) {
    std::u16string units = utf8ToUtf16Lossy(utf8);
    size_t capacity = static_cast<size_t>(out->out_len);
    if (units.size() + 1 > capacity) units.resize(capacity - 1);
    return copyToBuffer(units, out->output, capacity) ? kOk : kBufferTooSmall;
}

bool validOutput(const OutWordParam* out) { return out && out->output && out->out_len > 0; }

}  // namespace

extern "C" {

ZORATH_EXPORT int Zor_Create(ZorInterface** engine, const char* resourceDir) {
    // Checked outside guarded() because the next line already writes through it. Clearing the
    // handle first means every later failure leaves the caller with null.
    if (!engine) return kBadArgument;
    *engine = nullptr;
    return guarded("Zor_Create", [&] {
        // If the constructor throws, nothing has been registered yet and guarded() reports
        // kBackendFailure.
        auto* created = new ZorInterface(resourceDir ? resourceDir : "");
        liveEngines().insert(created);
        *engine = created;
        return kOk;
    });
}

// Destroys the engine together with any instances the caller left behind. A second call with the
// same handle gets kBadArgument, as the handle is no longer in the set.
ZORATH_EXPORT int Zor_Destory(ZorInterface* engine) {
    return guarded("Zor_Destory", [&] {
        if (!liveEngine(engine)) return kBadArgument;
        // Instances cannot outlive their engine.
        for (auto it = liveInstances().begin(); it != liveInstances().end();) {
            if ((*it)->owner == engine) {
                delete *it;
                // erase() returns the next element; stepping the erased iterator instead would be
                // undefined. The pointer just deleted is only a key here and is not followed.
                it = liveInstances().erase(it);
            } else {
                ++it;
            }
        }
        liveEngines().erase(engine);
        delete engine;
        return kOk;
    });
}

ZORATH_EXPORT int Zor_CreateInst(ZorInterface* engine, ZorInstHandle** inst) {
    if (!inst) return kBadArgument;
    *inst = nullptr;
    return guarded("Zor_CreateInst", [&] {
        if (!liveEngine(engine)) return kBadArgument;
        // The handle keeps the engine pointer as owner, and the instance is built on the engine
        // inside it, so both must go before the engine does.
        auto* created = new ZorInstHandle(engine, engine->engine);
        liveInstances().insert(created);
        *inst = created;
        return kOk;
    });
}

ZORATH_EXPORT int Zor_DestoryInst(ZorInterface* engine, ZorInstHandle* inst) {
    return guarded("Zor_DestoryInst", [&] {
        // Both handles can be live and still not belong together; an instance of another engine is
        // refused. The owner is read only after liveInstance() has passed.
        if (!liveEngine(engine) || !liveInstance(inst) || inst->owner != engine) return kBadArgument;
        liveInstances().erase(inst);
        delete inst;
        return kOk;
    });
}

ZORATH_EXPORT int Zor_SetParam(ZorInterface* engine, ZorInstHandle* inst, const char* key,
                               const char* value) {
    return guarded("Zor_SetParam", [&] {
        if (!liveEngine(engine) || !liveInstance(inst) || !key || !value) return kBadArgument;
        return inst->instance.setParam(key, value);
    });
}

ZORATH_EXPORT int Zor_GetParam(ZorInterface* engine, ZorInstHandle* inst, const char* key,
                               char* value, int32_t valueSize) {
    return guarded("Zor_GetParam", [&] {
        if (!liveEngine(engine) || !liveInstance(inst) || !key || !value || valueSize <= 0) {
            return kBadArgument;
        }
        std::string text;
        int rc = inst->instance.getParam(key, text);
        if (rc != kOk) return rc;
        // valueSize counts bytes with the terminator: a 2-byte value needs 3. Unlike
        // writeOutput(), a value that does not fit is refused whole, and the caller's buffer stays
        // untouched.
        if (text.size() + 1 > static_cast<size_t>(valueSize)) return kBufferTooSmall;
        std::memcpy(value, text.c_str(), text.size() + 1);
        return kOk;
    });
}

// Sends one control request to the instance. Status is set to 0 before the handle is checked and
// not written again, so the outcome is in the return value alone.
ZORATH_EXPORT int Zor_Control(ZorInstHandle* inst, ControlParam* param, int32_t* status) {
    return guarded("Zor_Control", [&] {
        if (status) *status = 0;
        if (!liveInstance(inst) || !param) return kBadArgument;
        Instance& in = inst->instance;
        switch (param->ctrl_type) {
        // The four session requests are not told apart: each one ends in start().
        case CTRL_START:
        case CTRL_START_PROCESSING:
        case CTRL_STOP_PROCESSING:
        case CTRL_STOP:
            return in.start();
        case CTRL_CHOOSE_WORD:
            // Must come before the cast, which would turn -1 into a huge index.
            if (param->select_pos < 0) return kBadArgument;
            return in.choose(static_cast<size_t>(param->select_pos));
        case CTRL_SET_CONTENT: {
            std::u16string text = callerText(param->word, param->word_len);
            in.setContext(utf16ToUtf8(text));
            return kOk;
        }
        case CTRL_SET_RESERVED_STATE:
            // -1 arms the undo of the last choice for the next backspace; an
            // index marks the state a coming choice can be undone to.
            in.armUndo(param->select_pos == -1);
            return kOk;
        // Accepted without effect, so a host that sends them sees success; a type not listed in
        // the switch falls out to kBadArgument.
        case CTRL_EXPAND_UNCOMMON:  // every word is already listed
        case CTRL_CHOOSE_PINYIN:
        case CTRL_CHOOSE_ENGWORD:
        case CTRL_SINGER_WORD_FILTER:
        case CTRL_TIME_OUT:
            return kOk;
        }
        return kBadArgument;
    });
}

// Feeds the keys to the instance one by one and stops at the first that fails. Keys before it stay
// applied; nothing is rolled back.
ZORATH_EXPORT int Zor_ProcessKeys(ZorInstHandle* inst, KeyParam* param, int32_t* status) {
    return guarded("Zor_ProcessKeys", [&] {
        if (status) *status = 0;
        if (!liveInstance(inst) || !param || !param->key_label || param->key_num <= 0) {
            return kBadArgument;
        }
        Instance& in = inst->instance;
        int rc = kOk;
        // A negative position means the start of the text.
        size_t position = param->edit_pos < 0 ? 0 : static_cast<size_t>(param->edit_pos);
        for (int i = 0; i < param->key_num && rc == kOk; ++i) {
            char key = keyFromLabel(param->key_label[i].label);
            if (param->key_type == KP_KEY) {
                rc = in.typeKey(key);
            } else if (param->key_type == KP_EDIT) {
                rc = in.editKey(position, key);
                // Each accepted key moves the position on, so the next lands after it; key 8
                // leaves it in place. From edit_pos 2, the keys 'a', 8, 'b' are sent to positions
                // 2, 3 and 3.
                if (rc == kOk && key != 8) ++position;
            } else {
                rc = kBadArgument;
            }
        }
        return rc;
    });
}

ZORATH_EXPORT int Zor_GetResult(ZorInstHandle* inst, GetResultParam* param) {
    return guarded("Zor_GetResult", [&] {
        // sizeof is cast to a signed type on purpose: compared as unsigned, a negative ext_size
        // would become huge and pass.
        if (!liveInstance(inst) || !param ||
            param->ext_size < static_cast<int32_t>(sizeof(ResultWord))) {
            return kBadArgument;
        }
        // The caller's block is a header with a ResultWord behind it, which ext_size has just
        // vouched for. That word is both question (rltflag, index) and answer.
        ResultWord& word = reinterpret_cast<GetRltParWord*>(param)->rltword;
        Instance& in = inst->instance;
        switch (word.rltflag) {
        case GET_ALL_COUNT:
            // The count travels back in the index field; no other field is written.
            word.index = static_cast<int32_t>(in.candidateCount());
            return kOk;
        case GET_INDEX_RLT: {
            Candidate c;
            if (word.index < 0 || !in.candidate(static_cast<size_t>(word.index), c)) return kBadArgument;
            fillResult(c, word.index, word);
            return kOk;
        }
        case GET_CHOOSE_RLT:
            fillResult(in.chosenSoFar(), 0, word);
            return kOk;
        }
        return kBadArgument;
    });
}

ZORATH_EXPORT int Zor_WordAssociation(ZorInstHandle* inst, WordAssociateParam* param) {
    return guarded("Zor_WordAssociation", [&] {
        if (!liveInstance(inst) || !param) return kBadArgument;
        std::u16string word = callerText(param->word, param->word_len);
        std::string text;
        // An internal code is decoded to its text, other input is taken as plain text. If decoding
        // fails or the text is not plain BMP, the string stays empty and associate() is called
        // with it all the same.
        if (param->word_type == WORD_INCODE) {
            DecodedIntercode decoded;
            if (decodeIntercode(word, decoded)) text = decoded.text;
        } else if (isPlainBmpText(word)) {
            text = utf16ToUtf8(word);
        }
        return inst->instance.associate(text);
    });
}

ZORATH_EXPORT int Zor_UtilWordToPinyin(ZorInterface* engine, InWordParam* in, OutWordParam* out) {
    return guarded("Zor_UtilWordToPinyin", [&] {
        if (!liveEngine(engine) || !in || !validOutput(out)) return kBadArgument;
        engine->engine.lookupsInUse();
        std::u16string word = callerText(in->input, in->in_len);
        std::string pinyin;
        if (word.empty() || !isPlainBmpText(word) ||
            !engine->engine.readings().spelled(utf16ToUtf8(word), pinyin)) {
            // Leaves an empty string behind, so a caller that ignores kUnknownText does not read
            // old buffer contents.
            out->output[0] = 0;
            return kUnknownText;
        }
        return writeOutput(pinyin, out);
    });
}

ZORATH_EXPORT int Zor_PhoneNotation(ZorInterface* engine, InWordParam* in, OutWordParam* out) {
    // No guarded() here: the call it forwards to takes the lock and does the checks.
    return Zor_UtilWordToPinyin(engine, in, out);
}

ZORATH_EXPORT int Zor_UtilSimpleToTrad(ZorInterface* engine, SimpleToTradParam* in,
                                       OutWordParam* out) {
    return guarded("Zor_UtilSimpleToTrad", [&] {
        if (!liveEngine(engine) || !in || !validOutput(out)) return kBadArgument;
        std::string text = utf16ToUtf8(callerText(in->input, in->in_len));
        const ScriptConverter& scripts = engine->engine.scripts();
        std::string converted;
        // An unknown direction returns before anything is written to the output.
        if (in->cvt_type == SIMPLE_TO_TRAD) converted = scripts.toTraditional(text);
        else if (in->cvt_type == TRAD_TO_SIMPLE) converted = scripts.toSimplified(text);
        else return kBadArgument;
        return writeOutput(converted, out);
    });
}

ZORATH_EXPORT int Zor_ResLoad(ZorInterface* engine, ResLoadParam* param, ResLoadType type) {
    (void)type;  // each resource type has one format; the type only restates it
    return guarded("Zor_ResLoad", [&] {
        if (!liveEngine(engine) || !param || !param->res_str_id) return kBadArgument;
        // Null memory with size 0 is a valid, empty resource; null with any other size is refused.
        // The view built next borrows the caller's bytes without copying them.
        if (!param->memory && param->memorysize != 0) return kBadArgument;
        std::string_view bytes(param->memory ? param->memory : "",
                               param->memory ? param->memorysize : 0);
        return engine->engine.loadResource(param->res_type_id, param->res_str_id, bytes);
    });
}

ZORATH_EXPORT int Zor_ResUnLoad(ZorInterface* engine, ResUnLoadParam* param) {
    return guarded("Zor_ResUnLoad", [&] {
        if (!liveEngine(engine) || !param || !param->res_str_id) return kBadArgument;
        return engine->engine.unloadResource(param->res_type_id, param->res_str_id);
    });
}

ZORATH_EXPORT int Zor_ResSave(ZorInterface* engine, ResSaveParam* param, ResSaveType type) {
    (void)type;
    return guarded("Zor_ResSave", [&] {
        if (!liveEngine(engine) || !param || !param->res_str_id) return kBadArgument;
        return engine->engine.saveResource(param->res_type_id, param->res_str_id, param->memory,
                                           param->memorysize);
    });
}

// Edits one user word or custom phrase, or clears either list. The record for an add or delete
// lies straight after the header, and its type depends on res_type_id.
ZORATH_EXPORT int Zor_ResModify(ZorInterface* engine, ResModifyParam* param, ResModifyType type) {
    return guarded("Zor_ResModify", [&] {
        if (!liveEngine(engine) || !param) return kBadArgument;
        Engine& e = engine->engine;
        const char* record = reinterpret_cast<const char*>(param) + sizeof(ResModifyParam);
        if (param->res_type_id == RESID_USER_DICT) {
            // Clearing needs no record, so it is handled before ext_size is checked.
            if (type == RES_CLEAR) return e.clearUserWords();
            if (param->ext_size < static_cast<int32_t>(sizeof(ModifyUserDictParam))) return kBadArgument;
            ModifyUserDictParam word;
            // Copied out rather than cast, since the bytes behind the header need not be aligned
            // for this struct.
            std::memcpy(&word, record, sizeof word);
            std::u16string units = callerText(word.word, word.word_len);
            bool internal = word.word_type == WORD_INCODE;
            if (type == RES_ADD) return e.addUserWord(units, internal);
            if (type == RES_DEL) return e.removeUserWord(units, internal);
            return kBadArgument;
        }
        if (param->res_type_id == RESID_CUSTOM) {
            if (type == RES_CLEAR) return e.clearCustomPhrases();
            if (param->ext_size < static_cast<int32_t>(sizeof(ModifyCustomParam))) return kBadArgument;
            ModifyCustomParam phrase;
            std::memcpy(&phrase, record, sizeof phrase);
            // The key comes with a length and is not taken to end in a zero, so it must be between
            // 1 and 64 bytes before the string is built from it.
            if (!phrase.key || phrase.key_len <= 0 || phrase.key_len > 64) return kBadArgument;
            std::string key(reinterpret_cast<const char*>(phrase.key), static_cast<size_t>(phrase.key_len));
            std::u16string value = callerText(phrase.value, phrase.value_len);
            if (type == RES_ADD) return e.addCustomPhrase(key, value, phrase.pos);
            if (type == RES_DEL) return e.removeCustomPhrase(key, value);
            return kBadArgument;
        }
        return kNotSupported;
    });
}

// A resource that is not loaded is an answer, not an error: kOk with 0. On any other result the
// caller's variable has not been set.
ZORATH_EXPORT int Zor_ResQuery(ZorInterface* engine, ResType type, const char* name, int32_t* loaded) {
    return guarded("Zor_ResQuery", [&] {
        if (!liveEngine(engine) || !name || !loaded) return kBadArgument;
        *loaded = engine->engine.isLoaded(type, name) ? 1 : 0;
        return kOk;
    });
}

}  // extern "C"
