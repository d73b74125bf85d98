/*
 * Writes each note to standard error behind a "libnubi | " prefix.
 */
#include "diagnostics.h"

#include <cstdio>

namespace nubi {

void logNote(const std::string& message) { std::fprintf(stderr, "libnubi | %s\n", message.c_str()); }

}  // namespace nubi
