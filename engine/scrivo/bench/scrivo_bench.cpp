// The recognition benchmark: how much CPU the recogniser takes per character
// and per line, beside zinnia by itself on the same ink, over the drawn sets
// (tests/drawn/). Requests go through the C interface as the module makes
// them; times are the calling thread's CPU time.
//
//   scrivo_bench            every drawing
//   scrivo_bench --smoke    a few drawings of each set (a check that it runs)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "drawn_ink.h"
#include "hwr/inkra.h"
#include "raw_zinnia.h"
#include "synthetic_ink.h"
#include "wenlora_paths.h"

namespace {

using scrivo::Point;
using scrivo::Stroke;
using scrivo::test::DrawnSample;

// Counts only the calling thread's CPU time: waiting is left out, and so is work done on other
// threads. The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 -
// 800 = 200 ms.
double cpuMs(const std::function<void()>& work) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// An unreadable file gives an empty string, not an error; main() uses this to notice a missing
// model.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string resource(const char* name) { return wenlora::paths::resourceDir() + "/ime/" + name; }

bool load(const std::string& model) {
    std::string blocks[5] = {readAll(resource("pinyin.map")), readAll(resource("pinyin.sym")),
                             readAll(resource("ime.lit")), readAll(resource("ime.non-common.lit")),
                             readAll(resource("simple_trad.lit"))};
    INKRA_FST_PARAM fst{blocks[0].data(), blocks[0].size(), blocks[1].data(), blocks[1].size(),
                        blocks[2].data(), blocks[2].size(), blocks[3].data(), blocks[3].size(),
                        blocks[4].data(), blocks[4].size()};
    // The chain fixes the order, the model first, then the tables, then the parameters; the first
    // call that fails skips the rest and load() returns false.
    return Inkra_Init(model.data(), model.size()) == Inkra_OK && Inkra_LoadFSTMem(&fst) == Inkra_OK &&
           Inkra_SetParam(Inkra_PARAM_LANGUAGE, 0x8000010F) == Inkra_OK &&
           Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 10) == Inkra_OK &&
           Inkra_SetParam(Inkra_PARAM_RECOGMODE, 1) == Inkra_OK &&
           Inkra_SetParam(Inkra_PARAM_FEATURE_TYPE, 2) == Inkra_OK;
}

