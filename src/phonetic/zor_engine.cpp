/*
 * Passes requests to the engine library through a table of function pointers. LoadLibrary fills
 * the table, Init creates the engine handle and NewEngineInst makes instances on it; Release and
 * then UnloadLibrary take this down in the opposite order. An instance has no table of its own: it
 * takes its owner's lock, asks handle() whether it is still alive and calls through the owner's
 * table. Release raises the generation number, which is how instances made earlier are recognised
 * as dead. Text given as UTF-8 is converted to 16-bit units in fixed buffers before a call and
 * back afterwards.
 */
#include "zor_engine.h"
#include "zor_engine_internal.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>

#include "vexlelog.h"
#include "wenlora_paths.h"
#include "zor_text.h"

// Public operations call each other with the lock held (Engine::WordAssociation runs
// NewEngineInst, SetParam and the instance calls), so they rely on the mutex being recursive.
typedef mutex_guard<thread_mutex> Guard;


namespace {

// `Fn` is deduced from the table field, so the cast follows the field's declared type; a changed
// signature needs no change here.
template <class Fn>
void bindSymbol(void* address, Fn& slot) {
    slot = reinterpret_cast<Fn>(address);
}

}  // namespace

// ---------------------------------------------------------------------------
// EngineInst

EngineInst::EngineInst(Engine* owner) : owner_(owner), generation_(owner->generation_) {}

// An instance made at generation 1 stays dead after Release raises the number to 2, even when a
// later Init has set `pInterface_` again: without the comparison its old handle would reach the
// new engine.
ZorInstHandle* EngineInst::handle() const {
    if (!pInst || !owner_->pInterface_ || generation_ != owner_->generation_) return nullptr;
    return pInst;
}

// The order of the checks decides the code: a dead instance gives -2 even when the entry point is
// missing too. The engine also gets a place for a status, but only its return value reaches the
// caller.
int EngineInst::Control(ControlType type, int pos) {
    Guard guard(owner_->lock_);
    ZorInstHandle* h = handle();
    if (!h) return -2;
    if (!owner_->fn_->Control) return -1;
    ControlParam param{type, pos, nullptr, 0};
    int32_t status = 0;
    return owner_->fn_->Control(h, &param, &status);
}

// The conversion works on a local buffer and needs no lock; the string is then built from the
// count `n`, not by looking for a terminator.
int EngineInst::Control(const std::string& utf8) {
    uint16_t units[zor_text::kEngineTextUnits];
    int n = zor_text::Utf8ToLine(utf8, units, zor_text::kEngineTextUnits);
    return Control(std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(n)));
}

int EngineInst::Control(const std::u16string& text) {
    Guard guard(owner_->lock_);
    ZorInstHandle* h = handle();
    if (!h) return -2;
    if (!owner_->fn_->Control) return -1;
    // `param` only borrows the text, so `text` has to stay unchanged until the call returns.
    ControlParam param{CTRL_SET_CONTENT, 0, reinterpret_cast<const uint16_t*>(text.c_str()),
                       static_cast<int32_t>(text.size())};
    int32_t status = 0;
    return owner_->fn_->Control(h, &param, &status);
}

int EngineInst::ProcessKey(char key, KeyParamType type, int pos) {
    Guard guard(owner_->lock_);
    ZorInstHandle* h = handle();
    if (!h) return -2;
    if (!owner_->fn_->ProcessKeys) return -1;
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first. 'A' (65) is sent as 97.
    KeyLabel label{static_cast<uint16_t>(static_cast<unsigned char>(
                       std::tolower(static_cast<unsigned char>(key)))),
                   -1, -1, 0};
    KeyParam param{type, 1, static_cast<int16_t>(pos), &label};
    int32_t status = 0;
    return owner_->fn_->ProcessKeys(h, &param, &status);
}

