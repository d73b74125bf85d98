// What the typing session's files share and nobody else uses: the session
// lock's guard and the ASCII letter rules of keys and readings.
#pragma once

#include "mutex.h"

namespace zor_session_detail {

typedef mutex_guard<thread_mutex> Guard;

inline bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
inline char lowerAscii(char c) { return isUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace zor_session_detail
