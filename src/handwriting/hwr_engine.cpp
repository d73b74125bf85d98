/*
 * Runs a handwriting recogniser that lives in a shared library opened at run time. A table of
 * entry points is filled by name and adopted only when complete; the methods then forward to it.
 * Init comes first because it opens the library: until then loading, parameters and recognition
 * answer -1, while unloading and releasing answer 0. Ink goes in through Recognize and comes back
 * as candidate strings. The object also keeps the model and dictionary bytes, with two flags that
 * tell the destructor what the library still has to let go.
 */
#include "hwr_engine.h"

#include <dlfcn.h>

#include <fstream>
#include <utility>

#include "hwr_points.h"
#include "hwr_results.h"
#include "vexlelog.h"
#include "wenlora_paths.h"

// The library's entry points, looked up by name.
struct HwrEngine::Library {
    void* handle = nullptr;
    // decltype takes each signature from the library's header, because dlsym returns a bare
    // address and checks no types.
    decltype(&Inkra_Init) Init = nullptr;
    decltype(&Inkra_LoadFSTMem) LoadFSTMem = nullptr;
    decltype(&Inkra_SetParam) SetParam = nullptr;
    decltype(&Inkra_InitRealTimeRecog) InitRealTimeRecog = nullptr;
    decltype(&Inkra_SetWritingArea) SetWritingArea = nullptr;
    decltype(&Inkra_ProcessPoints) ProcessPoints = nullptr;
    decltype(&Inkra_UpdateRecogResult) UpdateRecogResult = nullptr;
    decltype(&Inkra_GetRecogResult) GetRecogResult = nullptr;
    decltype(&Inkra_ExitRealTimeRecog) ExitRealTimeRecog = nullptr;
    decltype(&Inkra_UnLoadFSTMem) UnLoadFSTMem = nullptr;
    decltype(&Inkra_Exit) Exit = nullptr;

    // Also runs when openLibrary gives up on an incomplete library. The pointers above are dead
    // after dlclose, so the owner has to finish its library calls first.
    ~Library() {
        if (handle) ::dlclose(handle);
    }
};

namespace {

const int kNoLibrary = -1;

// Fills one pointer and tells whether it was found. The caller chains these with &&, so the log
// names the first missing entry point and the rest are not tried.
template <class Fn>
bool lookUp(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!fn) VEXLELOG_ERROR("HwrEngine | entry point %s missing", name);
    return fn != nullptr;
}

}  // namespace

HwrEngine::HwrEngine() = default;

// The library has to let go here, before the members are destroyed: lib_ is declared first and so
// goes last, after the bytes the library was given. The flags skip calls for data that was not
// handed over or was already given back.
HwrEngine::~HwrEngine() {
    if (!lib_) return;
    if (blocksGiven_) lib_->UnLoadFSTMem();
    if (modelGiven_) lib_->Exit();
}

std::string HwrEngine::DefaultLibraryPath() { return wenlora::paths::libDir() + "/libscrivo.so"; }

std::string HwrEngine::DefaultModelPath() { return wenlora::paths::resourceDir() + "/ime/wrelk.dat"; }

HwrEngine::ResourcePathSet HwrEngine::DefaultResources() {
    const std::string folder = wenlora::paths::resourceDir() + "/ime/";
    ResourcePathSet paths;
    paths.syllableTable = folder + "pinyin.map";
    paths.symbolMap = folder + "pinyin.sym";
    paths.mainDict = folder + "ime.lit";
    paths.nocommonDict = folder + "ime.non-common.lit";
    paths.tradSimple = folder + "simple_trad.lit";
    return paths;
}

