// The service's notion of "now", in whole seconds since the epoch. Tests
// move it forward to let codes expire and locks run out without waiting:
// only the test build of the library (WENLORA_NUBI_TEST_HOOKS, see
// tests/CMakeLists.txt) has advanceClock and the offset behind it.
#pragma once

#include <cstdint>

namespace nubi {

int64_t nowSeconds();

namespace testing {
// Adds `seconds` to every later nowSeconds() of this process. Test build only.
void advanceClock(int64_t seconds);
}  // namespace testing

}  // namespace nubi
