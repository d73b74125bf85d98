// The module's own binding (Engine / EngineInst of
// src/phonetic/zor_engine.h) over the staged libzorath.so, driven the way
// the typing session drives it; for the engine tests and the benchmark, so both exercise the calls the module
// makes and nothing else. Resources given as bytes go through a file, as the
// module reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "real_engine.h"
#include "sdk/zorath_api.h"
#include "zor_engine.h"

namespace zorath {
namespace testing {

struct Result {
    std::string text;      // UTF-8
    std::string pinyin;    // ASCII reading
    std::u16string code;   // internal code
    WordNode node{};
};

std::u16string toUtf16(const std::string& utf8);
std::string toUtf8(const std::u16string& text);

// The module's engine with what the tests hand it.
class ModuleEngine {
public:
    explicit ModuleEngine(RealEngine& real) : real_(real) {}
    ::Engine& binding() { return real_.engine(); }

    // Through a file of the user folder, as the module loads resources.
    int load(ResType type, const std::string& name, const std::string& bytes);
    int unload(ResType type, const std::string& name);
    // Learns a committed word as the module does (CommitUserWord).
    int addUserWord(const std::u16string& code);
    // The learned words as the module writes them (userdict.bin).
    int saveUserWords(std::string& bytes);
    int addCustomPhrase(const std::string& key, const std::u16string& phrase, int pos);
    int wordToPinyin(const std::string& word, std::string& pinyin);
    int tradToSimple(const std::string& text, std::string& simplified);

private:
    std::string fileFor(ResType type, const std::string& name);
    RealEngine& real_;
    std::map<std::string, std::string> categoryPaths_;  // test name -> loaded path
};

// One composition instance, driven as the typing session drives it.
class Session {
public:
    // method: PY_26, DP_26, WB_26, U_STROKE (CORRECT may be OR-ed on).
    Session(ModuleEngine& engine, int method, int plan = 0, uint32_t fuzzy = 0);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ok() const { return inst_ != nullptr; }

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
    ModuleEngine& engine_;
    EngineInst* inst_ = nullptr;
};

}  // namespace testing
}  // namespace zorath
