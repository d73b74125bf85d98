// Whole-file helpers for small files.
#pragma once

// Sets `size` to the file's size; 0 (size 0) for a null path, -1 when the
// file cannot be examined.
int get_file_size(const char* path, unsigned int& size);

// Reads the whole file into `buffer` and adds a NUL; 0 on success, 1 when
// the file cannot be opened or is empty. `buffer` holds at least the file's
// size plus one byte.
int load_file(const char* path, char* buffer);
// The same, never writing more than `capacity` bytes (NUL included); 1 when
// the file does not fit.
int load_file(const char* path, char* buffer, unsigned int capacity);
