/*
 * Ties the pinyin backend, five-stroke tables, stroke index, script converter and custom phrases
 * together and routes resource loads, saves and edits to them by type. The constructor maps
 * prepared data files where it can and starts background builds where it cannot; the accessors
 * then collect those results, and most have a slower way out when a build gives nothing. Loaded
 * resources are remembered by type and name, which decides whether unloading does anything. Saving
 * is a two-call exchange, size first and bytes second, with the finished block held in between.
 */
#include "engine.h"

#include <libime/core/historybigram.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <cstring>

#include "category_dict.h"
#include "file_util.h"
#include "intercode.h"
#include "log.h"
#include "set_phrases.h"
#include "stroke_table.h"
#include "user_dict_container.h"
#include "user_words.h"
#include "utf16_text.h"

#include "sdk/zorath_api.h"

#ifndef ZORATH_LIBIME_DATADIR
#define ZORATH_LIBIME_DATADIR "/usr/share/libime"
#endif

namespace zorath {
namespace {

bool isCategoryType(int type) { return type >= RESID_CLASS_DICT && type <= RESID_MAX_CLASS_DICT; }

std::string styleFilePath(const std::string& resourceDir) {
    return resourceDir + "/build/default.yaml";
}

}  // namespace

Engine::Engine(std::string resourceDir)
    : resourceDir_(std::move(resourceDir)),
      pinyin_(std::make_unique<PinyinBackend>(engineDataDir() + "/" + kPinyinWordsFile)) {
    // The style file has to exist before fiveStrokeStyle() reads it below. Without a resource
    // directory no file is made and the style is Pure.
    if (!resourceDir_.empty()) ensureFiveStrokeStyleFile(styleFilePath(resourceDir_));
    // Typing needs the decoder, loaded above. The five-stroke table of the
    // current style and the word-to-pinyin index (which learning a
    // five-stroke word needs) are mapped, ready for the first key; only where
    // the installed ones cannot be used are they built, in the background.
    // The parts only handwriting uses wait for it.
    backgroundStyle_ = fiveStrokeStyle();
    // The build below works on this copy and captures no engine pointer. backgroundStyle_ keeps
    // the start-up style, so fiveStrokeTable() knows which table the background load holds even if
    // the user's style changes later.
    const FiveStrokeStyle style = backgroundStyle_;
    fiveStroke_[style] = mapInstalledFiveStrokeTable(style);
    if (!fiveStroke_[style]) backgroundTable_.start([style] { return readFiveStrokeTable(style); });
    std::string phrases;
    const std::string phrasesPath = engineDataDir() + "/" + kSetPhrasesFile;
    // Missing set phrases are logged and the start goes on; the decoder simply gets none.
    if (readWholeFile(phrasesPath, phrases)) pinyin_->decoder().setSetPhrases(parseSetPhrases(phrases));
    else logError("set phrases %s cannot be read: initials give them no help", phrasesPath.c_str());
    std::string why;
    mappedReadings_ = WordToPinyin::map(pinyin_->systemWords(), engineDataDir() + "/" + kWordReadingsFile, why);
    if (!mappedReadings_) {
        logError("word-to-pinyin index not installed or damaged (%s): building it", why.c_str());
        // The background build reads the system words through a bare pointer, so pinyin_ has to
        // stay alive and those words unchanged until it ends.
        const PinyinWords* words = &pinyin_->systemWords();
        readings_.start([words] { return std::make_unique<WordToPinyin>(*words); });
    }
}

// The real product is the prediction trie kept by the language model file; the returned bool just
// marks the build as finished. The lambda holds its own copy of the file handle and does not touch
// the engine.
std::function<std::unique_ptr<bool>()> Engine::predictionBuild() {
    auto lmFile = pinyin_->model().languageModelFile();
    return [lmFile] {
        if (lmFile) lmFile->predictionTrie();
        return std::make_unique<bool>(true);
    };
}

std::unique_ptr<ScriptConverter> Engine::scriptsBuild() { return std::make_unique<ScriptConverter>(); }

void Engine::lookupsInUse() {
    // Association follows a word chosen among handwriting results, which
    // come with their readings: the first reading starts both builds, so the
    // association list and the conversion before it rarely wait.
    scripts_.start(scriptsBuild, BackgroundLoad<ScriptConverter>::Priority::Normal);
    prediction_.start(predictionBuild(), BackgroundLoad<bool>::Priority::Normal);
}

// The style is asked for anew on each call, while backgroundStyle_ stays at the value seen at
// construction.
FiveStrokeStyle Engine::fiveStrokeStyle() const {
    return resourceDir_.empty() ? FiveStrokeStyle::Pure : readFiveStrokeStyle(styleFilePath(resourceDir_));
}

// The style picks both the file and the loader's flag, so the two always agree. A read error is
// logged and becomes a null result, which keeps exceptions out of the background load and of
// fiveStrokeTable().
std::unique_ptr<FiveStrokeTable> Engine::readFiveStrokeTable(FiveStrokeStyle style) {
    const char* file = style == FiveStrokeStyle::WithPinyin ? ZORATH_LIBIME_DATADIR "/wbpy.main.dict"
                                                            : ZORATH_LIBIME_DATADIR "/wbx.main.dict";
    try {
        return loadFiveStrokeTable(file, style == FiveStrokeStyle::WithPinyin);
    } catch (const std::exception& e) {
        logError("five-stroke table %s cannot be read: %s", file, e.what());
    }
    return nullptr;
}

std::unique_ptr<FiveStrokeTable> Engine::mapInstalledFiveStrokeTable(FiveStrokeStyle style) {
    std::string why;
    std::unique_ptr<FiveStrokeTable> table =
        mapFiveStrokeTable(engineDataDir() + "/" + fiveStrokeTableFile(style), why);
    if (!table) logError("five-stroke table not installed or damaged (%s): building it", why.c_str());
    return table;
}

const FiveStrokeTable* Engine::fiveStrokeTable(FiveStrokeStyle style) {
    // The reference makes whatever is found below stay cached for the style. The start-up style
    // was already mapped in vain by the constructor, so it goes straight to the background result;
    // another style is mapped first. With Pure at start-up, asking for WithPinyin tries the
    // installed table, then parses the dictionary on the spot.
    auto& table = fiveStroke_[style];
    if (!table && style != backgroundStyle_) table = mapInstalledFiveStrokeTable(style);
    if (!table && style == backgroundStyle_) {
        try {
            table = backgroundTable_.take();
        } catch (const std::exception& e) {
            logError("five-stroke table: %s", e.what());
        }
    }
    // The last resort runs in the calling thread and can take noticeable time. If it fails too,
    // the result is null and the next call tries again, so callers must handle null.
    if (!table) table = readFiveStrokeTable(style);
    return table.get();
}

void Engine::takePendingStrokes() {
    if (!strokesPending_) return;
    // The flag is cleared before taking the result, so a failed parse is not asked for twice. On
    // failure strokes_ stays the empty index that loadResource put there.
    strokesPending_ = false;
    try {
        if (std::unique_ptr<CodeIndex> parsed = firstStrokes_.take()) strokes_ = std::move(*parsed);
    } catch (const std::exception& e) {
        logError("stroke index: %s", e.what());
    }
}

const CodeIndex& Engine::strokes() {
    takePendingStrokes();
    return strokes_;
}

// Tries the mapped index, then the background build, waiting for it if needed, and at last builds
// one in the calling thread. That fallback is kept, so its cost is paid once. The reference
// belongs to the engine.
const WordToPinyin& Engine::readings() {
    if (mappedReadings_) return *mappedReadings_;
    WordToPinyin* built = nullptr;
    try {
        built = readings_.get();
    } catch (const std::exception& e) {
        logError("word-to-pinyin index cannot be built: %s", e.what());
    }
    if (built) return *built;
    if (!readingsFallback_) readingsFallback_ = std::make_unique<WordToPinyin>(pinyin_->systemWords());
    return *readingsFallback_;
}

const ScriptConverter& Engine::scripts() {
    if (ScriptConverter* built = scripts_.getOrBuild(scriptsBuild)) return *built;
    if (!scriptsFallback_) scriptsFallback_ = std::make_unique<ScriptConverter>();
    return *scriptsFallback_;
}

// Makes sure that the prediction data is there before association needs it. A failure is logged
// and not passed on, so returning does not prove that the data was loaded.
void Engine::awaitPrediction() {
    try {
        prediction_.getOrBuild(predictionBuild());
    } catch (const std::exception& e) {
        logError("prediction data cannot be loaded: %s", e.what());
    }
}

bool Engine::isLoaded(int type, const std::string& name) const {
    return loaded_.count({type, name}) != 0;
}

// A block that cannot be trusted leaves an empty dictionary and is refused
// (kBadData), so the caller can keep the file instead of saving over it.
int Engine::loadUserDictionary(std::string_view bytes) {
    pinyin_->clearUserData();
    // No bytes means a new user, not damage, so this counts as a successful load.
    if (bytes.empty()) return kOk;
    UserDataBlobs blobs;
    if (!unpackUserData(bytes, blobs)) {
        logWarning("user dictionary (%zu bytes) is damaged or foreign; starting an empty one",
                   bytes.size());
        return kBadData;
    }
    // Older saves carry just the binary trie; its words are turned into text here, so that one
    // path below loads both kinds. When the block has text words, the trie is ignored.
    if (!blobs.hasWords && !blobs.dictionary.empty() && !binaryUserWordsToText(blobs.dictionary, blobs.words)) {
        logWarning("user dictionary: its word trie is damaged; starting an empty one");
        return kBadData;
    }
    std::string why;
    try {
        // The dictionary argument is empty because the words come from the text in the next step.
        // If that step fails, the history loaded here is cleared again, so a refused block leaves
        // nothing of itself.
        pinyin_->loadUserData(std::string(), blobs.history);
        if (!loadUserWords(blobs.words, pinyin_->dict(), why)) {
            pinyin_->clearUserData();
            logWarning("user dictionary: %s; starting an empty one", why.c_str());
            return kBadData;
        }
    } catch (const std::exception& e) {
        pinyin_->clearUserData();
        logWarning("user dictionary cannot be read (%s); starting an empty one", e.what());
        return kBadData;
    }
    return kOk;
}

int Engine::loadResource(int type, const std::string& name, std::string_view bytes) {
    if (type < 0 || type >= RESID_COUNT) return kBadArgument;
    // Loading again replaces what was loaded under the same identity.
    if (isLoaded(type, name)) unloadResource(type, name);
    int rc = kOk;
    if (type == RESID_USER_DICT) {
        rc = loadUserDictionary(bytes);
    } else if (type == RESID_CUSTOM) {
        size_t n = customPhrases_.loadText(bytes);
        if (n == 0 && !bytes.empty()) logWarning("custom phrases %s hold no usable line", name.c_str());
    } else if (type == RESID_STROKE) {
        // A background parse still under way must be collected before the index is replaced;
        // otherwise its older result would later overwrite the new one.
        takePendingStrokes();
        strokes_ = CodeIndex();
        // The start-up index is parsed in the background: typing pinyin does
        // not need it, and nothing can use the index before it is asked for.
        auto parse = [name](std::string_view text, CodeIndex& index) {
            if (parseStrokeIndex(text, index) == 0) {
                logWarning("stroke index %s holds no entry; stroke input offers nothing", name.c_str());
            }
        };
        // Just the first stroke index goes to the background loader. Later ones, including a
        // reload after unloading, are parsed at once.
        if (!strokesPending_ && !firstStrokesUsed_) {
            strokesPending_ = firstStrokesUsed_ = true;
            // The bytes are copied because the view belongs to the caller and may be gone before
            // the parse runs.
            firstStrokes_.start([parse, text = std::string(bytes)] {
                auto index = std::make_unique<CodeIndex>();
                parse(text, *index);
                return index;
            });
        } else {
            parse(bytes, strokes_);
        }
    } else if (isCategoryType(type)) {
        readings();  // its build reads the dictionaries this one is added to
        CategoryParseResult parsed = parseCategoryDict(bytes);
        if (parsed.skippedLines) {
            logWarning("category dictionary %s: %zu lines skipped", name.c_str(), parsed.skippedLines);
        }
        if (!pinyin_->addCategory(name, parsed.words)) {
            logError("category dictionary %s: no word could be added", name.c_str());
            return kBadData;
        }
    } else if (bytes.empty()) {
        // Other types are accepted without being read: they must not be empty, and are then
        // recorded as loaded.
        return kBadData;
    }
    // A refused user dictionary is not recorded, so unloading it later does nothing.
    if (rc == kOk) loaded_.insert({type, name});
    return rc;
}

// Unloading something that was not loaded counts as success. The name selects what to remove for
// category dictionaries; for the other types the one shared set is emptied.
int Engine::unloadResource(int type, const std::string& name) {
    if (!isLoaded(type, name)) return kOk;
    if (type == RESID_USER_DICT) {
        pinyin_->clearUserData();
    } else if (type == RESID_CUSTOM) {
        customPhrases_.clear();
    } else if (type == RESID_STROKE) {
        takePendingStrokes();
        strokes_ = CodeIndex();
    } else if (isCategoryType(type)) {
        pinyin_->removeCategory(name);
    }
    loaded_.erase({type, name});
    return kOk;
}

std::string Engine::savedBlock(int type) {
    if (type == RESID_USER_DICT) {
        UserDataBlobs blobs{pinyin_->saveUserData(true), pinyin_->saveUserData(false),
                            saveUserWords(pinyin_->dict())};
        return packUserData(blobs);
    }
    // Any type but the user dictionary ends up here, so the type has to be checked beforehand, as
    // saveResource does.
    return customPhrases_.saveText();
}

// Called with a null buffer, it builds the block and reports its size; called with a buffer, it
// copies the block and sets size to the bytes written. If the first call reports 500, the second
// needs a buffer of at least 500.
int Engine::saveResource(int type, const std::string& name, char* buffer, int32_t& size) {
    if (type != RESID_USER_DICT && type != RESID_CUSTOM) return kNotSupported;
    auto id = std::make_pair(type, name);
    if (!buffer) {
        std::string block = savedBlock(type);
        if (block.size() > static_cast<size_t>(INT32_MAX)) return kBufferTooSmall;
        size = static_cast<int32_t>(block.size());
        // Holding the block keeps the reported size true even if words are learned before the
        // second call.
        pendingSave_[id] = std::move(block);
        return kOk;
    }
    auto pending = pendingSave_.find(id);
    std::string block = pending != pendingSave_.end() ? std::move(pending->second) : savedBlock(type);
    // The held block is given up before the size check. After a buffer that is too small, the next
    // call therefore builds a fresh block, whose size may differ.
    if (pending != pendingSave_.end()) pendingSave_.erase(pending);
    if (size < 0 || static_cast<size_t>(size) < block.size()) return kBufferTooSmall;
    std::memcpy(buffer, block.data(), block.size());
    size = static_cast<int32_t>(block.size());
    return kOk;
}

// Internal code can bring its own reading; plain text, or code without one, is looked up in the
// word-to-pinyin index. True with an empty reading means that the word is valid but its reading is
// unknown, and callers must allow for that.
bool Engine::wordAndReading(const std::u16string& word, bool internalCode, std::string& text,
                            std::string& encoded) {
    if (internalCode) {
        DecodedIntercode decoded;
        if (!decodeIntercode(word, decoded)) return false;
        text = decoded.text;
        encoded = decoded.encodedPinyin;
    } else {
        if (word.empty() || !isPlainBmpText(word)) return false;
        text = utf16ToUtf8(word);
        encoded.clear();
    }
    if (encoded.empty() && !readings().encoded(text, encoded)) encoded.clear();
    return true;
}

int Engine::addUserWord(const std::u16string& word, bool internalCode) {
    std::string text, encoded;
    if (!wordAndReading(word, internalCode, text, encoded)) return kBadArgument;
    pinyin_->learn(text, encoded);
    return kOk;
}

int Engine::removeUserWord(const std::u16string& word, bool internalCode) {
    std::string text, encoded;
    if (!wordAndReading(word, internalCode, text, encoded)) return kBadArgument;
    // The dictionary files words under their pinyin, so without a reading there is no entry to
    // name. The language model and the remembered choice go by text alone and are cleared in
    // either case.
    if (!encoded.empty()) {
        pinyin_->dict().removeWord(libime::PinyinDictionary::UserDict,
                                   libime::PinyinEncoder::decodeFullPinyin(encoded), text);
    }
    pinyin_->model().forget(text);
    pinyin_->forgetChoice(text);
    return kOk;
}

int Engine::clearUserWords() {
    // This drops the learned history along with the words. The dictionary stays recorded as
    // loaded, so a later unload still takes effect.
    pinyin_->clearUserData();
    return kOk;
}

int Engine::addCustomPhrase(const std::string& key, const std::u16string& phrase, int position) {
    return customPhrases_.add(key, phrase, position) ? kOk : kBadArgument;
}

int Engine::removeCustomPhrase(const std::string& key, const std::u16string& phrase) {
    // The result is ignored on purpose of the return code: removing a phrase that is not there
    // also reports success.
    customPhrases_.remove(key, phrase);
    return kOk;
}

int Engine::clearCustomPhrases() {
    customPhrases_.clear();
    return kOk;
}

}  // namespace zorath
