// The drawn test set (drawn/): characters and lines drawn as a person draws
// with a mouse on the pad, and the lists that say what each shows.
//
// A point file has one stroke per line, "x,y" pairs separated by blanks, in
// the pad's canvas coordinates; lines starting with # are comments. A list
// has one "file expected-text" pair per line, the file relative to the list.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geometry.h"

namespace scrivo {
namespace test {

struct DrawnSample {
    std::string file;
    std::string expected;
    std::vector<Stroke> strokes;
};

inline std::vector<Stroke> readPointFile(const std::string& path) {
    std::vector<Stroke> strokes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream pairs(line);
        Stroke stroke;
        int x = 0, y = 0;
        char comma = 0;
        while (pairs >> x >> comma >> y) stroke.push_back(Point{x, y});
        if (!stroke.empty()) strokes.push_back(std::move(stroke));
    }
    return strokes;
}

// Every sample of the list in drawn/, with its strokes read.
inline std::vector<DrawnSample> readDrawnList(const std::string& listName) {
    const std::string folder = SCRIVO_DRAWN_DIR;
    std::vector<DrawnSample> samples;
    std::ifstream in(folder + "/" + listName);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        DrawnSample sample;
        if (!(fields >> sample.file >> sample.expected)) continue;
        sample.strokes = readPointFile(folder + "/" + sample.file);
        samples.push_back(std::move(sample));
    }
    return samples;
}

// Points as the pad counts and sends them: every point of every stroke, the
// release included.
inline std::size_t padPointCount(const std::vector<Stroke>& strokes) {
    std::size_t count = 0;
    for (const Stroke& s : strokes) count += s.size();
    return count;
}

}  // namespace test
}  // namespace scrivo
