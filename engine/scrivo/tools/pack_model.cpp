// Build-time packer of the handwriting model file (see model_pack.h):
// pack_model <zinnia model> <stroke table> <output>.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "model_pack.h"

namespace {
// The result keeps every byte, zeros included, because the file is opened in binary mode and the
// string carries its own length. An empty file gives an empty string and true.
bool readAll(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

// Exit status 2 means a wrong argument count, 1 an input or output that failed.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pack_model <zinnia model> <stroke table> <output>\n";
        return 2;
    }
    std::string shapes, strokes;
    if (!readAll(argv[1], shapes) || !readAll(argv[2], strokes)) {
        std::cerr << "pack_model: cannot read the inputs\n";
        return 1;
    }
    const std::string block = scrivo::packModel(shapes, strokes);
    // Opening truncates the target, so it comes after both inputs were read: unreadable input
    // leaves an earlier output file as it was.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    if (!out) {
        std::cerr << "pack_model: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
