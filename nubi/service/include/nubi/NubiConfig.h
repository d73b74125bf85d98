// The service's client state: identity, signed-in account and small
// key-value settings ("date", "date_cnt", ...). Kept in the service folder,
// never in inputmethod.ini (that file is swapped at login), so values survive
// restarts, logins and restores. Safe from any thread and process; never
// throws.
#pragma once

#include <string>

#include "nubi/NubiExport.h"

class NUBI_EXPORT NubiConfig {
public:
    // Creates the service folder when missing; 0 or a result code.
    static int initConfig();
    // The signed-in account's uid, else the anonymous uid; "" when none yet.
    static std::string getUid();
    // The signed-in account's nickname; "" when nobody is signed in.
    static std::string getNickname();
    // The stored text, or `defaultValue` when the key was never set.
    static std::string getValue(const std::string& key, const std::string& defaultValue);
    // Stores the text; 0 or a result code (100007 for an empty or oversized
    // key or value).
    static int setValue(const std::string& key, const std::string& value);
    // Today's local date, "YYYY-MM-DD".
    static std::string GetDayStr();
};