// lib_ is set at the very end, so a non-null lib_ means every entry point was found; the other
// methods check nothing else before calling through it. A repeated call returns at once, which
// lets Init run again with another model.
int HwrEngine::openLibrary() {
    if (lib_) return 0;
    const std::string path = DefaultLibraryPath();
    std::unique_ptr<Library> lib(new Library());
    // RTLD_NOW resolves the library's undefined functions here, so an unresolved one fails this
    // call and not a later recognition. RTLD_LOCAL keeps its symbols out of look-ups by libraries
    // loaded afterwards.
    lib->handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib->handle) {
        const char* why = ::dlerror();
        VEXLELOG_ERROR("HwrEngine | cannot load %s: %s", path.c_str(), why ? why : "");
        return kNoLibrary;
    }
    void* h = lib->handle;
    const bool complete = lookUp(h, "Inkra_Init", lib->Init) && lookUp(h, "Inkra_LoadFSTMem", lib->LoadFSTMem) &&
                          lookUp(h, "Inkra_SetParam", lib->SetParam) &&
                          lookUp(h, "Inkra_InitRealTimeRecog", lib->InitRealTimeRecog) &&
                          lookUp(h, "Inkra_SetWritingArea", lib->SetWritingArea) &&
                          lookUp(h, "Inkra_ProcessPoints", lib->ProcessPoints) &&
                          lookUp(h, "Inkra_UpdateRecogResult", lib->UpdateRecogResult) &&
                          lookUp(h, "Inkra_GetRecogResult", lib->GetRecogResult) &&
                          lookUp(h, "Inkra_ExitRealTimeRecog", lib->ExitRealTimeRecog) &&
                          lookUp(h, "Inkra_UnLoadFSTMem", lib->UnLoadFSTMem) && lookUp(h, "Inkra_Exit", lib->Exit);
    if (!complete) return kNoLibrary;
    lib_ = std::move(lib);
    return 0;
}

int HwrEngine::ReadFile(const std::string& path, std::string& bytes) {
    // Opening at the end lets tellg give the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -2;
    const std::streamoff size = in.tellg();
    if (size < 0) return -1;
    std::string content(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(&content[0], size)) return -1;
    // Swapped in after a complete read, so a failure leaves the caller's bytes as they were. An
    // empty file succeeds and gives empty bytes.
    bytes.swap(content);
    return 0;
}

int HwrEngine::Init(const std::string& modelPath) {
    const int opened = openLibrary();
    if (opened != 0) return opened;
    // Mapped into a local first: when that fails, a model from an earlier Init stays in use, and
    // the library stays open.
    MappedFile model;
    if (model.open(modelPath) != 0) {
        VEXLELOG_ERROR("HwrEngine::Init | cannot read the model %s", modelPath.c_str());
        return -1;
    }
    // The library drops the model it holds when given a new one, so the old
    // bytes are freed only after the call.
    const int rc = lib_->Init(model.data(), model.size());
    hwrData_ = std::move(model);
    modelGiven_ = true;  // after a failure the library holds nothing, and Exit is harmless
    return rc;
}

int HwrEngine::LoadResource(const ResourcePathSet& paths) {
    if (!lib_) return kNoLibrary;
    std::string blocks[5];
    const std::string* files[5] = {&paths.syllableTable, &paths.symbolMap, &paths.mainDict, &paths.nocommonDict,
                                   &paths.tradSimple};
    // All five are read before the library is called, so one unreadable file leaves the blocks of
    // an earlier load in place. The index ties file to field: i = 3 reads nocommonDict, handed
    // over below as blocks[3].
    for (int i = 0; i < 5; ++i) {
        const int rc = ReadFile(*files[i], blocks[i]);
        if (rc != 0) {
            VEXLELOG_ERROR("HwrEngine::LoadResource | cannot read %s, ret: %d", files[i]->c_str(), rc);
            return rc;
        }
    }
    INKRA_FST_PARAM param;
    param.syllableTableData = blocks[0].data();
    param.syllableTableSize = blocks[0].size();
    param.symbolMapData = blocks[1].data();
    param.symbolMapSize = blocks[1].size();
    param.mainDictData = blocks[2].data();
    param.mainDictSize = blocks[2].size();
    param.nocommonDictData = blocks[3].data();
    param.nocommonDictSize = blocks[3].size();
    param.tradSimpleData = blocks[4].data();
    param.tradSimpleSize = blocks[4].size();
    const int rc = lib_->LoadFSTMem(&param);
    // The former blocks move into the local array and are freed on return, after the library was
    // given the new ones. This happens whatever rc is, and blocksGiven_ then makes the destructor
    // unload them.
    syllableTableData_.swap(blocks[0]);
    symbolMapData_.swap(blocks[1]);
    mainDictData_.swap(blocks[2]);
    nocommonDictData_.swap(blocks[3]);
    tradSimpleData_.swap(blocks[4]);
    blocksGiven_ = true;
    return rc;
}

