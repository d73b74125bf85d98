// The swap of the user's files at login and logout.
//
// While an account is signed in, ~/.config/wenlora/usercustom.bin,
// userdict.bin and inputmethod.ini are the account's copies and the user's
// own files wait as "<name>.bak". A small state file beside them,
// "account-swap.state", records how far a swap has come, so that a second
// login, a failed download or a crash part-way never costs the user a file:
//
//   (none)      no account files in place; the files are the user's own
//   swapping    the user's files are being moved aside (no download yet)
//   swapped     the account's copies are in place
//   restoring   the account's copies without a ".bak" are gone, the ".bak"
//               files are being moved back
//
// A ".bak" file is never overwritten once a swap is recorded, and a file
// without ".bak" is deleted only when it is known to be the account's copy.
#pragma once

#include <QString>
#include <QStringList>

namespace user_file_swap {

enum class State { None, Swapping, Swapped, Restoring };

// The swapped files in their order: usercustom.bin, userdict.bin,
// inputmethod.ini (names only).
QStringList fileNames();
State currentState();

// Before the account's copies are downloaded: moves the user's own files to
// their ".bak" names and records "swapped". On a failure every file this
// call moved is moved back, the state is left as it was, and false is
// returned with a reason in `error` (the caller must not download then).
bool moveUserFilesAside(QString* error = nullptr);

// At logout: deletes the account's copies and moves the ".bak" files back,
// then forgets the state. False when a file could not be moved back; the
// state then stays, so the next logout (or login) picks up where this one
// stopped.
bool restoreUserFiles(QString* error = nullptr);

}  // namespace user_file_swap
