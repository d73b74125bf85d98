#include "clock.h"

#include <atomic>
#include <ctime>

namespace nubi {

namespace {
std::atomic<int64_t> clockOffset{0};
}

int64_t nowSeconds() { return ::time(nullptr) + clockOffset.load(); }

namespace testing {
void advanceClock(int64_t seconds) { clockOffset.fetch_add(seconds); }
}  // namespace testing

}  // namespace nubi
