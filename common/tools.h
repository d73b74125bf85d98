// Small process-wide look-ups that do not belong to a subsystem of their own.
#pragma once

class CTools {
public:
    // The home directory of the real user's password-database entry, whatever
    // HOME says; null when the user has no entry. Files shared between the
    // programs are located through wenlora::paths instead (HOME first).
    static const char* get_current_user_dir();
};
