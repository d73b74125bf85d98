// Host calls requested on other threads, carried out on fcitx's thread.
//
// fcitx's state (status items, input window, commits) may only be touched on
// its own thread. The companion server's threads (status visibility, the
// panel's punctuation toggle) and the dictation worker (preedit, voice
// status, commits) therefore post their calls here; the module drains the
// queue on fcitx's thread from a short host timer and from every key and
// hook. The module state holds the queue. A call is handed the module record current at that moment; calls
// still waiting at Destroy are dropped.
//
// A call posted under a key replaces the one still waiting under the same
// key (only the latest status visibility or preedit matters); calls without
// a key run in order, each once.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

struct _FcitxRime;

class HostCallQueue {
public:
    using Call = std::function<void(_FcitxRime* record)>;

    // Any thread.
    void post(Call call);
    void post(const std::string& key, Call call);

    // fcitx's thread: runs what waits, oldest first, with `record`. Calls
    // posted meanwhile wait for the next drain.
    void drain(_FcitxRime* record);
    // Drops what waits (Destroy).
    void clear();
    size_t pending();

private:
    struct Entry {
        std::string key;
        Call call;
    };
    std::mutex mutex_;
    std::deque<Entry> entries_;  // guarded by mutex_
};
