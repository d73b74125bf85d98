// Where the cloud dictation service is and the credentials it was issued.
// They live in a file of their own, ~/.config/wenlora/dictation.ini, that
// only its owner may read (mode 0600): the shared settings file is readable
// by everyone, and the API secret must never be.
#pragma once

#include <string>

struct DictationSettings {
    std::string host;               // [dictation] host
    std::string port = "443";       // [dictation] port
    std::string path = "/v2/iat";   // [dictation] path
    std::string appId;              // [dictation] app_id
    std::string apiKey;             // [dictation] api_key
    std::string apiSecret;          // [dictation] api_secret
    std::string caFile;             // [dictation] ca_file: PEM trust anchors; empty = system store

    // True when host, port, path and the three credentials are all set.
    bool complete() const;

    // "~/.config/wenlora/dictation.ini"; empty when the home folder is unknown.
    static std::string defaultPath();

    // Reads `file`. A missing file gives the defaults (no credentials) and
    // true. A file that others than its owner may read or write, or one that
    // does not parse, gives false with `error` set and the defaults.
    static bool load(const std::string& file, DictationSettings* out, std::string* error);
    // Replaces `file` atomically, readable by its owner only.
    bool save(const std::string& file, std::string* error) const;
};
