/*
 * Turns both the ink and a character's printed glyph into marks on the same small grid, and gives
 * each grid a table of distances to its nearest mark. The ink is prepared once, when an InkShape
 * is built; glyphs are rendered by FreeType on first request and kept in one process-wide cache. A
 * comparison then only averages table entries, the ink's cells looked up in the glyph's table and
 * the other way round. One mutex covers the font face and the cache, which every InkShape shares.
 */
#include "glyph_shapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace scrivo {

namespace {
constexpr int kSide = 32;
using Cells = std::array<std::uint8_t, kSide * kSide>;
// Chamfer distances in thirds of a cell: 3 along a row, 4 across a corner.
using Distances = std::array<int, kSide * kSide>;

// Simplified Chinese glyphs of the CJK font Debian installs with the module.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                      "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"};
constexpr int kGlyphPixels = 96;

// valid stays false when no glyph could be drawn; the cells and distances are then all zero and
// must not be compared.
struct Shape {
    Cells cells{};
    Distances distances{};
    bool valid = false;
};

struct FloatPoint {
    double x, y;
};

// The points scaled so that their box's longer side spans the square,
// centred on the other.
Cells rasterise(const std::vector<FloatPoint>& points) {
    Cells cells{};
    if (points.empty()) return cells;
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const FloatPoint& p : points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // The tiny minimum keeps a single dot, whose box has no size, from dividing by zero: it lands
    // in the middle, at cell (16, 16). A box 10 wide and 20 high gets scale 31 / 20 = 1.55, so it
    // becomes 15.5 wide and dx shifts it right by 7.75.
    const double side = std::max({right - left, bottom - top, 1e-9});
    const double scale = (kSide - 1) / side;
    const double dx = (kSide - 1 - (right - left) * scale) / 2, dy = (kSide - 1 - (bottom - top) * scale) / 2;
    for (const FloatPoint& p : points) {
        const int x = std::clamp(int((p.x - left) * scale + dx + 0.5), 0, kSide - 1);
        const int y = std::clamp(int((p.y - top) * scale + dy + 0.5), 0, kSide - 1);
        cells[y * kSide + x] = 1;
    }
    return cells;
}

// Two sweeps are enough to carry distances from the marked cells to all others. A cell two columns
// and one row away from the only mark gets 3 + 4 = 7, about 2.3 cells.
Distances distancesTo(const Cells& cells) {
    Distances d;
    // Half of INT_MAX leaves room to add a step without overflow. On a grid with no marks these
    // huge values remain, so callers rule out empty shapes first.
    for (int i = 0; i < kSide * kSide; ++i) d[i] = cells[i] ? 0 : INT_MAX / 2;
    auto relax = [&](int x, int y, int ox, int oy, int step) {
        const int nx = x + ox, ny = y + oy;
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) return;
        d[y * kSide + x] = std::min(d[y * kSide + x], d[ny * kSide + nx] + step);
    };
    // Downward sweep: the left and upper neighbours are already settled when a cell looks at them.
    // The upward sweep below does the same for the right and lower ones, so the loop directions
    // must match the offsets.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
        }
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = kSide - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
        }
    return d;
}

// Mean distance from the cells of `from` to the nearest of `to`, in cells.
double meanDistance(const Cells& from, const Distances& to) {
    long sum = 0, count = 0;
    for (int i = 0; i < kSide * kSide; ++i)
        if (from[i]) sum += to[i], ++count;
    return count ? sum / (3.0 * count) : 0;
}

// Decodes the first UTF-8 character; 0 means empty, cut short or a bad lead byte. For 八, the bytes
// E5 85 AB give 5 << 12 | 5 << 6 | 0x2B = 0x516B.
char32_t firstCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    if ((b(0) & 0xF8) == 0xF0 && s.size() >= 4)
        return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    return 0;
}

