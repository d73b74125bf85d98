// Benchmark of libzorath.so, driven through the module's own binding
// (Engine / EngineInst) exactly as the typing session drives it: per key one
// key call, the candidate count and the first nine candidates with their
// readings.
//
//   zorath_bench [--smoke | --typing]
//
// --typing measures only the time per key (full pinyin and the words of
// paced typing, warm and cold), for profiling.
//
// Reports, per input method, the median and 99th percentile of the CPU time
// per key (for full pinyin also with another instance decoding with other
// options before every key, the worst case of sharing the decoder); the load
// time of the engine and its resources; the resident memory after loading and
// after use; and the top-1 sentence accuracy on bench/sentences.tsv, on the
// evaluation set bench/everyday_sentences.tsv and on the development set
// bench/dev_sentences.tsv (the one decoder weights are set on); the context
// figures (each sentence as two commits); and the abbreviation figures
// (bench/abbreviations.tsv, everyday words typed as initials after committed
// words). libime used
// directly with the
// same data is measured in the same run, on the same CPU, in a child process
// of its own (so neither sees the other's memory): its load of sc.dict and
// zh_CN.lm, its memory, its time per key and its top-1 on both sets.
#include <libime/core/languagemodel.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyincontext.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>
#include <libime/pinyin/shuangpinprofile.h>
#include <libime/table/tablebaseddictionary.h>

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "abbreviation_measure.h"
#include "context_measure.h"
#include "module_engine.h"
#include "set_phrases.h"
#include "temp_home.h"
#include "wenlora_paths.h"

using namespace zorath::testing;

namespace {

struct Sentence {
    std::string text;
    std::vector<std::string> syllables;
    std::string keys() const {
        std::string k;
        for (const auto& s : syllables) k += s;
        return k;
    }
};

std::vector<Sentence> readSentences(const char* path) {
    std::vector<Sentence> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        Sentence s;
        s.text = line.substr(0, tab);
        std::stringstream py(line.substr(tab + 1));
        std::string syl;
        while (std::getline(py, syl, '\'')) s.syllables.push_back(syl);
        out.push_back(s);
    }
    return out;
}

double cpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long rssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

struct Stats {
    std::vector<double> samples;
    void add(double v) { samples.push_back(v); }
    double percentile(double p) {
        if (samples.empty()) return 0;
        std::sort(samples.begin(), samples.end());
        size_t i = std::min(samples.size() - 1, static_cast<size_t>(p * (samples.size() - 1) + 0.5));
        return samples[i];
    }
};

// One key as the module handles it: the key, the count, the first page.
void keyStep(Session& s, char key, Stats& stats) {
    double t = cpuMs();
    s.type(std::string(1, key));
    int n = s.count();
    Result r;
    for (int i = 0; i < n && i < 9; ++i) s.result(i, r);
    stats.add(cpuMs() - t);
}

// Evicts the caches as the other programs of a desktop do in the 120 ms
// between two keys of paced typing: a buffer larger than the last-level
// cache is written over.
void evictCaches() {
    constexpr size_t kBytes = 64u << 20;
    static std::vector<char> buffer(kBytes);
    static char value = 0;
    ++value;
    for (size_t i = 0; i < kBytes; i += 64) buffer[i] = value;
}