// The strokes go over as one flat run of points, so stroke ends have to be carried by the points
// that pointStream() yields. Coordinates must fit 16 bits.
void send(const std::vector<Stroke>& strokes) {
    std::vector<Inkra_POINT_T> points;
    for (const Point& p : scrivo::test::pointStream(strokes)) {
        points.push_back(Inkra_POINT_T{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
    }
    Inkra_ProcessPoints(points.data(), points.size());
}

// Called for its cost: request() and writeLine() both drop the result. Reading stops at the first
// zero unit, and a negative or zero length gives an empty string.
std::string firstCandidate() {
    uint64_t status = 0;
    Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status);
    uint16_t buffer[1024] = {};
    uint64_t count = 0;
    const int64_t units = Inkra_GetRecogResult(buffer, 1024, &count, 0);
    std::u16string first;
    for (int64_t i = 0; i < units && buffer[i]; ++i) first += char16_t(buffer[i]);
    return std::string(first.begin(), first.end());  // compared only for emptiness
}

// One request as the module makes it for the pad.
void request(uint64_t manner, const std::vector<Stroke>& strokes) {
    // The order is manner, start, writing area, ink, result, exit. writeLine() keeps to it too,
    // but leaves the recognition open between strokes once a line is long.
    Inkra_SetParam(Inkra_PARAM_RECOGMANNER, manner);
    Inkra_InitRealTimeRecog();
    Inkra_RECT area{0, 0, 339, 330};
    Inkra_SetWritingArea(&area);
    send(strokes);
    firstCandidate();
    Inkra_ExitRealTimeRecog(0);
}

// The line page's requests while a line is written (as the drawn test's
// writeLine): the whole line while it holds up to 300 points, then an
// incremental recognition fed stroke by stroke; one request after each stroke.
void writeLine(const std::vector<Stroke>& strokes) {
    std::vector<Stroke> written;
    bool incremental = false;
    for (const Stroke& stroke : strokes) {
        written.push_back(stroke);
        // Counts the whole line so far, so once past 300 it does not come back here. With totals
        // of 120, 250, 310 and 400 after four strokes, the first two are full requests, the third
        // opens the incremental recognition with all three strokes, and the fourth sends only
        // itself.
        if (scrivo::test::padPointCount(written) <= 300) {
            request(Inkra_MANNER_LINE, written);
            continue;
        }
        if (!incremental) {
            Inkra_SetParam(Inkra_PARAM_RECOGMANNER, Inkra_MANNER_LINE);
            Inkra_InitRealTimeRecog();
            Inkra_RECT band{0, 0, 7000, 400};
            Inkra_SetWritingArea(&band);
            send(written);
            incremental = true;
        } else {
            send({stroke});
        }
        firstCandidate();
    }
    // A line that stayed within 300 points has nothing open here, as request() closes what it
    // starts.
    if (incremental) Inkra_ExitRealTimeRecog(0);
}

struct Spread {
    std::size_t count = 0;
    double median = 0, p90 = 0, max = 0;
};

// Takes a copy because it sorts. No values give all zeros, which print() shows as they are. The
// figures are actual measurements, not interpolated: of 20 sorted values the median is the
// eleventh and p90 the nineteenth; of the 4 in a smoke run, the third and the last.
Spread spread(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.median = values[values.size() / 2];
    s.p90 = values[std::min(values.size() - 1, values.size() * 9 / 10)];
    s.max = values.back();
    return s;
}

void print(const char* what, const Spread& ours, const Spread& raw) {
    std::printf("  %-34s %4zu  median %6.1f  p90 %6.1f  max %6.1f ms | zinnia alone median %5.1f  max %5.1f ms\n",
                what, ours.count, ours.median, ours.p90, ours.max, raw.median, raw.max);
}

void benchCharacters(const std::string& list, bool smoke, const scrivo::test::RawZinnia& raw) {
    std::vector<DrawnSample> samples = scrivo::test::readDrawnList(list);
    if (smoke && samples.size() > 4) samples.resize(4);
    // A first pass renders the glyphs the recogniser compares with, once
    // per character for the life of the engine: measured apart.
    std::vector<double> cold;
    for (const DrawnSample& s : samples) cold.push_back(cpuMs([&] { request(Inkra_MANNER_SINGLE_CHAR, s.strokes); }));
    std::vector<double> ours, rawTimes, oursLong, rawLong, perWritten, rawPerWritten;
    for (const DrawnSample& s : samples) {
        // The second pass over the same samples, so the glyph rendering already paid for in the
        // first pass is not in these figures.
        const double t = cpuMs([&] { request(Inkra_MANNER_SINGLE_CHAR, s.strokes); });
        const double r = cpuMs([&] { raw.classify(s.strokes); });
        ours.push_back(t);
        rawTimes.push_back(r);
        // Both times of a long character are kept together, so the two columns describe the same
        // drawings. A smoke run may have none, and the row is then zeros.
        if (s.strokes.size() >= 10) {
            oursLong.push_back(t);
            rawLong.push_back(r);
        }
        // The pad asks again after every stroke, with all strokes so far.
        double written = 0, rawWritten = 0;
        // Sums the cost of writing one character: three strokes mean requests with 1, 2 and 3
        // strokes added together. The prefix is copied outside the timed calls.
        for (std::size_t k = 1; k <= s.strokes.size(); ++k) {
            const std::vector<Stroke> prefix(s.strokes.begin(), s.strokes.begin() + k);
            written += cpuMs([&] { request(Inkra_MANNER_SINGLE_CHAR, prefix); });
            rawWritten += cpuMs([&] { raw.classify(prefix); });
        }
        perWritten.push_back(written);
        rawPerWritten.push_back(rawWritten);
    }
    std::printf("%s\n", list.c_str());
    print("one request, whole character", spread(ours), spread(rawTimes));
    // Set beside the same zinnia times as the row above, since zinnia's first pass is not measured
    // apart.
    print("  the same, first time", spread(cold), spread(rawTimes));
    print("  10 strokes or more", spread(oursLong), spread(rawLong));
    print("a request after every stroke", spread(perWritten), spread(rawPerWritten));
}

void benchLines(bool smoke, const scrivo::test::RawZinnia& raw) {
    std::vector<DrawnSample> samples = scrivo::test::readDrawnList("lines.list");
    if (smoke && samples.size() > 2) samples.resize(2);
    std::vector<double> whole, written, perCharacter, rawWhole;
    for (const DrawnSample& s : samples) {
        const double t = cpuMs([&] { request(Inkra_MANNER_LINE, s.strokes); });
        whole.push_back(t);
        // Takes three UTF-8 bytes for each character, as common Han characters have: 24 bytes
        // count as 8. The expected text must hold at least one such character, or the divisor is
        // zero.
        perCharacter.push_back(t / (s.expected.size() / 3));
        written.push_back(cpuMs([&] { writeLine(s.strokes); }));
        rawWhole.push_back(cpuMs([&] { raw.classify(s.strokes); }));
    }
    std::printf("lines.list\n");
    print("one request, whole line", spread(whole), spread(rawWhole));
    // The empty spread prints zeros in the zinnia columns: there is no matching measurement for
    // this row or the next.
    print("  per character of the line", spread(perCharacter), spread({}));
    print("a request after every stroke", spread(written), spread({}));
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    // Held in main() so that the bytes given to Inkra_Init stay valid until after Inkra_Exit.
    const std::string model = readAll(resource("wrelk.dat"));
    if (model.empty() || !load(model)) {
        std::fprintf(stderr, "no handwriting model at %s\n", resource("wrelk.dat").c_str());
        return 1;
    }
    // Opened once, before any timing, so loading zinnia's model is not part of the figures.
    const scrivo::test::RawZinnia raw;
    if (!raw.isOpen()) {
        std::fprintf(stderr, "no zinnia model at %s\n", SCRIVO_ZINNIA_MODEL);
        return 1;
    }
    std::printf("CPU time per recognition (zinnia alone: the bare model on the ink scaled into its box)\n");
    for (const char* list : {"characters.list", "held-out.list", "orders.list", "orders-held-out.list"}) {
        benchCharacters(list, smoke, raw);
    }
    benchLines(smoke, raw);
    Inkra_UnLoadFSTMem();
    Inkra_Exit();
    return 0;
}