class GlyphSource {
public:
    GlyphSource() {
        if (FT_Init_FreeType(&library_)) return;
        for (const char* file : kFontFiles) {
            FT_Face probe;
            // Face index -1 opens the file only to learn how many faces it holds; that handle is
            // closed before a real face is opened.
            if (FT_New_Face(library_, file, -1, &probe)) continue;
            const long faces = probe->num_faces;
            FT_Done_Face(probe);
            // The collection's simplified-Chinese face, else its first.
            for (long i = 0; i < faces && !face_; ++i) {
                if (FT_New_Face(library_, file, i, &probe)) continue;
                if (probe->family_name && std::string_view(probe->family_name).find(" SC") != std::string_view::npos)
                    face_ = probe;
                else
                    FT_Done_Face(probe);
            }
            if (!face_ && FT_New_Face(library_, file, 0, &face_)) face_ = nullptr;
            if (face_) break;
        }
        if (face_) FT_Set_Pixel_Sizes(face_, 0, kGlyphPixels);
    }
    ~GlyphSource() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    // Failed renderings are cached too, so a character without a glyph is tried only once. The
    // reference stays good when the map grows, as unordered_map does not move its elements.
    const Shape& shape(const std::string& character) {
        auto [it, added] = cache_.try_emplace(character);
        if (added) it->second = render(character);
        return it->second;
    }

private:
    Shape render(const std::string& character) const {
        Shape shape;
        const char32_t code = firstCodePoint(character);
        // Glyph index 0 means the font lacks the character; without this test its placeholder box
        // would be compared as if it were the glyph.
        if (!face_ || !code || !FT_Get_Char_Index(face_, code)) return shape;
        if (FT_Load_Char(face_, code, FT_LOAD_RENDER)) return shape;
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        std::vector<FloatPoint> dark;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                if (bitmap.buffer[y * bitmap.pitch + x] >= 128) dark.push_back({double(x), double(y)});
        if (dark.empty()) return shape;
        shape.cells = rasterise(dark);
        shape.distances = distancesTo(shape.cells);
        shape.valid = true;
        return shape;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::unordered_map<std::string, Shape> cache_;
};

std::mutex glyphMutex;

GlyphSource& glyphs() {
    static GlyphSource source;
    return source;
}
}  // namespace

struct InkShape::Square {
    Cells cells{};
    Distances distances{};
    bool empty = true;
};

InkShape::InkShape(const std::vector<Stroke>& strokes) : square_(std::make_unique<Square>()) {
    if (std::all_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.empty(); })) return;
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const Stroke& s : strokes)
        for (const Point& p : s) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    // Long segments are filled in at half a cell so the line is unbroken.
    const double step = std::max(1, std::max(right - left, bottom - top)) / (2.0 * kSide);
    std::vector<FloatPoint> ink;
    for (const Stroke& s : strokes) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double x1 = s[i].x, y1 = s[i].y;
            if (i > 0) {
                const double x0 = s[i - 1].x, y0 = s[i - 1].y;
                // With a step of 10, a segment 45 long gives 1 + 4 = 5 parts, so four points are
                // added 9 apart. Rounding up this way keeps the spacing below the step.
                const int steps = 1 + int(std::hypot(x1 - x0, y1 - y0) / step);
                for (int k = 1; k < steps; ++k)
                    ink.push_back({x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps});
            }
            ink.push_back({x1, y1});
        }
    }
    square_->cells = rasterise(ink);
    square_->distances = distancesTo(square_->cells);
    square_->empty = false;
}

// Defined here because unique_ptr can only delete Square where its full definition is known.
InkShape::~InkShape() = default;

double InkShape::distanceTo(const std::string& character) const {
    if (square_->empty) return -1;
    // Held to the end of the function, as the glyph is a reference into the shared cache and
    // rendering changes the shared face.
    std::lock_guard<std::mutex> lock(glyphMutex);
    const Shape& glyph = glyphs().shape(character);
    if (!glyph.valid) return -1;
    // Both directions count: the first grows with ink where the glyph has none, the second with
    // glyph strokes the ink lacks. Means of 0.8 and 1.6 cells give 2.4 / 32 = 0.075.
    return (meanDistance(square_->cells, glyph.distances) + meanDistance(glyph.cells, square_->distances)) / kSide;
}

}  // namespace scrivo
