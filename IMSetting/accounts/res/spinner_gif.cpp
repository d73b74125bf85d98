// Draws the waiting animation of the account dialogs, logining.gif: eight
// dots on a ring, the brightest one moving round, on a transparent
// background. Usage: wenlora_spinner_gif <out.gif>
//
// Qt reads GIF but cannot write it, so the file is encoded here: a GIF89a
// with a looping extension, one frame per step, LZW as the format defines it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kSize = 84;
constexpr int kDots = 8;
constexpr int kFrames = 8;
constexpr int kDelayCs = 10;  // hundredths of a second per frame
constexpr int kMinCodeSize = 3;  // eight colours
constexpr double kPi = 3.14159265358979323846;

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Colour 0 is the transparent background; 1 to 7 run from the dialogs' blue
// (#1987F6) towards white.
Bytes palette() {
    Bytes colours = {255, 255, 255};
    for (int shade = 0; shade < 7; ++shade) {
        const double t = shade / 7.0;
        for (int channel : {0x19, 0x87, 0xF6}) colours.push_back(static_cast<uint8_t>(channel + (255 - channel) * t));
    }
    return colours;
}

Bytes drawFrame(int frame) {
    Bytes pixels(kSize * kSize, 0);
    const double centre = (kSize - 1) / 2.0;
    for (int dot = 0; dot < kDots; ++dot) {
        const double angle = 2 * kPi * dot / kDots;
        const double dx = centre + 28 * std::cos(angle);
        const double dy = centre + 28 * std::sin(angle);
        const int age = (frame - dot + kDots) % kDots;  // 0: the leading dot
        const uint8_t colour = static_cast<uint8_t>(1 + (age < 6 ? age : 6));
        const double radius = 7.0 - age * 0.5;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if ((x - dx) * (x - dx) + (y - dy) * (y - dy) <= radius * radius) pixels[y * kSize + x] = colour;
            }
        }
    }
    return pixels;
}

class BitWriter {
public:
    void write(int code, int width) {
        acc_ |= static_cast<uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    void flush() {
        if (bits_ > 0) bytes.push_back(static_cast<uint8_t>(acc_ & 0xFF));
        acc_ = 0;
        bits_ = 0;
    }
    Bytes bytes;

private:
    uint32_t acc_ = 0;
    int bits_ = 0;
};

Bytes lzw(const Bytes& pixels) {
    const int clear = 1 << kMinCodeSize;
    const int end = clear + 1;
    BitWriter out;
    std::unordered_map<uint32_t, int> table;
    int width = kMinCodeSize + 1;
    int maxCode = end;
    out.write(clear, width);
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | pixels[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.write(prefix, width);
        table[key] = ++maxCode;
        if (maxCode >= (1 << width) && width < 12) ++width;
        if (maxCode == 4095) {
            out.write(clear, width);
            table.clear();
            width = kMinCodeSize + 1;
            maxCode = end;
        }
        prefix = pixels[i];
    }
    out.write(prefix, width);
    out.write(end, width);
    out.flush();
    return out.bytes;
}

void putSubBlocks(Bytes& out, const Bytes& data) {
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = data.size() - at < 255 ? data.size() - at : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
}

Bytes encode() {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    put16(gif, kSize);
    put16(gif, kSize);
    gif.push_back(0xF2);  // global colour table of 8 entries, 8-bit colour
    gif.push_back(0);     // background colour
    gif.push_back(0);     // pixel aspect
    const Bytes colours = palette();
    gif.insert(gif.end(), colours.begin(), colours.end());
    const char* loop = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    gif.insert(gif.end(), loop, loop + 19);
    for (int frame = 0; frame < kFrames; ++frame) {
        gif.insert(gif.end(), {0x21, 0xF9, 0x04, 0x09});  // restore to background, colour 0 transparent
        put16(gif, kDelayCs);
        gif.insert(gif.end(), {0x00, 0x00});
        gif.push_back(0x2C);
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, kSize);
        put16(gif, kSize);
        gif.push_back(0);  // no local colour table, not interlaced
        gif.push_back(kMinCodeSize);
        putSubBlocks(gif, lzw(drawFrame(frame)));
    }
    gif.push_back(0x3B);
    return gif;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.gif>\n", argv[0]);
        return 1;
    }
    const Bytes gif = encode();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    return out ? 0 : 1;
}
