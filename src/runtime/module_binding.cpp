#include "module_binding.h"

#include <set>
#include <string>
#include <utility>

namespace module_binding {
namespace {

// Process-wide, outside the module state: fcitx keeps the registrations made
// with them for the whole process (see module_binding.h).
_FcitxRime* g_record = nullptr;
// Its address is the stable argument; the value itself is never read.
char g_arg = 0;
std::set<std::pair<_FcitxInstance*, std::string>> g_registered;

}  // namespace

void bind(_FcitxRime* record) { g_record = record; }
void unbind() { g_record = nullptr; }
_FcitxRime* current() { return g_record; }
void* arg() { return &g_arg; }

bool firstTime(_FcitxInstance* instance, const char* what) {
    return g_registered.insert({instance, what}).second;
}

}  // namespace module_binding
