/*
 * Turns the tests' calls into calls on the module's binding and passes return codes back, with 0
 * as success. Resource bytes are first written to a file under the user folder, and the binding is
 * then given its path. A session owns one engine instance: the constructor sets options and starts
 * processing, key and control calls act on that instance, and the destructor stops and deletes it.
 * The session keeps a reference to its engine, so the engine has to outlive it.
 */
#include "module_engine.h"

#include <cctype>

#include "temp_home.h"
#include "zor_text.h"

namespace zorath {
namespace testing {

std::u16string toUtf16(const std::string& utf8) { return zor_text::FromUtf8(utf8); }
std::string toUtf8(const std::u16string& text) { return zor_text::ToUtf8(text); }

std::string ModuleEngine::fileFor(ResType type, const std::string& name) {
    if (type == RESID_USER_DICT) return real_.userDir() + "/userdict.bin";
    if (type == RESID_CUSTOM) return real_.userDir() + "/usercustom.bin";
    std::string safe;
    // Works byte by byte, so "zorath-test" becomes "zorath_test", and names differing only in
    // punctuation share one file. The cast matters because isalnum is undefined for negative char
    // values.
    for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return real_.userDir() + "/res/" + std::to_string(type) + "-" + safe;
}

int ModuleEngine::load(ResType type, const std::string& name, const std::string& bytes) {
    const std::string path = fileFor(type, name);
    // -100 tells a failed file write apart from the binding's own codes.
    if (!wenlora::testing::writeFile(path, bytes)) return -100;
    if (type == RESID_CLASS_DICT) {
        // The module names a category dictionary by its path.
        categoryPaths_[name] = path;
        return binding().LoadResource({{path, path, type}});
    }
    // Outside category dictionaries the name given by the test never reaches the engine; the type
    // alone picks the engine name, and any type not tested for here gets "STROKE".
    const char* names[] = {"USER_DICT", "USER_CUSTOM", "STROKE"};
    const char* engineName = type == RESID_USER_DICT ? names[0] : type == RESID_CUSTOM ? names[1] : names[2];
    return binding().LoadResource({{engineName, path, type}});
}

int ModuleEngine::unload(ResType type, const std::string& name) {
    if (type == RESID_CLASS_DICT) {
        auto it = categoryPaths_.find(name);
        // A name that was never loaded is passed on unchanged, so the binding decides the result.
        return binding().UnloadThesaurusResource(it == categoryPaths_.end() ? name : it->second);
    }
    return binding().UnloadResource(type);
}

int ModuleEngine::addUserWord(const std::u16string& code) { return binding().CommitUserWord(code, 0); }

int ModuleEngine::saveUserWords(std::string& bytes) {
    int rc = binding().FlushUserWords();
    if (rc != 0) return rc;
    bytes = wenlora::testing::readFile(fileFor(RESID_USER_DICT, "USER_DICT"));
    return bytes.empty() ? -1 : 0;
}

int ModuleEngine::addCustomPhrase(const std::string& key, const std::u16string& phrase, int pos) {
    return binding().ModifyCustomPhraseResource(toUtf16(key), phrase, pos);
}

int ModuleEngine::wordToPinyin(const std::string& word, std::string& pinyin) {
    return binding().WordToPinyin(word, pinyin);
}

int ModuleEngine::tradToSimple(const std::string& text, std::string& simplified) {
    return binding().TradToSimple(text, simplified);
}

Session::Session(ModuleEngine& engine, int method, int plan, uint32_t fuzzy) : engine_(engine) {
    ::Engine& e = engine_.binding();
    inst_ = e.NewEngineInst();
    if (!inst_) return;
    bool fine = e.SetParam(inst_, ZOR_PARAM_METHOD, method) == 0;
    // CORRECT is masked off so that DP_26 | CORRECT still gets its plan; for other methods the
    // plan is ignored.
    if (fine && (method & ~CORRECT) == DP_26) fine = e.SetParam(inst_, ZOR_PARAM_SUBMETHOD, plan) == 0;
    if (fine && fuzzy) fine = e.SetParam(inst_, ZOR_PARAM_FUZZY, static_cast<int>(fuzzy)) == 0;
    if (fine) fine = control(CTRL_START_PROCESSING, 0) == 0;
    // After any refused step the instance is deleted here and left null, so ok() is false and the
    // destructor does nothing.
    if (!fine) {
        e.DeleteEngineInst(inst_);
        inst_ = nullptr;
    }
}

Session::~Session() {
    if (!inst_) return;
    control(CTRL_STOP_PROCESSING, 0);
    engine_.binding().DeleteEngineInst(inst_);
}

int Session::control(ControlType type, int pos) { return inst_->Control(type, pos); }
int Session::setContent(const std::string& text) { return inst_->Control(text); }

int Session::type(const std::string& keys) {
    for (char k : keys) {
        // Stops at the first refused key; the keys before it have already been sent.
        int rc = inst_->ProcessKey(k, KP_KEY, 0);
        if (rc != 0) return rc;
    }
    return 0;
}

int Session::insert(char key, int position) { return inst_->ProcessKey(key, KP_EDIT, position); }
int Session::backspace(int position) { return inst_->ProcessKey(8, KP_EDIT, position); }

int Session::count() {
    int n = 0;
    return inst_->GetAllCount(&n) == 0 ? n : -1;
}

bool Session::result(int index, Result& out) {
    return inst_->GetResult(index, out.text, out.pinyin, out.code, out.node) == 0;
}

std::vector<Result> Session::page(int size) {
    std::vector<Result> out;
    int n = count();
    // A count of -1 gives an empty page. Unreadable candidates are skipped, so positions match
    // candidate indexes only when every read succeeds.
    for (int i = 0; i < n && i < size; ++i) {
        Result r;
        if (result(i, r)) out.push_back(r);
    }
    return out;
}

int Session::choose(int index) {
    int rc = control(CTRL_SET_RESERVED_STATE, index);
    return rc != 0 ? rc : control(CTRL_CHOOSE_WORD, index);
}

int Session::undo() {
    int rc = control(CTRL_SET_RESERVED_STATE, -1);
    return rc != 0 ? rc : backspace(0);
}

int Session::associate(const std::string& word) { return inst_->WordAssociation(word); }

}  // namespace testing
}  // namespace zorath