// One GET_RLT_WORD request; `out` receives the engine's record.
int EngineInst::queryWord(GetResultFlag flag, int index, ResultWord* out) {
    Guard guard(owner_->lock_);
    ZorInstHandle* h = handle();
    if (!h) return -2;
    if (!owner_->fn_->GetResult) return -1;
    GetRltParWord param;
    // Fields not set below, those of the record included, reach the engine as zero.
    std::memset(&param, 0, sizeof param);
    param.paramhead.type = GET_RLT_WORD;
    param.paramhead.ext_size = sizeof(ResultWord);
    param.rltword.rltflag = flag;
    param.rltword.index = index;
    // The engine gets the address of the head but fills the record in the same block, which is why
    // `ext_size` states the record's size.
    int rc = owner_->fn_->GetResult(h, &param.paramhead);
    // Copied on success only. Callers pass an uninitialised record and must not read it after any
    // other result.
    if (rc == 0) *out = param.rltword;
    return rc;
}

int EngineInst::GetAllCount(int* count) {
    ResultWord r;
    int rc = queryWord(GET_ALL_COUNT, 0, &r);
    // For GET_ALL_COUNT the engine returns the count in the record's `index` field.
    if (rc == 0 && count) *count = r.index;
    return rc;
}

int EngineInst::GetResult(int index, std::string& word, std::string& pinyin, std::u16string& incode,
                          WordNode& node) {
    ResultWord r;
    int rc = queryWord(GET_INDEX_RLT, index, &r);
    if (rc != 0) return rc;
    word = zor_text::UnitsToUtf8(r.unicode, 64);
    pinyin = zor_text::UnitsToUtf8(r.pinyin, 64);
    incode.clear();
    // The internal code ends at the first zero unit; a code that fills all 64 units has none, so
    // the bound ends the loop.
    for (size_t i = 0; i < 64 && r.intercode[i]; ++i) incode.push_back(static_cast<char16_t>(r.intercode[i]));
    node = r.word_node;
    return 0;
}

int EngineInst::WordAssociation(const std::string& word) {
    Guard guard(owner_->lock_);
    ZorInstHandle* h = handle();
    if (!h) return -2;
    if (!owner_->fn_->WordAssociation) return -1;
    uint16_t units[zor_text::kEngineTextUnits];
    int n = zor_text::Utf8ToLine(word, units, zor_text::kEngineTextUnits);
    // WORD_OUTCODE marks the units as ordinary text; the learning path in ModifyUserdictResource
    // passes internal code as WORD_INCODE instead.
    WordAssociateParam param{units, n, WORD_OUTCODE, 0};
    return owner_->fn_->WordAssociation(h, &param);
}

// ---------------------------------------------------------------------------
// Engine: library and life cycle

Engine::Engine() : fn_(new Functions()) {}

// Nothing is called into the library here: the library may be closed or, at
// process exit, already finalised. The owner gives everything back
// explicitly (UnloadResource(-1), Release, UnloadLibrary), as the module's
// stop does before its state goes.
Engine::~Engine() {}

std::string Engine::DefaultLibraryPath() { return wenlora::paths::libDir() + "/libzorath.so"; }

// The engine resolves its own symbols first, so the libraries it links win
// over other versions already in fcitx. The sanitizer runtimes refuse
// RTLD_DEEPBIND (it would hide their allocator from the library), so an
// instrumented build opens it without.
int Engine::LibraryOpenFlags() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return RTLD_LAZY | RTLD_GLOBAL;
#else
    return RTLD_LAZY | RTLD_DEEPBIND | RTLD_GLOBAL;
#endif
}

int Engine::LoadLibrary() { return LoadLibrary(DefaultLibraryPath()); }

