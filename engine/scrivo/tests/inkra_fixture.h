// The C interface as the module drives it, against the staged model and
// dictionary blocks of the build tree's installed layout: the calls of one
// request, and a fixture that loads the recogniser as the module does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hwr/inkra.h"
#include "synthetic_ink.h"
#include "wenlora_paths.h"

namespace scrivo {
namespace test {

inline std::string resourcePath(const char* name) {
    return wenlora::paths::resourceDir() + "/ime/" + name;
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::string();
}

// Read once: the library uses the model bytes in place, so they live as long
// as the test program.
inline const std::string& model() {
    static const std::string bytes = readAll(resourcePath("wrelk.dat"));
    return bytes;
}

inline std::string toUtf8(const std::u16string& units) {
    std::string out;
    for (char16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Splits `units` zero-terminated candidates, as the module reads them.
inline std::vector<std::string> decode(const uint16_t* buffer, int64_t units) {
    std::vector<std::string> out;
    std::u16string piece;
    for (int64_t i = 0; i < units; ++i) {
        if (buffer[i] == 0) {
            out.push_back(toUtf8(piece));
            piece.clear();
        } else {
            piece += static_cast<char16_t>(buffer[i]);
        }
    }
    EXPECT_TRUE(piece.empty()) << "candidate without its terminating zero";
    return out;
}

inline std::vector<Inkra_POINT_T> toInkra(const std::vector<Point>& points) {
    std::vector<Inkra_POINT_T> out;
    for (const Point& p : points) out.push_back(Inkra_POINT_T{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
    return out;
}

// The area the module computes for ink without one.
inline Inkra_RECT boxRect(const std::vector<Stroke>& strokes) {
    const Point& first = strokes.front().front();
    Inkra_RECT r{first.x, first.y, first.x, first.y};
    for (const Stroke& s : strokes) {
        for (const Point& p : s) {
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.top = std::min(r.top, p.y);
            r.bottom = std::max(r.bottom, p.y);
        }
    }
    return r;
}

inline std::vector<std::string> currentCandidates() {
    uint64_t status = 0;
    EXPECT_EQ(Inkra_UpdateRecogResult(Inkra_RECOGNITION_AGGRESSIVE, &status), Inkra_OK);
    EXPECT_TRUE(status & Inkra_RECOGNITION_FINISHED);
    std::vector<uint16_t> buffer(1024, 0);
    uint64_t count = 0;
    const int64_t units = Inkra_GetRecogResult(buffer.data(), buffer.size(), &count, 0);
    EXPECT_GE(units, 0);
    std::vector<std::string> candidates = decode(buffer.data(), units);
    EXPECT_EQ(count, candidates.size());
    return candidates;
}

inline void send(const std::vector<Stroke>& strokes) {
    const auto points = toInkra(pointStream(strokes));
    ASSERT_EQ(Inkra_ProcessPoints(points.data(), points.size()), Inkra_OK);
}

// One request as the module makes it: manner, open, area, points, update,
// result, close.
inline std::vector<std::string> recognise(uint64_t manner, const std::vector<Stroke>& strokes) {
    EXPECT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMANNER, manner), Inkra_OK);
    EXPECT_EQ(Inkra_InitRealTimeRecog(), Inkra_OK);
    const Inkra_RECT area = boxRect(strokes);
    EXPECT_EQ(Inkra_SetWritingArea(&area), Inkra_OK);
    send(strokes);
    std::vector<std::string> candidates = currentCandidates();
    EXPECT_EQ(Inkra_ExitRealTimeRecog(0), Inkra_OK);
    return candidates;
}

class InkraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(model().empty()) << "no model at " << resourcePath("wrelk.dat");
        ASSERT_EQ(Inkra_Init(model().data(), model().size()), Inkra_OK);
        // The blocks are read into locals that die before any recognition:
        // the library must not keep them.
        std::string blocks[5] = {readAll(resourcePath("pinyin.map")), readAll(resourcePath("pinyin.sym")),
                                 readAll(resourcePath("ime.lit")), readAll(resourcePath("ime.non-common.lit")),
                                 readAll(resourcePath("simple_trad.lit"))};
        for (const std::string& b : blocks) ASSERT_FALSE(b.empty());
        INKRA_FST_PARAM fst{blocks[0].data(), blocks[0].size(), blocks[1].data(), blocks[1].size(),
                            blocks[2].data(), blocks[2].size(), blocks[3].data(), blocks[3].size(),
                            blocks[4].data(), blocks[4].size()};
        ASSERT_EQ(Inkra_LoadFSTMem(&fst), Inkra_OK);
        ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_LANGUAGE, 0x8000010F), Inkra_OK);
        ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_MAXCANDNUM, 10), Inkra_OK);
        ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_RECOGMODE, 1), Inkra_OK);
        ASSERT_EQ(Inkra_SetParam(Inkra_PARAM_FEATURE_TYPE, 2), Inkra_OK);
    }
    void TearDown() override {
        EXPECT_EQ(Inkra_UnLoadFSTMem(), Inkra_OK);
        EXPECT_EQ(Inkra_Exit(), Inkra_OK);
    }
};

}  // namespace test
}  // namespace scrivo