int HwrEngine::SetParam() {
    if (!lib_) return kNoLibrary;
    const struct {
        Inkra_PARAM param;
        uint64_t value;
    } params[] = {
        {Inkra_PARAM_LANGUAGE, kLanguage},
        {Inkra_PARAM_MAXCANDNUM, kMaxCandidates},
        {Inkra_PARAM_RECOGMODE, kRecogMode},
        {Inkra_PARAM_FEATURE_TYPE, kFeatureType},
    };
    // Parameters set before a failing one stay set.
    for (const auto& p : params) {
        const int rc = lib_->SetParam(p.param, p.value);
        if (rc != 0) {
            VEXLELOG_ERROR("HwrEngine::SetParam | param %d, ret: %d", static_cast<int>(p.param), rc);
            return rc;
        }
    }
    return 0;
}

int HwrEngine::SetRecogManner(int manner) {
    if (!lib_) return kNoLibrary;
    // Widened with its sign: -1 reaches the library as 0xFFFFFFFFFFFFFFFF, not as 0xFFFFFFFF.
    return lib_->SetParam(Inkra_PARAM_RECOGMANNER, static_cast<uint64_t>(static_cast<int64_t>(manner)));
}

int HwrEngine::Start() { return lib_ ? lib_->InitRealTimeRecog() : kNoLibrary; }

int HwrEngine::Stop() { return lib_ ? lib_->ExitRealTimeRecog(0) : kNoLibrary; }

int HwrEngine::Recognize(const std::vector<Inkra_POINT_T>& points, const Inkra_RECT* rect,
                         std::vector<std::string>& candidates) {
    if (!lib_) return kNoLibrary;
    if (rect) {
        lib_->SetWritingArea(rect);  // a given area is only a hint: the library measures the ink anyway
    } else {
        // Stroke-end marks do not count for the box, but they stay in the points passed on below.
        const Inkra_RECT box = hwr::InkBounds(points);
        const int rc = lib_->SetWritingArea(&box);
        if (rc != 0) return rc;
    }
    int rc = lib_->ProcessPoints(points.data(), points.size());
    if (rc != 0) return rc;
    uint64_t status = 0;
    rc = lib_->UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status);
    if (rc != 0) return rc;
    std::vector<uint16_t> buffer(HWR_RECOG_RESULT_NUM, 0);
    uint64_t written = 0;
    const int64_t units = lib_->GetRecogResult(buffer.data(), buffer.size(), &written, 0);
    // A negative count becomes -1, unlike the codes above, which pass through. `candidates` is
    // replaced after this check, so an error leaves its former content.
    if (units < 0) return -1;
    candidates = hwr::SplitCandidates(buffer.data(), units, buffer.size());
    return 0;
}

int HwrEngine::UnloadResource() {
    if (!lib_) return 0;
    const int rc = lib_->UnLoadFSTMem();
    // On failure the flag and the bytes stay, since the library may still point into them.
    if (rc != 0) return rc;
    blocksGiven_ = false;
    syllableTableData_.clear();
    symbolMapData_.clear();
    mainDictData_.clear();
    nocommonDictData_.clear();
    tradSimpleData_.clear();
    return 0;
}

int HwrEngine::Release() {
    if (!lib_) return 0;
    const int rc = lib_->Exit();
    // A failed Exit changes nothing here, so Release can be called again.
    if (rc != 0) return rc;
    // Exit drops the blocks too.
    modelGiven_ = false;
    blocksGiven_ = false;
    // The mapping and the library go once Exit has succeeded; a later Init opens the library
    // afresh.
    hwrData_.close();
    lib_.reset();
    return 0;
}
