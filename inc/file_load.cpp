/*
 * Finds a file's size with stat and reads whole files into a caller's buffer; the load without a
 * capacity derives one from that size and hands over to the bounded load.
 */
#include "file_load.h"

#include <sys/stat.h>

#include <cstdio>

int get_file_size(const char* path, unsigned int& size) {
    size = 0;
    if (!path) return 0;
    struct stat st;
    if (::stat(path, &st) != 0) return -1;
    size = static_cast<unsigned int>(st.st_size);
    return 0;
}

int load_file(const char* path, char* buffer, unsigned int capacity) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::printf(" fopen failed.\n");
        return 1;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Also catches ftell's -1. Equality is refused because the NUL needs a byte of its own: 3
    // bytes of content need a capacity of 4.
    if (size <= 0 || static_cast<unsigned long>(size) >= capacity) {
        std::fclose(f);
        return 1;
    }
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    // Ends the text at the bytes really read, which may be fewer than were measured.
    buffer[n] = '\0';
    return 0;
}

int load_file(const char* path, char* buffer) {
    unsigned int size = 0;
    if (get_file_size(path, size) != 0) {
        std::printf(" fopen failed.\n");
        return 1;
    }
    // Read no more than the size seen now: the caller sized the buffer by it.
    return load_file(path, buffer, size + 1);
}
