// Types shared by the dictation session and the dictation control: the
// session state, the answer callback and one queued block of audio.
#pragma once

#include <cstring>
#include <deque>
#include <memory>

enum IatStatus {
    IatStatus_Idle = 0,     // created; for the wrapper: login not finished
    IatStatus_Working = 1,  // a session runs (or was requested and has not ended)
    IatStatus_Stoping = 2,  // the last answer arrived / no session runs
};

// One answer of the dictation service. `type` is "result" or "error";
// `finish` is true on the last answer of a session (always for "error").
typedef void (*IatWapperCB)(const char* type, const char* ans, bool finish, void* user_data);

// One block of recorded audio; owns a copy of the bytes.
struct ptr_len_block {
    ptr_len_block(const char* bytes, int length, bool isLast)
        : data(new char[length > 0 ? length : 1]), len(length > 0 ? length : 0), last(isLast) {
        if (len > 0) std::memcpy(data.get(), bytes, len);
    }
    std::unique_ptr<char[]> data;
    int len;
    bool last;
};

// The queue that holds a block owns it.
typedef std::deque<std::unique_ptr<ptr_len_block>> VEC_CHAR_LEN_PTR;
