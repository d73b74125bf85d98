// A fake libzorath.so for the core's tests: see fake_zorath.h.
#include "fake_zorath.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/zorath_api.h"

// C linkage keeps the plain symbol names that a lookup by name needs, and default visibility
// exports them even when the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

struct ZorInterface {
    // Replaced by loading a user dictionary, extended by ResModify, written out by ResSave and
    // emptied by ResUnLoad.
    std::vector<std::string> userWords;
};

// Choosing a candidate does not remove keys, it only moves consumed forward. With "nihao" typed,
// choosing index 1 pushes 0 onto choices and sets consumed to 2, leaving "hao" to convert.
struct ZorInstHandle {
    std::string keys;
    size_t consumed = 0;
    std::vector<size_t> choices;  // keys consumed before each choice
    // Set by a control call; the next backspace edit then takes back the last choice instead of
    // deleting a key.
    bool undoArmed = false;
    // While not empty, these stand in for the ordinary candidates; the next key or a new start
    // drops them.
    std::vector<std::string> associations;
};

namespace {

std::string g_journal;
// Keyed by entry point name. A failure stays in force for each later call until it is set to 0 or
// the fake is reset.
std::map<std::string, int> g_failures;
// Handles are looked up in these sets before they are dereferenced, so a destroyed one gets the
// answer 99 instead of a read of freed memory.
std::set<ZorInterface*> g_engines;
std::set<ZorInstHandle*> g_instances;

void note(const std::string& line) { g_journal += line + "\n"; }

// Zero means that nothing is injected and the caller goes on.
int failure(const char* name) {
    auto it = g_failures.find(name);
    return it == g_failures.end() ? 0 : it->second;
}

// Encodes each unit by itself in one to three bytes: U+4F60 becomes E4 BD A0. A null pointer gives
// an empty string.
std::string utf8(const uint16_t* units, int len) {
    std::string out;
    for (int i = 0; units && i < len; ++i) {
        uint16_t u = units[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Fills at most 63 units and then the terminator, so out needs 64 units for long text.
void putAscii(const std::string& text, uint16_t* out) {
    size_t n = std::min<size_t>(text.size(), 63);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[n] = 0;
}

// UTF-8 (BMP) into a zero-terminated 64-unit buffer.
void putText(const std::string& text, uint16_t* out) {
    size_t n = 0;
    for (size_t i = 0; i < text.size() && n < 63;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint16_t u = c;
        size_t len = 1;
        // The length checks keep a sequence cut off at the end of the text from being read past
        // that end.
        if (c >= 0xE0 && i + 2 < text.size()) {
            u = static_cast<uint16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
            len = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            u = static_cast<uint16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
            len = 2;
        }
        out[n++] = u;
        i += len;
    }
    out[n] = 0;
}

std::string remaining(const ZorInstHandle* in) { return in->keys.substr(in->consumed); }

// Index 1 covers at most two keys and the other candidates cover all that remain, so tests can
// make both partial and complete choices. For "nihao", index 1 covers "ni" and index 0 the whole.
size_t coveredBy(const ZorInstHandle* in, int index) {
    size_t rest = in->keys.size() - in->consumed;
    return index == 1 ? std::min<size_t>(2, rest) : rest;
}

// Associations take precedence. Otherwise the count is a fixed 23 while unconverted keys remain,
// and 0 when there are none.
int candidateCount(const ZorInstHandle* in) {
    if (!in->associations.empty()) return static_cast<int>(in->associations.size());
    return remaining(in).empty() ? 0 : 23;
}

}  // namespace

// The pointer is into the journal itself, so it holds only until the next noted call or clear;
// copy the text to keep it.
FAKE_EXPORT const char* FakeZor_Journal(void) { return g_journal.c_str(); }
FAKE_EXPORT void FakeZor_ClearJournal(void) { g_journal.clear(); }
FAKE_EXPORT void FakeZor_Fail(const char* entryPoint, int code) {
    if (code == 0) {
        g_failures.erase(entryPoint);
    } else {
        g_failures[entryPoint] = code;
    }
}
// Leaves live engines and instances alone, so their handles stay valid and their counts carry
// over.
FAKE_EXPORT void FakeZor_Reset(void) {
    g_failures.clear();
    g_journal.clear();
}
FAKE_EXPORT int FakeZor_LiveInstances(void) { return static_cast<int>(g_instances.size()); }
FAKE_EXPORT int FakeZor_LiveEngines(void) { return static_cast<int>(g_engines.size()); }

FAKE_EXPORT int Zor_Create(ZorInterface** engine, const char* dir) {
    // Noted before the failure check, so refused attempts appear in the journal as well.
    note(std::string("Create ") + (dir ? dir : ""));
    if (int rc = failure("Zor_Create")) return rc;
    *engine = new ZorInterface();
    g_engines.insert(*engine);
    return 0;
}

FAKE_EXPORT int Zor_Destory(ZorInterface* engine) {
    note("Destory");
    // An unknown or already destroyed engine is refused before the delete, so a second call cannot
    // free it twice.
    if (!g_engines.erase(engine)) return 99;
    delete engine;
    // Instances cannot outlive their engine (the tests use one at a time).
    for (ZorInstHandle* inst : g_instances) delete inst;
    // Emptied along with the deletes, so that later calls with those handles are answered with 99.
    g_instances.clear();
    return 0;
}

FAKE_EXPORT int Zor_CreateInst(ZorInterface* engine, ZorInstHandle** inst) {
    note("CreateInst");
    if (int rc = failure("Zor_CreateInst")) return rc;
    if (!g_engines.count(engine)) return 99;
    *inst = new ZorInstHandle();
    g_instances.insert(*inst);
    return 0;
}

FAKE_EXPORT int Zor_DestoryInst(ZorInterface* engine, ZorInstHandle* inst) {
    note("DestoryInst");
    // The engine is tested first: with a dead engine the instance stays registered and is not
    // deleted.
    if (!g_engines.count(engine) || !g_instances.erase(inst)) return 99;
    delete inst;
    return 0;
}

FAKE_EXPORT int Zor_SetParam(ZorInterface* engine, ZorInstHandle* inst, const char* key, const char* value) {
    // The value is only journaled, not stored, so a parameter has no effect on the candidates.
    note(std::string("SetParam ") + key + "=" + value);
    if (int rc = failure("Zor_SetParam")) return rc;
    return g_engines.count(engine) && g_instances.count(inst) ? 0 : 99;
}

FAKE_EXPORT int Zor_GetParam(ZorInterface*, ZorInstHandle*, const char*, char*, int32_t) { return 0; }

FAKE_EXPORT int Zor_Control(ZorInstHandle* inst, ControlParam* param, int32_t* status) {
    std::ostringstream line;
    line << "Control " << param->ctrl_type << " pos=" << param->select_pos;
    // Length and text are printed for this control type only; for the others the journal line ends
    // after the position.
    if (param->ctrl_type == CTRL_SET_CONTENT) line << " len=" << param->word_len << " text=" << utf8(param->word, param->word_len);
    note(line.str());
    // Written before the checks below, so the caller finds a defined status even when the call
    // fails.
    if (status) *status = 0;
    if (int rc = failure("Zor_Control")) return rc;
    if (!g_instances.count(inst)) return 99;
    if (param->ctrl_type == CTRL_START_PROCESSING) {
        *inst = ZorInstHandle();
    } else if (param->ctrl_type == CTRL_SET_RESERVED_STATE) {
        // -1 arms the undo; any other value disarms it.
        inst->undoArmed = param->select_pos == -1;
    } else if (param->ctrl_type == CTRL_CHOOSE_WORD) {
        if (param->select_pos < 0 || param->select_pos >= candidateCount(inst)) return 98;
        // The old position is saved before the next line moves it, since undo returns to exactly
        // this value.
        inst->choices.push_back(inst->consumed);
        inst->consumed += coveredBy(inst, param->select_pos);
    }
    return 0;
}

FAKE_EXPORT int Zor_ProcessKeys(ZorInstHandle* inst, KeyParam* param, int32_t* status) {
    char key = static_cast<char>(param->key_label[0].label);
    std::ostringstream line;
    line << "ProcessKeys " << (param->key_type == KP_KEY ? "key" : "edit") << " pos=" << param->edit_pos << " label=";
    // Code 8 is a control character, so it is journaled by name to stay readable.
    if (key == 8) {
        line << "BS";
    } else {
        line << key;
    }
    line << " xy=" << param->key_label[0].xcoord << "," << param->key_label[0].ycoord;
    note(line.str());
    if (status) *status = 0;
    if (int rc = failure("Zor_ProcessKeys")) return rc;
    if (!g_instances.count(inst)) return 99;
    // Any key ends the association list, and the candidates come from the typed keys again.
    inst->associations.clear();
    if (param->key_type == KP_KEY) {
        // An ordinary key goes to the end of the input, whatever edit_pos says.
        inst->keys += key;
    } else if (key == 8 && inst->undoArmed && !inst->choices.empty()) {
        // Steps back to where the last choice began: with consumed at 2 and 0 saved, the whole of
        // "nihao" is up for conversion again. The keys stay untouched, and each undo needs arming
        // anew.
        inst->consumed = inst->choices.back();
        inst->choices.pop_back();
        inst->undoArmed = false;
    } else {
        // A negative position turns into a huge unsigned value here, so the range check below
        // refuses it too.
        size_t pos = static_cast<size_t>(param->edit_pos);
        if (pos > inst->keys.size()) return 97;
        if (key == 8) {
            if (pos == 0) return 96;
            // Deletes the key in front of the position: at 2 in "nihao" that is the first 'i'.
            // Position 0 has none and was refused above.
            inst->keys.erase(pos - 1, 1);
        } else {
            inst->keys.insert(pos, 1, key);
        }
    }
    return 0;
}

FAKE_EXPORT int Zor_GetResult(ZorInstHandle* inst, GetResultParam* param) {
    if (int rc = failure("Zor_GetResult")) return rc;
    if (!g_instances.count(inst)) return 99;
    // The same record carries the request and the answer: rltflag and index are read from it, and
    // the texts are written back into it.
    ResultWord& w = reinterpret_cast<GetRltParWord*>(param)->rltword;
    if (w.rltflag == GET_ALL_COUNT) {
        // The count is returned in the index field.
        w.index = candidateCount(inst);
        return 0;
    }
    if (w.index < 0 || w.index >= candidateCount(inst)) return 98;
    // Cleared first so that nothing from an earlier call stays behind: an association fills only
    // unicode, leaving pinyin and intercode empty.
    std::memset(w.pinyin, 0, sizeof w.pinyin);
    std::memset(w.intercode, 0, sizeof w.intercode);
    std::memset(w.unicode, 0, sizeof w.unicode);
    w.word_node = WordNode{};
    if (!inst->associations.empty()) {
        putText(inst->associations[static_cast<size_t>(w.index)], w.unicode);
        return 0;
    }
    std::string reading = remaining(inst).substr(0, coveredBy(inst, w.index));
    // Copied before the first letter is raised, so the code keeps the case in which the keys were
    // typed. For "nihao", index 1 gives the word "w1", the pinyin "Ni" and the code "ni".
    std::string code = reading;
    if (!reading.empty() && reading[0] >= 'a' && reading[0] <= 'z') reading[0] = static_cast<char>(reading[0] - 32);
    putAscii("w" + std::to_string(w.index), w.unicode);
    putAscii(reading, w.pinyin);
    putAscii(code, w.intercode);
    // Differs for each index, so a test can tell which candidate's node was handed on.
    w.word_node.context = static_cast<uint16_t>(w.index + 100);
    return 0;
}

FAKE_EXPORT int Zor_WordAssociation(ZorInstHandle* inst, WordAssociateParam* param) {
    std::string word = utf8(param->word, param->word_len);
    note("WordAssociation len=" + std::to_string(param->word_len) + " text=" + word);
    if (int rc = failure("Zor_WordAssociation")) return rc;
    if (!g_instances.count(inst)) return 99;
    // Only stored here; the caller fetches them one by one through Zor_GetResult.
    inst->associations = {word + "-a", word + "-b"};
    return 0;
}

FAKE_EXPORT int Zor_UtilWordToPinyin(ZorInterface* engine, InWordParam* in, OutWordParam* out) {
    note("UtilWordToPinyin len=" + std::to_string(in->in_len) + " text=" + utf8(in->input, in->in_len));
    if (int rc = failure("Zor_UtilWordToPinyin")) return rc;
    if (!g_engines.count(engine)) return 99;
    // The reading is fixed, whatever the word; what was asked is found in the journal.
    putAscii("pin'yin", out->output);
    return 0;
}

#ifndef FAKE_ZORATH_WITHOUT_PHONE_NOTATION
// Passes through the other entry point, so it is journaled under that name and fails when that one
// is set to fail.
FAKE_EXPORT int Zor_PhoneNotation(ZorInterface* engine, InWordParam* in, OutWordParam* out) {
    return Zor_UtilWordToPinyin(engine, in, out);
}
#endif

FAKE_EXPORT int Zor_UtilSimpleToTrad(ZorInterface* engine, SimpleToTradParam* in, OutWordParam* out) {
    note("UtilSimpleToTrad type=" + std::to_string(in->cvt_type) + " len=" + std::to_string(in->in_len));
    if (int rc = failure("Zor_UtilSimpleToTrad")) return rc;
    if (!g_engines.count(engine)) return 99;
    // No conversion takes place, the input is echoed. The output needs room for in_len + 1 units
    // because of the terminator.
    std::memcpy(out->output, in->input, sizeof(uint16_t) * static_cast<size_t>(in->in_len));
    out->output[in->in_len] = 0;
    return 0;
}

FAKE_EXPORT int Zor_ResLoad(ZorInterface* engine, ResLoadParam* param, ResLoadType type) {
    // A null memory pointer is replaced by an empty string, as std::string must not be built from
    // null.
    std::string bytes(param->memory ? param->memory : "", param->memory ? param->memorysize : 0);
    note("ResLoad " + std::to_string(param->res_type_id) + " " + param->res_str_id + " size=" +
         std::to_string(param->memorysize) + " type=" + std::to_string(type));
    if (int rc = failure("Zor_ResLoad")) return rc;
    if (!g_engines.count(engine)) return 99;
    if (param->res_type_id == RESID_USER_DICT) {
        // Refused before the clear below, so a bad dictionary leaves the words loaded earlier in
        // place.
        if (bytes.compare(0, 7, "CORRUPT") == 0) return 42;
        engine->userWords.clear();
        std::istringstream lines(bytes);
        for (std::string w; std::getline(lines, w);) {
            if (!w.empty()) engine->userWords.push_back(w);
        }
    }
    if (param->res_type_id == RESID_CUSTOM) {
        std::string seed;
        // Starts after the two-byte mark and takes the low byte of each UTF-16LE unit, which is
        // readable for ASCII text only. An odd last byte is left out.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) seed += bytes[i];
        note("  seed " + seed);
    }
    return 0;
}

FAKE_EXPORT int Zor_ResUnLoad(ZorInterface* engine, ResUnLoadParam* param) {
    note("ResUnLoad " + std::to_string(param->res_type_id) + " " + param->res_str_id);
    if (int rc = failure("Zor_ResUnLoad")) return rc;
    if (!g_engines.count(engine)) return 99;
    if (param->res_type_id == RESID_USER_DICT) engine->userWords.clear();
    return 0;
}

FAKE_EXPORT int Zor_ResSave(ZorInterface* engine, ResSaveParam* param, ResSaveType type) {
    note("ResSave " + std::to_string(param->res_type_id) + " type=" + std::to_string(type) +
         (param->memory ? " fill" : " size"));
    if (int rc = failure("Zor_ResSave")) return rc;
    if (!g_engines.count(engine)) return 99;
    std::string block;
    // One word to a line, the form Zor_ResLoad reads, so a saved block can be loaded again.
    for (const std::string& w : engine->userWords) block += w + "\n";
    // Saving takes two calls: without memory the needed size is returned in memorysize, then a
    // call with a buffer of at least that size fills it.
    if (!param->memory) {
        param->memorysize = static_cast<int32_t>(block.size());
        return 0;
    }
    if (param->memorysize < static_cast<int32_t>(block.size())) return 97;
    std::memcpy(param->memory, block.data(), block.size());
    return 0;
}

FAKE_EXPORT int Zor_ResModify(ZorInterface* engine, ResModifyParam* param, ResModifyType type) {
    if (int rc = failure("Zor_ResModify")) return rc;
    if (!g_engines.count(engine)) return 99;
    // The record lies directly behind the header, and its type depends on res_type_id. It is
    // copied out with memcpy because that address need not be aligned for the record.
    const char* record = reinterpret_cast<const char*>(param) + sizeof(ResModifyParam);
    if (param->res_type_id == RESID_USER_DICT) {
        ModifyUserDictParam w;
        std::memcpy(&w, record, sizeof w);
        std::string word = utf8(w.word, w.word_len);
        note("ResModify user " + word + " wordtype=" + std::to_string(w.word_type) + " ctx=" +
             std::to_string(w.context_type) + " op=" + std::to_string(type));
        // Appended whatever the operation type is, and duplicates are kept; the type shows only in
        // the journal.
        engine->userWords.push_back(word);
    } else if (param->res_type_id == RESID_CUSTOM) {
        ModifyCustomParam p;
        std::memcpy(&p, record, sizeof p);
        // The key is a run of bytes with its own length and needs no terminator, while the value
        // is in UTF-16 units.
        note("ResModify custom " + std::string(reinterpret_cast<const char*>(p.key), static_cast<size_t>(p.key_len)) +
             " pos=" + std::to_string(p.pos) + " value=" + utf8(p.value, p.value_len));
    }
    return 0;
}

FAKE_EXPORT int Zor_ResQuery(ZorInterface*, ResType, const char*, int32_t* loaded) {
    *loaded = 0;
    return 0;
}