// Words as the end-to-end benchmark types them into fcitx: two syllables,
// each key followed by the count and the first page of five, then the first
// candidate committed and learned. Each word is a new instance with the word
// before as its context, as the typing session does after a commit. The
// first key of each word (an initial alone, matching thousands of words) is
// also counted apart.
void typeWords(ModuleEngine& engine, const std::vector<Sentence>& sentences, bool cold, size_t maxKeys,
               Stats& stats, Stats& firstKeys) {
    constexpr int kPage = 5;
    std::string before;
    for (const Sentence& s : sentences) {
        for (size_t i = 0; i < s.syllables.size() && stats.samples.size() < maxKeys; i += 2) {
            std::string keys = s.syllables[i] + (i + 1 < s.syllables.size() ? s.syllables[i + 1] : "");
            Session session(engine, PY_26 | CORRECT);
            if (!before.empty()) session.setContent(before);
            Result r;
            for (size_t k = 0; k < keys.size(); ++k) {
                if (cold) evictCaches();
                double t = cpuMs();
                session.type(std::string(1, keys[k]));
                int n = session.count();
                for (int c = 0; c < n && c < kPage; ++c) session.result(c, r);
                double took = cpuMs() - t;
                if (k == 0) firstKeys.add(took);
                stats.add(took);
            }
            if (!session.result(0, r) || session.choose(0) != 0) continue;
            engine.addUserWord(r.code);
            before = r.text;
        }
    }
}

void report(const char* name, Stats& stats) {
    size_t n = stats.samples.size();
    std::printf("%-14s keys %6zu   median %7.3f ms   p99 %7.3f ms   max %7.3f ms\n", name, n,
                stats.percentile(0.5), stats.percentile(0.99), stats.percentile(1.0));
}

// Full pinyin syllable -> the two keys of a double-pinyin plan.
std::map<std::string, std::string> shuangpinKeys(libime::ShuangpinBuiltinProfile which) {
    libime::ShuangpinProfile profile(which);
    std::map<std::string, std::string> out;
    for (const auto& [keys, syllables] : profile.table()) {
        for (const auto& [syllable, flags] : syllables) {
            if (flags == libime::PinyinFuzzyFlags(libime::PinyinFuzzyFlag::None)) {
                out.emplace(syllable.toString(), keys);
            }
        }
    }
    return out;
}

std::map<std::string, std::string> strokeCodes() {
    std::map<std::string, std::string> out;
    std::ifstream in(wenlora::paths::resourceDir() + "/ime/stroke.map");
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        out.emplace(line.substr(tab + 1), line.substr(0, tab));
    }
    return out;
}

std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Five-stroke code per character of the sentences. The table is freed and
// its memory given back before the engine is measured.
std::map<std::string, std::string> fiveStrokeCodes(const std::vector<Sentence>& sentences) {
    std::map<std::string, std::string> out;
    {
        libime::TableBasedDictionary wbx;
        wbx.load(ZORATH_LIBIME_DATADIR "/wbx.main.dict");
        for (const Sentence& s : sentences) {
            for (const auto& ch : utf8Chars(s.text)) {
                std::string code = wbx.reverseLookup(ch);
                if (!code.empty()) out.emplace(ch, code);
            }
        }
    }
    malloc_trim(0);
    return out;
}

// Waits until the engine's background threads have ended (this process has
// no other threads).
void awaitSingleThread() {
    for (int i = 0; i < 3000; ++i) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("Threads:", 0) == 0 && std::stol(line.substr(8)) <= 1) return;
        }
        usleep(10000);
    }
}

// Everything runs on one CPU, the engine and libime alike.
void pinToOneCpu() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

// The sentences whose per-key time is measured: 20-30 letters (all in the
// smoke run).
bool timedSentence(const Sentence& s, bool smoke) {
    size_t n = s.keys().size();
    return smoke || (n >= 20 && n <= 30);
}

// What the libime child reports.
struct LibimeFigures {
    double loadMs = 0, loadCpuMs = 0;
    long rssBeforeKb = 0, rssLoadedKb = 0, rssUsedKb = 0;
    double keyMedianMs = 0, keyP99Ms = 0;
    int hitsSmall = 0, hitsEveryday = 0, hitsDev = 0;
};

