// Local-time texts of the service.
#pragma once

#include <cstdint>
#include <string>

namespace nubi {

// "YYYY-MM-DD" of the local day containing `seconds`.
std::string localDay(int64_t seconds);
// "YYYY-MM-DD HH:MM:SS" in local time.
std::string localDateTime(int64_t seconds);

}  // namespace nubi
