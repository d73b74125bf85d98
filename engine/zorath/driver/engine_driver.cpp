/*
 * Wraps the library's C entry points in three layers that must be built in order and destroyed in
 * reverse: the loaded library, an engine created from it, and a session created from the engine.
 * Each layer holds a reference or handle to the one below and calls through the function pointers
 * looked up at load time. Text is turned into UTF-16 on the way in and back on the way out, cut to
 * 63 units where a fixed 64-unit buffer or a short word is involved. Constructors don't throw on a
 * library error; they leave a null handle or a list of missing names, so callers must check ok()
 * before using an object.
 */
#include "engine_driver.h"

#include <dlfcn.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>

#include "utf16_text.h"
#include "wenlora_paths.h"

namespace zorath {
namespace driver {

std::u16string toUtf16(const std::string& s) { return utf8ToUtf16Lossy(s); }

std::string toUtf8(const std::u16string& text) { return utf16ToUtf8(text); }

namespace {
// Stops at the first zero or after max units, so an array filled to its end without a terminator
// is not read past.
std::u16string unitsUpToZero(const uint16_t* units, size_t max) {
    std::u16string out;
    for (size_t i = 0; i < max && units[i]; ++i) out.push_back(units[i]);
    return out;
}
}  // namespace

EngineLibrary::EngineLibrary(const std::string& path) {
    std::string file = path.empty() ? wenlora::paths::libDir() + "/libzorath.so" : path;
    // RTLD_DEEPBIND makes the library prefer its own symbols to equally named ones already in the
    // process, and RTLD_GLOBAL offers its symbols to libraries loaded later.
    handle_ = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_DEEPBIND | RTLD_GLOBAL);
    if (!handle_) {
        const char* e = ::dlerror();
        error_ = e ? e : "dlopen failed";
        return;
    }
    // A missing name is noted and the search goes on. One missing name is enough to make ok()
    // false, while error_ names just the first; the pointer itself stays null and must not be
    // called.
    auto look = [&](const char* name) {
        void* p = symbol(name);
        if (!p) missing_.push_back(name);
        return p;
    };
    create = reinterpret_cast<ZorFn_Create>(look("Zor_Create"));
    destroy = reinterpret_cast<ZorFn_Destory>(look("Zor_Destory"));
    createInst = reinterpret_cast<ZorFn_CreateInst>(look("Zor_CreateInst"));
    destroyInst = reinterpret_cast<ZorFn_DestoryInst>(look("Zor_DestoryInst"));
    setParam = reinterpret_cast<ZorFn_SetParam>(look("Zor_SetParam"));
    getParam = reinterpret_cast<ZorFn_GetParam>(look("Zor_GetParam"));
    control = reinterpret_cast<ZorFn_Control>(look("Zor_Control"));
    processKeys = reinterpret_cast<ZorFn_ProcessKeys>(look("Zor_ProcessKeys"));
    getResult = reinterpret_cast<ZorFn_GetResult>(look("Zor_GetResult"));
    wordAssociation = reinterpret_cast<ZorFn_WordAssociation>(look("Zor_WordAssociation"));
    wordToPinyin = reinterpret_cast<ZorFn_UtilWordToPinyin>(look("Zor_UtilWordToPinyin"));
    simpleToTrad = reinterpret_cast<ZorFn_UtilSimpleToTrad>(look("Zor_UtilSimpleToTrad"));
    phoneNotation = reinterpret_cast<ZorFn_PhoneNotation>(look("Zor_PhoneNotation"));
    resLoad = reinterpret_cast<ZorFn_ResLoad>(look("Zor_ResLoad"));
    resUnLoad = reinterpret_cast<ZorFn_ResUnLoad>(look("Zor_ResUnLoad"));
    resSave = reinterpret_cast<ZorFn_ResSave>(look("Zor_ResSave"));
    resModify = reinterpret_cast<ZorFn_ResModify>(look("Zor_ResModify"));
    resQuery = reinterpret_cast<ZorFn_ResQuery>(look("Zor_ResQuery"));
    if (!missing_.empty()) error_ = "missing " + missing_.front();
}

// The function pointers are dead once this has run, and the Engine and Session destructors call
// through them, so those objects must be gone by then.
EngineLibrary::~EngineLibrary() {
    if (handle_) ::dlclose(handle_);
}

void* EngineLibrary::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

Engine::Engine(EngineLibrary& lib, const std::string& resourceDir) : lib_(lib) {
    // After a failed create the handle is set to null, so ok() is false and the destructor has
    // nothing to destroy.
    if (lib_.ok() && lib_.create(&engine_, resourceDir.c_str()) != 0) engine_ = nullptr;
}

Engine::~Engine() {
    if (engine_) lib_.destroy(engine_);
}

int Engine::load(ResType type, const std::string& name, const std::string& bytes) {
    // The copy in blocks_ keeps the bytes alive after the caller's string is gone. Unloading does
    // not remove it, so blocks_ grows with every load until the engine is destroyed.
    blocks_.push_back(bytes);
    // An empty block is passed as a null pointer with size 0.
    ResLoadParam p{type, name.c_str(), blocks_.back().empty() ? nullptr : blocks_.back().data(),
                   blocks_.back().size()};
    ResLoadType lt = type == RESID_CUSTOM ? RES_LOAD_TXT_UNICODE : RES_LOAD_BIN;
    return lib_.resLoad(engine_, &p, lt);
}

int Engine::loadSystemResources() {
    static const std::pair<const char*, ResType> files[] = {
        {"pinyin.sym", RESID_SYMBOL_MAP},        {"pinyin.map", RESID_SYLLABLE_TABLE},
        {"pinyin.map.cor", RESID_SEQUENCE_CORRECT}, {"ime.lit", RESID_MAIN_DICT},
        {"english.lit", RESID_ENG_DICT},         {"ime.non-common.lit", RESID_NONCOMMON_DICT},
        {"simple_trad.lit", RESID_TRAD_SIMPLE},  {"error_syllable.lit", RESID_UNI_PINYIN},
        {"poem.lit", RESID_POEM_DICT},           {"stroke.map", RESID_STROKE},
    };
    std::string dir = wenlora::paths::resourceDir() + "/ime/";
    for (const auto& [file, type] : files) {
        std::ifstream in(dir + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // A file that cannot be opened leaves the buffer empty, so a missing file and one of four
        // bytes or fewer both end here with -2. Loading stops at the first failure, and the files
        // before it stay loaded.
        if (bytes.str().size() <= 4) return -2;
        int rc = load(type, file, bytes.str());
        if (rc != 0) return rc;
    }
    return 0;
}

int Engine::unload(ResType type, const std::string& name) {
    ResUnLoadParam p{type, name.c_str()};
    return lib_.resUnLoad(engine_, &p);
}

int Engine::save(ResType type, const std::string& name, std::string& bytes) {
    // Saving takes two calls. The first, with null memory, asks for the size; the second fills a
    // buffer of that size and may report a smaller one, to which the result is cut. The caller's
    // bytes change only when the second call succeeds.
    ResSaveParam p{type, name.c_str(), nullptr, -1};
    ResSaveType st = type == RESID_CUSTOM ? RES_SAVE_TXT : RES_SAVE_BIN;
    int rc = lib_.resSave(engine_, &p, st);
    if (rc != 0) return rc;
    if (p.memorysize < 1) return -2;
    std::string buffer(static_cast<size_t>(p.memorysize), '\0');
    p.memory = buffer.data();
    rc = lib_.resSave(engine_, &p, st);
    if (rc == 0) bytes = buffer.substr(0, static_cast<size_t>(p.memorysize));
    return rc;
}

int Engine::addUserWord(const std::u16string& code) {
    // The call gets just the address of the header, so the body has to lie behind it in one block,
    // and the header states the body's size. The word is passed by pointer, so the caller's string
    // has to live until the call returns.
    struct {
        ResModifyParam head;
        ModifyUserDictParam word;
    } block{};
    block.head = {RESID_USER_DICT, static_cast<int32_t>(sizeof(ModifyUserDictParam))};
    block.word = {reinterpret_cast<const uint16_t*>(code.data()), static_cast<int32_t>(code.size()),
                  WORD_INCODE, 0};
    return lib_.resModify(engine_, &block.head, RES_ADD);
}

int Engine::addCustomPhrase(const std::string& key, const std::u16string& phrase, int pos) {
    // The same header-and-body block as in addUserWord. The key goes in as single bytes and the
    // phrase as UTF-16 units, each with its own length.
    struct {
        ResModifyParam head;
        ModifyCustomParam phrase;
    } block{};
    block.head = {RESID_CUSTOM, static_cast<int32_t>(sizeof(ModifyCustomParam))};
    block.phrase = {reinterpret_cast<const uint8_t*>(key.data()), static_cast<int32_t>(key.size()),
                    reinterpret_cast<const uint16_t*>(phrase.data()), static_cast<int32_t>(phrase.size()), pos};
    return lib_.resModify(engine_, &block.head, RES_ADD);
}

int Engine::wordToPinyin(const std::string& word, std::string& pinyin) {
    std::u16string in = toUtf16(word).substr(0, 63);
    // The input is cut to 63 units, while the zeroed output has room for 64. A reading shorter
    // than that ends at the first zero, and on failure pinyin keeps its old value.
    uint16_t buffer[64] = {0};
    InWordParam ip{reinterpret_cast<const uint16_t*>(in.data()), static_cast<int32_t>(in.size())};
    OutWordParam op{buffer, 64};
    int rc = lib_.wordToPinyin(engine_, &ip, &op);
    if (rc == 0) pinyin = toUtf8(unitsUpToZero(buffer, 64));
    return rc;
}

int Engine::convert(CodeCvtType type, const std::string& text, std::string& out) {
    std::u16string in = toUtf16(text).substr(0, 63);
    uint16_t buffer[64] = {0};
    SimpleToTradParam ip{type, reinterpret_cast<const uint16_t*>(in.data()), static_cast<int32_t>(in.size())};
    OutWordParam op{buffer, 64};
    int rc = lib_.simpleToTrad(engine_, &ip, &op);
    if (rc == 0) out = toUtf8(unitsUpToZero(buffer, 64));
    return rc;
}

// Sets up the instance in a fixed order: method, plan, fuzzy flags, then the start of processing.
// The first failing step skips the rest, and the instance is destroyed at once, so a session is
// either fully started or has a null handle.
Session::Session(Engine& engine, int method, int plan, uint32_t fuzzy) : engine_(engine) {
    EngineLibrary& lib = engine_.lib();
    if (lib.createInst(engine_.handle(), &inst_) != 0) {
        inst_ = nullptr;
        return;
    }
    // Parameter values travel as decimal text. The temporary string lives until the call returns,
    // so the library gets a valid pointer for that long.
    auto set = [&](const char* key, long value) {
        return lib.setParam(engine_.handle(), inst_, key, std::to_string(value).c_str());
    };
    bool fine = set(ZOR_PARAM_METHOD, method) == 0;
    // The CORRECT flag is masked out before comparing, so DP_26 with or without it gets its plan;
    // other methods ignore the plan argument.
    if (fine && (method & ~CORRECT) == DP_26) fine = set(ZOR_PARAM_SUBMETHOD, plan) == 0;
    if (fine && fuzzy) fine = set(ZOR_PARAM_FUZZY, fuzzy) == 0;
    if (fine) fine = control(CTRL_START_PROCESSING, 0) == 0;
    if (!fine) {
        lib.destroyInst(engine_.handle(), inst_);
        inst_ = nullptr;
    }
}

Session::~Session() {
    // A non-null handle means that processing was started, so it is stopped here before the
    // instance is destroyed.
    if (inst_) {
        control(CTRL_STOP_PROCESSING, 0);
        engine_.lib().destroyInst(engine_.handle(), inst_);
    }
}

int Session::control(ControlType type, int pos) {
    ControlParam p{type, pos, nullptr, 0};
    int32_t status = 0;
    return engine_.lib().control(inst_, &p, &status);
}

int Session::setContent(const std::string& text) {
    std::u16string units = toUtf16(text).substr(0, 63);
    ControlParam p{CTRL_SET_CONTENT, 0, reinterpret_cast<const uint16_t*>(units.data()),
                   static_cast<int32_t>(units.size())};
    int32_t status = 0;
    return engine_.lib().control(inst_, &p, &status);
}

static int sendKey(EngineLibrary& lib, ZorInstHandle* inst, KeyParamType type, char key, int pos) {
    KeyLabel label{static_cast<uint16_t>(key), -1, -1, 0};
    KeyParam p{type, 1, static_cast<int16_t>(pos), &label};
    int32_t status = 0;
    return lib.processKeys(inst, &p, &status);
}

// Sends the keys one at a time and stops at the first refusal; the keys before it remain entered.
int Session::type(const std::string& keys) {
    for (char k : keys) {
        int rc = sendKey(engine_.lib(), inst_, KP_KEY, k, 0);
        if (rc != 0) return rc;
    }
    return 0;
}

int Session::insert(char key, int position) { return sendKey(engine_.lib(), inst_, KP_EDIT, key, position); }
int Session::backspace(int position) { return sendKey(engine_.lib(), inst_, KP_EDIT, 8, position); }

int Session::count() {
    GetRltParWord w{};
    w.paramhead = {GET_RLT_WORD, 404};
    // The total comes back in the index field, the same field that result() fills in to say which
    // candidate it wants.
    w.rltword.rltflag = GET_ALL_COUNT;
    if (engine_.lib().getResult(inst_, &w.paramhead) != 0) return -1;
    return w.rltword.index;
}

// Asks for one candidate by index and copies its text, reading and code out of the local parameter
// block. When the call fails, out is left untouched.
bool Session::result(int index, Result& out) {
    GetRltParWord w{};
    w.paramhead = {GET_RLT_WORD, 404};
    w.rltword.rltflag = GET_INDEX_RLT;
    w.rltword.index = index;
    if (engine_.lib().getResult(inst_, &w.paramhead) != 0) return false;
    out.text = toUtf8(unitsUpToZero(w.rltword.unicode, 64));
    out.pinyin = toUtf8(unitsUpToZero(w.rltword.pinyin, 64));
    out.code = unitsUpToZero(w.rltword.intercode, 64);
    out.node = w.rltword.word_node;
    return true;
}

std::vector<Result> Session::page(int size) {
    std::vector<Result> out;
    int n = count();
    // A count of -1 skips the loop and gives an empty page. An unreadable candidate is left out,
    // so after one the places in the page no longer match the candidate indexes.
    for (int i = 0; i < n && i < size; ++i) {
        Result r;
        if (result(i, r)) out.push_back(r);
    }
    return out;
}

// The index is announced as the reserved state before the word is chosen; if that is refused,
// nothing is chosen and its error is returned.
int Session::choose(int index) {
    int rc = control(CTRL_SET_RESERVED_STATE, index);
    return rc != 0 ? rc : control(CTRL_CHOOSE_WORD, index);
}

// The reserved state -1 comes before the backspace at position 0, and the backspace is not sent
// when setting that state fails.
int Session::undo() {
    int rc = control(CTRL_SET_RESERVED_STATE, -1);
    return rc != 0 ? rc : backspace(0);
}

int Session::associate(const std::string& word) {
    std::u16string units = toUtf16(word).substr(0, 63);
    // The word goes in as plain text (WORD_OUTCODE), unlike in addUserWord, which passes internal
    // code.
    WordAssociateParam p{reinterpret_cast<const uint16_t*>(units.data()), static_cast<int32_t>(units.size()),
                         WORD_OUTCODE, 0};
    return engine_.lib().wordAssociation(inst_, &p);
}

}  // namespace driver
}  // namespace zorath
