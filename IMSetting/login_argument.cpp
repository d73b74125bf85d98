/*
 * Checks the argument count and pointer before comparing the prefix.
 */
#include "login_argument.h"

#include <cstring>

bool asksForLogin(int argc, const char* const* argv) {
    return argc == 2 && argv[1] && std::strncmp(argv[1], "login", 5) == 0;
}
