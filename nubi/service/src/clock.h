// The service's notion of "now", in whole seconds since the epoch. Tests
// move it forward to let codes expire and locks run out without waiting.
#pragma once

#include <cstdint>

namespace nubi {

int64_t nowSeconds();

namespace testing {
// Adds `seconds` to every later nowSeconds() of this process.
void advanceClock(int64_t seconds);
}  // namespace testing

}  // namespace nubi
