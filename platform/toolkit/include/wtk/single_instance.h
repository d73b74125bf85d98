// A named claim that at most one process of the user can hold at a time.
//
// The claim is an exclusive flock() on a lock file of the user's:
// "$XDG_RUNTIME_DIR/wenlora/<name>.lock" when the runtime folder is ours,
// otherwise "~/.cache/wenlora/<name>.lock". The kernel drops the lock when
// its holder ends, crashed or killed included, so a lock file left behind
// never blocks the next start.
#pragma once

#include <QString>

namespace wtk {

class SingleInstanceLock {
public:
    enum class Result {
        Acquired,      // this object holds the claim now
        HeldElsewhere, // another holder (process or object) has it
        Unavailable,   // no lock file could be made; see errorString()
    };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();  // gives the claim up
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Tries once, without waiting. Calling it again after success keeps the
    // claim and answers Acquired.
    Result acquire(const QString& name);
    void release();
    bool isHeld() const { return fd_ >= 0; }
    QString errorString() const { return error_; }

    // The lock file that stands for `name` (characters other than letters,
    // digits, '.', '_' and '-' become '_'); empty when no folder is known.
    static QString lockFilePath(const QString& name);

private:
    int fd_ = -1;
    QString name_;
    QString error_;
};

}  // namespace wtk
