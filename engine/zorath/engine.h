// The engine object behind a ZorInterface handle: the shared decoder, the
// tables, the user's data and the list of loaded resources. Not thread-safe
// by itself: the entry points serialise every call with one lock.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "background_load.h"
#include "code_index.h"
#include "custom_phrases.h"
#include "five_stroke_tables.h"
#include "pinyin_backend.h"
#include "script_converter.h"
#include "word_to_pinyin.h"

namespace zorath {

// Results of engine operations (0 success).
constexpr int kOk = 0;
constexpr int kBadArgument = -1;
constexpr int kNotSupported = -2;
constexpr int kBadData = -3;
constexpr int kBufferTooSmall = -4;
constexpr int kBackendFailure = -5;
constexpr int kUnknownText = -6;

class Engine {
public:
    // Throws when the backend's data cannot be loaded. What typing needs is
    // loaded here; the rest is built in the background (background_load.h).
    explicit Engine(std::string resourceDir);

    PinyinBackend& pinyin() { return *pinyin_; }
    const CustomPhrases& customPhrases() const { return customPhrases_; }
    // The stroke index; waits for the parse of the one loaded at start.
    const CodeIndex& strokes();
    // The five-stroke table of the style the style file names now.
    const FiveStrokeTable* fiveStrokeTable(FiveStrokeStyle style);
    FiveStrokeStyle fiveStrokeStyle() const;
    const WordToPinyin& readings();
    const ScriptConverter& scripts();
    // Waits until the prediction trie association needs is loaded (loads it
    // when nothing started that yet).
    void awaitPrediction();
    // Word to pinyin was asked for, as the handwriting pad does for its
    // results: what association and conversion need, which the pad asks for
    // next, is built in the background from now on (once).
    void lookupsInUse();

    int loadResource(int type, const std::string& name, std::string_view bytes);
    int unloadResource(int type, const std::string& name);
    // Two passes: with `buffer` null the needed size goes to `size`; then the
    // block is copied into a buffer of at least that size.
    int saveResource(int type, const std::string& name, char* buffer, int32_t& size);
    int addUserWord(const std::u16string& word, bool internalCode);
    int removeUserWord(const std::u16string& word, bool internalCode);
    int clearUserWords();
    int addCustomPhrase(const std::string& key, const std::u16string& phrase, int position);
    int removeCustomPhrase(const std::string& key, const std::u16string& phrase);
    int clearCustomPhrases();
    bool isLoaded(int type, const std::string& name) const;

private:
    int loadUserDictionary(std::string_view bytes);
    // Moves a parsed start-up stroke index into place (waits for it).
    void takePendingStrokes();
    std::string savedBlock(int type);
    static std::unique_ptr<FiveStrokeTable> readFiveStrokeTable(FiveStrokeStyle style);
    static std::unique_ptr<FiveStrokeTable> mapInstalledFiveStrokeTable(FiveStrokeStyle style);
    std::function<std::unique_ptr<bool>()> predictionBuild();
    static std::unique_ptr<ScriptConverter> scriptsBuild();
    bool wordAndReading(const std::u16string& word, bool internalCode, std::string& text,
                        std::string& encoded);

    std::string resourceDir_;
    std::unique_ptr<PinyinBackend> pinyin_;
    CustomPhrases customPhrases_;
    CodeIndex strokes_;
    std::map<FiveStrokeStyle, std::unique_ptr<FiveStrokeTable>> fiveStroke_;
    // The installed index, mapped; else built in the background, or where
    // that build failed, on the caller's thread.
    std::unique_ptr<WordToPinyin> mappedReadings_;
    std::unique_ptr<WordToPinyin> readingsFallback_;
    std::unique_ptr<ScriptConverter> scriptsFallback_;
    std::set<std::pair<int, std::string>> loaded_;
    // The block whose size the first save pass reported, so the second pass
    // delivers exactly that block even if words were learned in between.
    std::map<std::pair<int, std::string>, std::string> pendingSave_;

    // Built in the background; declared last, so they are joined before
    // anything their tasks read goes away.
    // The first stroke index loaded (the start-up one) is parsed here; later
    // ones in place, as live compositions read the index they were given.
    BackgroundLoad<CodeIndex> firstStrokes_;
    bool strokesPending_ = false;
    bool firstStrokesUsed_ = false;
    FiveStrokeStyle backgroundStyle_ = FiveStrokeStyle::Pure;
    // Only where the installed table of the start's style cannot be mapped.
    BackgroundLoad<FiveStrokeTable> backgroundTable_;
    BackgroundLoad<ScriptConverter> scripts_;
    BackgroundLoad<bool> prediction_;
    // Reads the system dictionary's trie: no dictionary may be added while
    // it runs (readings() is awaited first).
    BackgroundLoad<WordToPinyin> readings_;
};

}  // namespace zorath