std::unique_ptr<libime::PinyinIME> loadLibime() {
    auto dict = std::make_unique<libime::PinyinDictionary>();
    dict->load(libime::PinyinDictionary::SystemDict, ZORATH_LIBIME_DATADIR "/sc.dict",
               libime::PinyinDictFormat::Binary);
    auto model = std::make_unique<libime::UserLanguageModel>(
        libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN"));
    auto ime = std::make_unique<libime::PinyinIME>(std::move(dict), std::move(model));
    ime->setNBest(2);
    ime->setFuzzyFlags({libime::PinyinFuzzyFlag::Inner, libime::PinyinFuzzyFlag::InnerShort,
                        libime::PinyinFuzzyFlag::PartialFinal, libime::PinyinFuzzyFlag::CommonTypo,
                        libime::PinyinFuzzyFlag::VE_UE});
    return ime;
}

int libimeTop1(libime::PinyinIME& ime, const std::vector<Sentence>& set) {
    int hits = 0;
    for (const Sentence& s : set) {
        libime::PinyinContext context(&ime);
        context.type(s.keys());
        if (!context.candidates().empty() && context.candidates()[0].toString() == s.text) ++hits;
    }
    return hits;
}

// libime's own figures, measured the way the engine's are: the load, then
// per key the key and the first nine candidates, then top-1.
LibimeFigures measureLibime(const std::vector<Sentence>& small, const std::vector<Sentence>& everyday,
                            const std::vector<Sentence>& dev, bool smoke) {
    LibimeFigures f;
    f.rssBeforeKb = rssKb();
    double start = wallMs(), startCpu = cpuMs();
    auto ime = loadLibime();
    f.loadMs = wallMs() - start;
    f.loadCpuMs = cpuMs() - startCpu;
    f.rssLoadedKb = rssKb();
    Stats perKey;
    for (int round = 0; round < (smoke ? 1 : 3); ++round) {
        for (const Sentence& s : small) {
            if (!timedSentence(s, smoke)) continue;
            libime::PinyinContext context(ime.get());
            for (char k : s.keys()) {
                double t = cpuMs();
                context.type(std::string(1, k));
                const auto& candidates = context.candidates();
                std::string text;
                for (size_t i = 0; i < candidates.size() && i < 9; ++i) text = candidates[i].toString();
                perKey.add(cpuMs() - t);
            }
        }
    }
    f.keyMedianMs = perKey.percentile(0.5);
    f.keyP99Ms = perKey.percentile(0.99);
    f.hitsSmall = libimeTop1(*ime, small);
    f.hitsEveryday = libimeTop1(*ime, everyday);
    f.hitsDev = libimeTop1(*ime, dev);
    f.rssUsedKb = rssKb();
    return f;
}

// Runs measureLibime in a child process and reads its figures back.
bool libimeInChild(const std::vector<Sentence>& small, const std::vector<Sentence>& everyday,
                   const std::vector<Sentence>& dev, bool smoke, LibimeFigures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        LibimeFigures f = measureLibime(small, everyday, dev, smoke);
        ssize_t n = write(fds[1], &f, sizeof f);
        _exit(n == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    ssize_t n = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return n == static_cast<ssize_t>(sizeof out) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The phrases of the engine's set-phrase list as installed.
std::vector<std::string> installedSetPhrases() {
    std::ifstream in(wenlora::paths::resourceDir() + "/ime/" + zorath::kSetPhrasesFile);
    std::stringstream text;
    text << in.rdbuf();
    return zorath::parseSetPhrases(text.str());
}

// The first letter of each syllable of the phrase's reading: how it is
// typed as an abbreviation.
std::string initialsOf(ModuleEngine& engine, const std::string& phrase) {
    std::string pinyin, keys;
    if (engine.wordToPinyin(phrase, pinyin) != 0) return std::string();
    bool syllableStart = true;
    for (char c : pinyin) {
        if (c == '\'') {
            syllableStart = true;
        } else if (syllableStart) {
            keys += c;
            syllableStart = false;
        }
    }
    return keys;
}

int engineTop1(ModuleEngine& engine, const std::vector<Sentence>& set, std::vector<std::string>& misses) {
    int hits = 0;
    for (const Sentence& s : set) {
        Session session(engine, PY_26 | CORRECT);
        session.type(s.keys());
        Result r;
        if (session.result(0, r) && r.text == s.text) ++hits;
        else misses.push_back(s.text + " -> " + r.text);
    }
    return hits;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    bool typingOnly = argc > 1 && std::strcmp(argv[1], "--typing") == 0;
    std::vector<Sentence> sentences = readSentences(ZORATH_BENCH_SENTENCES);
    if (sentences.empty()) {
        std::fprintf(stderr, "no sentences in %s\n", ZORATH_BENCH_SENTENCES);
        return 1;
    }
    std::vector<Sentence> everyday = readSentences(ZORATH_BENCH_EVERYDAY);
    if (everyday.empty()) {
        std::fprintf(stderr, "no sentences in %s\n", ZORATH_BENCH_EVERYDAY);
        return 1;
    }
    std::vector<Sentence> dev = readSentences(ZORATH_BENCH_DEV);
    if (dev.empty()) {
        std::fprintf(stderr, "no sentences in %s\n", ZORATH_BENCH_DEV);
        return 1;
    }
    if (smoke) {
        sentences.resize(std::min<size_t>(sentences.size(), 3));
        everyday.resize(std::min<size_t>(everyday.size(), 3));
        dev.resize(std::min<size_t>(dev.size(), 3));
    }
    pinToOneCpu();
    LibimeFigures libime;
    if (!typingOnly && !libimeInChild(sentences, everyday, dev, smoke, libime)) {
        std::fprintf(stderr, "libime could not be measured\n");
        return 1;
    }

    // The five-stroke codes of the sentences' characters, looked up in the
    // backend's table here, before the engine's memory is measured: the table
    // loaded by the bench is no part of the engine.
    std::map<std::string, std::string> wubiCodes;
    if (!typingOnly) wubiCodes = fiveStrokeCodes(sentences);

    long rssStart = rssKb();
    double loadStart = wallMs(), loadStartCpu = cpuMs();
    // A temporary HOME and install prefix over the staged files; the engine
    // is loaded with the start-up resources as the module loads it, after
    // the module has written the five-stroke schema list it keeps for the
    // engine (outside the engine's load).
    RealEngine real([](const std::string& userDir) {
        wenlora::testing::makeDirs(userDir + "/res/build");
        wenlora::testing::writeFile(userDir + "/res/build/default.yaml",
                                    "schema_list:\n  - schema: wubi86\n  - schema: wubi_pinyin\n");
    });
    if (real.loadResult() != 0) {
        std::fprintf(stderr, "cannot load the engine or its resources (%d)\n", real.loadResult());
        return 1;
    }
    ModuleEngine engine(real);
    if (typingOnly) {
        awaitSingleThread();
        Stats full, words, firstKeys, cold, coldFirstKeys;
        for (const Sentence& s : sentences) {
            if (!timedSentence(s, false)) continue;
            Session session(engine, PY_26 | CORRECT);
            for (char k : s.keys()) keyStep(session, k, full);
        }
        typeWords(engine, sentences, false, SIZE_MAX, words, firstKeys);
        typeWords(engine, sentences, true, 1000, cold, coldFirstKeys);
        std::printf("CPU time per key:\n");
        report("full pinyin", full);
        report("words", words);
        report("  first keys", firstKeys);
        report("words, cold", cold);
        report("  first keys", coldFirstKeys);
        return 0;
    }
    double loadMs = wallMs() - loadStart;
    double loadCpuMs = cpuMs() - loadStartCpu;
    long rssLoaded = rssKb();
    // What the engine builds on its own threads after it is ready.
    double backgroundStart = wallMs();
    awaitSingleThread();
    double backgroundMs = wallMs() - backgroundStart;
    long rssBackground = rssKb();
    // The five-stroke table is mapped at start (built in the background only
    // where the installed one cannot be used); its first use reads it.
    double wbStart = wallMs();
    { Session wb(engine, WB_26); wb.type("g"); wb.count(); }
    double wbMs = wallMs() - wbStart;

    std::printf("load: engine and resources %.0f ms; libime's sc.dict and zh_CN.lm %.0f ms\n", loadMs,
                libime.loadMs);
    // The loading thread's own CPU time: on a busy machine the wall time
    // mostly measures the other programs.
    std::printf("      CPU time of the loading thread: engine %.0f ms, libime %.0f ms (%.2fx)\n", loadCpuMs,
                libime.loadCpuMs, libime.loadCpuMs > 0 ? loadCpuMs / libime.loadCpuMs : 0.0);
    std::printf("      background builds done %.0f ms after that\n", backgroundMs);
    std::printf("      five-stroke table on first use %.0f ms\n", wbMs);
    std::printf("memory after loading: engine +%.1f MiB, libime +%.1f MiB (over %.1f / %.1f MiB before)\n",
                (rssLoaded - rssStart) / 1024.0, (libime.rssLoadedKb - libime.rssBeforeKb) / 1024.0,
                rssStart / 1024.0, libime.rssBeforeKb / 1024.0);
    std::printf("memory once the background builds are done: engine +%.1f MiB\n",
                (rssBackground - rssStart) / 1024.0);

    // ---- Per-key time -------------------------------------------------------
    Stats full, fullShared, dp, wubi, stroke;
    auto sp = shuangpinKeys(libime::ShuangpinBuiltinProfile::MS);
    auto strokes = strokeCodes();
    int rounds = smoke ? 1 : 3;
    for (int round = 0; round < rounds; ++round) {
        for (const Sentence& s : sentences) {
            std::string keys = s.keys();
            if (!timedSentence(s, smoke)) continue;
            {
                Session session(engine, PY_26 | CORRECT);
                for (char k : keys) keyStep(session, k, full);
            }
            {
                // Each key finds the decoder switched to the other
                // instance's options and its own decoding reset.
                Session session(engine, PY_26 | CORRECT);
                Session other(engine, PY_26, 0, FUZZY_L_N | FUZZY_N_L);
                for (char k : keys) {
                    other.control(CTRL_START_PROCESSING, 0);
                    other.type("a");
                    keyStep(session, k, fullShared);
                }
            }
            {
                Session session(engine, DP_26 | CORRECT, 2);
                for (const auto& syl : s.syllables) {
                    auto it = sp.find(syl);
                    if (it == sp.end()) continue;
                    for (char k : it->second) keyStep(session, k == ';' ? '\'' : k, dp);
                }
            }
            for (const auto& ch : utf8Chars(s.text)) {
                auto code = wubiCodes.find(ch);
                if (code != wubiCodes.end()) {
                    Session session(engine, WB_26);
                    for (char k : code->second) keyStep(session, k, wubi);
                }
                auto it = strokes.find(ch);
                if (it != strokes.end()) {
                    Session session(engine, U_STROKE);
                    for (char k : it->second) keyStep(session, k, stroke);
                }
            }
        }
    }
    std::printf("\nCPU time per key (key + count + first 9 candidates):\n");
    report("full pinyin", full);
    std::printf("%-14s                median %7.3f ms   p99 %7.3f ms\n", "  libime", libime.keyMedianMs,
                libime.keyP99Ms);
    report("  shared", fullShared);
    report("double pinyin", dp);
    report("five-stroke", wubi);
    report("stroke", stroke);

    // ---- Accuracy -------------------------------------------------------------
    std::vector<std::string> misses, everydayMisses, devMisses;
    int engineHits = engineTop1(engine, sentences, misses);
    int everydayHits = engineTop1(engine, everyday, everydayMisses);
    int devHits = engineTop1(engine, dev, devMisses);
    auto line = [](const char* name, size_t n, int ours, int direct) {
        std::printf("  %-22s %4zu sentences: engine %4d (%.1f%%), libime directly %4d (%.1f%%)\n", name, n, ours,
                    100.0 * ours / n, direct, 100.0 * direct / n);
    };
    std::printf("\ntop-1 sentence accuracy:\n");
    line("sentences.tsv", sentences.size(), engineHits, libime.hitsSmall);
    line("everyday_sentences.tsv", everyday.size(), everydayHits, libime.hitsEveryday);
    line("dev_sentences.tsv", dev.size(), devHits, libime.hitsDev);
    for (const auto& m : misses) std::printf("  miss: %s\n", m.c_str());
    for (const auto& m : everydayMisses) std::printf("  miss (everyday): %s\n", m.c_str());
    for (const auto& m : devMisses) std::printf("  miss (dev): %s\n", m.c_str());

    // ---- Memory after use: association, word to pinyin, traditional -----------
    std::vector<std::string> follow;
    int followCount = 0;
    std::string text;
    // The first of each is timed: association and conversion build what
    // they need when first asked for.
    double firstMs[3] = {0, 0, 0};
    for (const Sentence& s : everyday) {
        bool first = &s == &everyday.front();
        double t = wallMs();
        engine.binding().WordAssociation(utf8Chars(s.text).front(), follow, followCount);
        if (first) firstMs[0] = wallMs() - t;
        t = wallMs();
        engine.wordToPinyin(s.text, text);
        if (first) firstMs[1] = wallMs() - t;
        t = wallMs();
        engine.tradToSimple(s.text, text);
        if (first) firstMs[2] = wallMs() - t;
    }
    long rssUsed = rssKb();
    std::printf("\nfirst use: association %.0f ms, word to pinyin %.1f ms, traditional to simplified %.0f ms\n",
                firstMs[0], firstMs[1], firstMs[2]);
    std::printf("memory after use: engine +%.1f MiB, libime +%.1f MiB\n", (rssUsed - rssStart) / 1024.0,
                (libime.rssUsedKb - libime.rssBeforeKb) / 1024.0);

    // ---- Context: each sentence as two commits ---------------------------------
    // After the memory figures: the reference libime loaded here would count
    // against the engine.
    auto reference = loadLibime();
    auto contextFigures = [&](const std::vector<Sentence>& set) {
        std::vector<zorath::bench::SplitSentence> split;
        for (const Sentence& s : set) split.push_back({s.text, s.syllables});
        return zorath::bench::measureContext(
            split,
            [&](const std::string& context, const std::string& keys) {
                Session session(engine, PY_26 | CORRECT);
                if (!context.empty()) session.setContent(context);
                session.type(keys);
                Result r;
                return session.result(0, r) ? r.text : std::string();
            },
            [&](const std::string&, const std::string& keys) {
                libime::PinyinContext context(reference.get());
                context.type(keys);
                return context.candidates().empty() ? std::string() : context.candidates()[0].toString();
            });
    };
    std::printf("\ncontext, sentences.tsv:");
    zorath::bench::printContextFigures(contextFigures(sentences));
    std::printf("\ncontext, everyday_sentences.tsv:");
    zorath::bench::printContextFigures(contextFigures(everyday));

    // ---- Abbreviations after a committed word -----------------------------------
    zorath::bench::Abbreviations abbreviations;
    std::string why;
    if (!zorath::bench::readAbbreviations(ZORATH_BENCH_ABBREVIATIONS, abbreviations, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    // Every set phrase the engine knows is typed by some row.
    const std::vector<std::string> untyped = zorath::bench::untypedPhrases(
        abbreviations, installedSetPhrases(),
        [&engine](const std::string& phrase) { return initialsOf(engine, phrase); });
    for (const auto& phrase : untyped) std::fprintf(stderr, "no abbreviation row types %s\n", phrase.c_str());
    if (smoke) abbreviations.rows.resize(std::min<size_t>(abbreviations.rows.size(), 3));
    zorath::bench::printAbbreviationFigures(zorath::bench::measureAbbreviations(
        abbreviations, [&](const std::string& context, const std::string& keys) {
            Session session(engine, PY_26 | CORRECT);
            if (!context.empty()) session.setContent(context);
            session.type(keys);
            Result r;
            return session.result(0, r) ? r.text : std::string();
        }));
    return engineHits > 0 && untyped.empty() ? 0 : 1;
}
