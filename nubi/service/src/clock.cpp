/*
 * Reads the system clock; the test build adds an atomic offset that advanceClock accumulates,
 * shared by all threads of the process.
 */
#include "clock.h"

#include <ctime>

#ifdef WENLORA_NUBI_TEST_HOOKS
#include <atomic>
#endif

namespace nubi {

#ifdef WENLORA_NUBI_TEST_HOOKS
namespace {
std::atomic<int64_t> clockOffset{0};
}

int64_t nowSeconds() { return ::time(nullptr) + clockOffset.load(); }

namespace testing {
void advanceClock(int64_t seconds) { clockOffset.fetch_add(seconds); }
}  // namespace testing
#else
int64_t nowSeconds() { return ::time(nullptr); }
#endif

}  // namespace nubi