int Engine::LoadLibrary(const std::string& path) {
    Guard guard(lock_);
    // Once a library is open, a further call succeeds without looking at `path`; another library
    // needs UnloadLibrary first.
    if (library_) return 0;
    void* lib = ::dlopen(path.c_str(), LibraryOpenFlags());
    if (!lib) {
        const char* err = ::dlerror();
        VEXLELOG_ERROR("Failed to load libzorath.so, error: %s\n", err ? err : "");
        return -1;
    }
    // Filled aside and copied to `*fn_` only after the last look-up succeeded, so a failure leaves
    // the table in use untouched.
    Functions f;
    struct Entry {
        const char* name;
        void (*bind)(Functions&, void*);
    };
// The field name also makes the symbol: ZOR_ENTRY(Destory) looks up "Zor_Destory" and stores it in
// `fns.Destory`. Renaming a field, even to mend its spelling, would therefore ask the library for
// another symbol and make the whole load fail. The lambda captures nothing, so it converts to the
// plain pointer `bind`.
#define ZOR_ENTRY(fnName) \
    {"Zor_" #fnName, [](Functions& fns, void* a) { bindSymbol(a, fns.fnName); }}
    // Sorted by name: the order of the look-up.
    static const Entry kEntries[] = {
        ZOR_ENTRY(Control),        ZOR_ENTRY(Create),           ZOR_ENTRY(CreateInst),
        ZOR_ENTRY(Destory),        ZOR_ENTRY(DestoryInst),      ZOR_ENTRY(GetParam),
        ZOR_ENTRY(GetResult),      ZOR_ENTRY(PhoneNotation),    ZOR_ENTRY(ProcessKeys),
        ZOR_ENTRY(ResLoad),        ZOR_ENTRY(ResModify),        ZOR_ENTRY(ResQuery),
        ZOR_ENTRY(ResSave),        ZOR_ENTRY(ResUnLoad),        ZOR_ENTRY(SetParam),
        ZOR_ENTRY(UtilSimpleToTrad), ZOR_ENTRY(UtilWordToPinyin), ZOR_ENTRY(WordAssociation),
    };
#undef ZOR_ENTRY
    ::dlerror();
    for (const Entry& entry : kEntries) {
        void* address = ::dlsym(lib, entry.name);
        if (!address) {
            const char* err = ::dlerror();
            VEXLELOG_ERROR("Failed to get function %s pointer: %s\n", entry.name, err ? err : "");
            // Half a binding is no binding: nothing of this library is used.
            ::dlclose(lib);
            return -1;
        }
        VEXLELOG_INFO("%s address: %p\n", entry.name, address);
        entry.bind(f, address);
    }
    *fn_ = f;
    library_ = lib;
    return 0;
}

void Engine::forgetFunctions() { *fn_ = Functions(); }

int Engine::UnloadLibrary() {
    Guard guard(lock_);
    // Must come before forgetFunctions: Release saves learned words and destroys the engine
    // through the table, and returns -1 without doing either once the table is empty.
    if (pInterface_) Release();
    forgetFunctions();
    if (library_) {
        ::dlclose(library_);
        library_ = nullptr;
    }
    return 0;
}

int Engine::Init(const std::string& resourceDir) {
    Guard guard(lock_);
    if (!fn_->Create) return -1;
    // An engine that already exists is kept with the folder it was created over; the new
    // `resourceDir` is ignored.
    if (pInterface_) return 0;
    ZorInterface* created = nullptr;
    int rc = fn_->Create(&created, resourceDir.c_str());
    // Success without a handle counts as failure, since the other methods take a non-null
    // `pInterface_` as proof of an engine.
    if (rc == 0 && !created) rc = -1;
    if (rc == 0) pInterface_ = created;
    return rc;
}

int Engine::Release() {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->Destory) return -1;
    // Saving asks the engine for the dictionary's bytes, so it has to happen before Destory. A
    // failed save does not stop the release.
    FlushUserWords();
    int rc = fn_->Destory(pInterface_);
    // Whatever the engine answered, its handle and every instance made from
    // it are finished: nothing may reach them again.
    pInterface_ = nullptr;
    ++generation_;
    // Cleared only after Destory, because the engine may point into these names and bytes until
    // then.
    loaded_.clear();
    return rc;
}

bool Engine::IsReady() {
    Guard guard(lock_);
    return pInterface_ != nullptr;
}

// ---------------------------------------------------------------------------
// Engine: instances and utilities

EngineInst* Engine::NewEngineInst() {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->CreateInst) return nullptr;
    // The object comes first because CreateInst writes the handle straight into its `pInst`. When
    // that fails it is deleted here; otherwise the caller owns it and gives it back through
    // DeleteEngineInst.
    EngineInst* inst = new EngineInst(this);
    int rc = fn_->CreateInst(pInterface_, &inst->pInst);
    if (rc != 0 || !inst->pInst) {
        VEXLELOG_ERROR("Engine::NewEngineInst | Zor_CreateInst, ret: %d", rc);
        delete inst;
        return nullptr;
    }
    return inst;
}

