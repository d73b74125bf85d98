// Drives libzorath.so through its 18 entry points exactly as the module does:
// loaded with dlopen, every symbol looked up by name, text converted to and
// from UTF-16 at the boundary. Shared by the tests and the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/zorath_api.h"

namespace zorath {
namespace driver {

struct Result {
    std::string text;      // UTF-8
    std::string pinyin;    // ASCII reading
    std::u16string code;   // internal code
    WordNode node{};
};

class EngineLibrary {
public:
    // Opens `path` (default: <WENLORA_PREFIX>/files/bin/libzorath.so).
    explicit EngineLibrary(const std::string& path = std::string());
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && missing_.empty(); }
    const std::string& error() const { return error_; }
    void* symbol(const char* name) const;

    ZorFn_Create create = nullptr;
    ZorFn_Destory destroy = nullptr;
    ZorFn_CreateInst createInst = nullptr;
    ZorFn_DestoryInst destroyInst = nullptr;
    ZorFn_SetParam setParam = nullptr;
    ZorFn_GetParam getParam = nullptr;
    ZorFn_Control control = nullptr;
    ZorFn_ProcessKeys processKeys = nullptr;
    ZorFn_GetResult getResult = nullptr;
    ZorFn_WordAssociation wordAssociation = nullptr;
    ZorFn_UtilWordToPinyin wordToPinyin = nullptr;
    ZorFn_UtilSimpleToTrad simpleToTrad = nullptr;
    ZorFn_PhoneNotation phoneNotation = nullptr;
    ZorFn_ResLoad resLoad = nullptr;
    ZorFn_ResUnLoad resUnLoad = nullptr;
    ZorFn_ResSave resSave = nullptr;
    ZorFn_ResModify resModify = nullptr;
    ZorFn_ResQuery resQuery = nullptr;

private:
    void* handle_ = nullptr;
    std::string error_;
    std::vector<std::string> missing_;
};

// One engine with its resources, created like the module creates it.
class Engine {
public:
    Engine(EngineLibrary& lib, const std::string& resourceDir);
    ~Engine();
    bool ok() const { return engine_ != nullptr; }
    ZorInterface* handle() const { return engine_; }
    EngineLibrary& lib() { return lib_; }

    // Loads the system files of <prefix>/files/res/ime as the module does.
    int loadSystemResources();
    int load(ResType type, const std::string& name, const std::string& bytes);
    int unload(ResType type, const std::string& name);
    int save(ResType type, const std::string& name, std::string& bytes);
    int addUserWord(const std::u16string& code);
    int addCustomPhrase(const std::string& key, const std::u16string& phrase, int pos);
    int wordToPinyin(const std::string& word, std::string& pinyin);
    int convert(CodeCvtType type, const std::string& text, std::string& out);

private:
    EngineLibrary& lib_;
    ZorInterface* engine_ = nullptr;
    std::vector<std::string> blocks_;  // kept alive while loaded
};

// One composition instance, driven as the typing session drives it.
class Session {
public:
    // method: PY_26, DP_26, WB_26, U_STROKE (CORRECT may be OR-ed on).
    Session(Engine& engine, int method, int plan = 0, uint32_t fuzzy = 0);
    ~Session();
    bool ok() const { return inst_ != nullptr; }
    ZorInstHandle* handle() const { return inst_; }

    int type(const std::string& keys);  // KP_KEY per key
    int insert(char key, int position);  // KP_EDIT
    int backspace(int position);         // KP_EDIT with 8
    int count();                          // -1 on failure
    bool result(int index, Result& out);
    std::vector<Result> page(int size = 9);
    int choose(int index);                // reserved state + choose
    int undo();                           // reserved state -1 + backspace at 0
    int control(ControlType type, int pos);
    int setContent(const std::string& text);
    int associate(const std::string& word);

private:
    Engine& engine_;
    ZorInstHandle* inst_ = nullptr;
};

std::u16string toUtf16(const std::string& utf8);
std::string toUtf8(const std::u16string& text);

}  // namespace driver
}  // namespace zorath
