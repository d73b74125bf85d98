// Benchmark of libzorath.so, driven through the module's own binding
// (Engine / EngineInst) exactly as the typing session drives it: per key one
// key call, the candidate count and the first nine candidates with their
// readings.
//
//   zorath_bench [--smoke]
//
// Reports, per input method, the median and 99th percentile of the CPU time
// per key (for full pinyin also with another instance decoding with other
// options before every key, the worst case of sharing the decoder); the load time of the engine and its resources; the resident
// memory; and the top-1 sentence accuracy on bench/sentences.tsv, for the
// engine and for libime used directly with the same data.
#include <libime/core/languagemodel.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyincontext.h>
#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>
#include <libime/pinyin/shuangpinprofile.h>
#include <libime/table/tablebaseddictionary.h>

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

#include "module_engine.h"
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

}  // namespace

int main(int argc, char** argv) {
    bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    std::vector<Sentence> sentences = readSentences(ZORATH_BENCH_SENTENCES);
    if (sentences.empty()) {
        std::fprintf(stderr, "no sentences in %s\n", ZORATH_BENCH_SENTENCES);
        return 1;
    }
    if (smoke) sentences.resize(std::min<size_t>(sentences.size(), 3));

    long rssStart = rssKb();
    double loadStart = wallMs();
    // A temporary HOME and install prefix over the staged files; the engine
    // is loaded with the start-up resources as the module loads it.
    RealEngine real;
    if (real.loadResult() != 0) {
        std::fprintf(stderr, "cannot load the engine or its resources (%d)\n", real.loadResult());
        return 1;
    }
    ModuleEngine engine(real);
    double loadMs = wallMs() - loadStart;
    // The five-stroke table is read on first use.
    double wbStart = wallMs();
    { Session wb(engine, WB_26); wb.type("g"); wb.count(); }
    double wbMs = wallMs() - wbStart;
    long rssLoaded = rssKb();

    std::printf("load: engine and resources %.0f ms; five-stroke table on first use %.0f ms\n", loadMs, wbMs);
    std::printf("memory: RSS %.1f MB after loading (%.1f MB before the engine)\n", rssLoaded / 1024.0,
                rssStart / 1024.0);

    // ---- Per-key time -------------------------------------------------------
    Stats full, fullShared, dp, wubi, stroke;
    auto sp = shuangpinKeys(libime::ShuangpinBuiltinProfile::MS);
    auto strokes = strokeCodes();
    libime::TableBasedDictionary wbx;
    wbx.load(ZORATH_LIBIME_DATADIR "/wbx.main.dict");
    int rounds = smoke ? 1 : 3;
    for (int round = 0; round < rounds; ++round) {
        for (const Sentence& s : sentences) {
            std::string keys = s.keys();
            if (!smoke && (keys.size() < 20 || keys.size() > 30)) continue;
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
                std::string code = wbx.reverseLookup(ch);
                if (!code.empty()) {
                    Session session(engine, WB_26);
                    for (char k : code) keyStep(session, k, wubi);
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
    report("  shared", fullShared);
    report("double pinyin", dp);
    report("five-stroke", wubi);
    report("stroke", stroke);

    // ---- Accuracy -------------------------------------------------------------
    int engineHits = 0;
    std::vector<std::string> misses;
    for (const Sentence& s : sentences) {
        Session session(engine, PY_26 | CORRECT);
        session.type(s.keys());
        Result r;
        if (session.result(0, r) && r.text == s.text) ++engineHits;
        else misses.push_back(s.text + " -> " + r.text);
    }

    auto dict = std::make_unique<libime::PinyinDictionary>();
    dict->load(libime::PinyinDictionary::SystemDict, ZORATH_LIBIME_DATADIR "/sc.dict",
               libime::PinyinDictFormat::Binary);
    auto model = std::make_unique<libime::UserLanguageModel>(
        libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN"));
    libime::PinyinIME ime(std::move(dict), std::move(model));
    ime.setNBest(2);
    ime.setFuzzyFlags({libime::PinyinFuzzyFlag::Inner, libime::PinyinFuzzyFlag::InnerShort,
                       libime::PinyinFuzzyFlag::PartialFinal, libime::PinyinFuzzyFlag::CommonTypo,
                       libime::PinyinFuzzyFlag::VE_UE});
    int directHits = 0;
    for (const Sentence& s : sentences) {
        libime::PinyinContext context(&ime);
        context.type(s.keys());
        if (!context.candidates().empty() && context.candidates()[0].toString() == s.text) ++directHits;
    }
    std::printf("\ntop-1 sentence accuracy on %zu sentences: engine %d (%.1f%%), libime directly %d (%.1f%%)\n",
                sentences.size(), engineHits, 100.0 * engineHits / sentences.size(), directHits,
                100.0 * directHits / sentences.size());
    for (const auto& m : misses) std::printf("  miss: %s\n", m.c_str());
    return engineHits > 0 ? 0 : 1;
}