int Engine::DeleteEngineInst(EngineInst* inst) {
    Guard guard(lock_);
    if (!inst) return 0;
    int rc = 0;
    // Null for an instance whose engine was released: the library is then not called, but the
    // object is still freed. The owner must outlive its instances, as handle() reads it.
    ZorInstHandle* h = inst->handle();
    if (h && fn_->DestoryInst) rc = fn_->DestoryInst(pInterface_, h);
    inst->pInst = nullptr;
    delete inst;
    return rc;
}

int Engine::SetParam(EngineInst* inst, const char* key, int value) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->SetParam) return -1;
    ZorInstHandle* h = inst ? inst->handle() : nullptr;
    if (!h) return -2;
    // The engine takes parameter values as text: 5 is passed as "5".
    std::string text = std::to_string(value);
    return fn_->SetParam(pInterface_, h, key, text.c_str());
}

int Engine::WordToPinyin(const std::string& word, std::string& pinyin) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->UtilWordToPinyin) return -1;
    uint16_t in[zor_text::kEngineTextUnits];
    int n = zor_text::Utf8ToLine(word, in, zor_text::kEngineTextUnits);
    uint16_t out[zor_text::kEngineTextUnits] = {0};
    InWordParam inParam{in, n};
    OutWordParam outParam{out, zor_text::kEngineTextUnits};
    int rc = fn_->UtilWordToPinyin(pInterface_, &inParam, &outParam);
    // `pinyin` is written on success only, so a failed call leaves the caller's string as it was.
    if (rc == 0) pinyin = zor_text::UnitsToUtf8(out, zor_text::kEngineTextUnits);
    return rc;
}

int Engine::TradToSimple(const std::string& text, std::string& simplified) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->UtilSimpleToTrad) return -1;
    uint16_t in[zor_text::kEngineTextUnits];
    int n = zor_text::Utf8ToLine(text, in, zor_text::kEngineTextUnits);
    uint16_t out[zor_text::kEngineTextUnits] = {0};
    // One entry point serves both directions; TRAD_TO_SIMPLE turns it round, whatever the name of
    // the function says.
    SimpleToTradParam param{TRAD_TO_SIMPLE, in, n};
    OutWordParam outParam{out, zor_text::kEngineTextUnits};
    int rc = fn_->UtilSimpleToTrad(pInterface_, &param, &outParam);
    if (rc == 0) simplified = zor_text::UnitsToUtf8(out, zor_text::kEngineTextUnits);
    return rc;
}

int Engine::WordAssociation(const std::string& word, std::vector<std::string>& results, int& count) {
    Guard guard(lock_);
    if (!pInterface_) return -1;
    // From here on every path reaches DeleteEngineInst at the end. Each step runs only if the one
    // before returned 0, and `failedStep` names the last step run, so the log shows the one that
    // failed.
    EngineInst* inst = NewEngineInst();
    if (!inst) return -2;
    int rc = SetParam(inst, ZOR_PARAM_METHOD, PY_26);
    const char* failedStep = "Engine::WordAssociation | SetParam PY_26, ret: %d";
    if (rc == 0) {
        rc = inst->Control(CTRL_START_PROCESSING, 0);
        failedStep = "Engine::WordAssociation | Control CTRL_START_PROCESSING, ret: %d";
    }
    if (rc == 0) {
        rc = inst->WordAssociation(word);
        failedStep = "Engine::WordAssociation | WordAssociation, ret: %d";
    }
    if (rc == 0) {
        rc = inst->GetAllCount(&count);
        failedStep = "Engine::WordAssociation | GetAllCount, ret: %d";
    }
    if (rc == 0) {
        for (int i = 0; i < count; ++i) {
            std::string text, pinyin;
            std::u16string incode;
            WordNode node;
            // Texts are appended to what `results` held; failed or empty candidates are left out.
            // With 10 candidates of which 2 are empty, 8 are added while `count` stays 10.
            if (inst->GetResult(i, text, pinyin, incode, node) == 0 && !text.empty()) results.push_back(text);
        }
        // The suggestions are already in `results`, so a failure here returns an error code with
        // the list filled.
        rc = inst->Control(CTRL_STOP_PROCESSING, 0);
        failedStep = "Engine::WordAssociation | Control CTRL_STOP_PROCESSING, ret: %d";
    }
    if (rc != 0) VEXLELOG_ERROR(failedStep, rc);
    DeleteEngineInst(inst);
    return rc;
}
