// Failures the user must hear of although typing goes on: a file of theirs
// that could not be saved (settings, learned words, the port file the pads
// connect through) or a damaged one that was set aside.
//
// Whoever meets such a failure reports it here, from any thread; the log
// gets every report, the user the first of each kind of file in a session
// (fcitx's run of the module): one notice that says what is not kept and
// where, not one at each key. How the user is told is installed by the module
// (fcitx's notification, failure_teller.h); without a teller the reports
// only reach the log. The sink is the process's, since the code that meets
// the failures (settings, learned words, the port file) reports without
// knowing who runs it.
#pragma once

#include <functional>
#include <string>

namespace failure_notice {

// What the user's file holds, as the notice names it ("设置", "学习的词").
extern const char kSettings[];
extern const char kLearnedWords[];
extern const char kPortFile[];

struct Notice {
    enum Kind { NotSaved, SetAside };
    Kind kind;
    std::string what;    // kSettings, kLearnedWords, ... (or another such name)
    std::string path;    // the file
    std::string detail;  // NotSaved: why (the system's words); SetAside: where the file was kept
    // The notice's title and text, in the user's language.
    std::string summary() const;
    std::string body() const;
};

// `what` could not be written to `path`; `why` in the system's words.
void notSaved(const std::string& what, const std::string& path, const std::string& why);
// The damaged file `path` holding `what` was moved to `keptAs`; an empty one
// is used meanwhile.
void setAside(const std::string& what, const std::string& path, const std::string& keptAs);

// The module's way of telling the user (null: the log only). Called on the
// reporting thread, without any lock of the caller's held by this module.
void setTeller(std::function<void(const Notice&)> teller);
// A new session: every kind of failure is told again (the module's start).
void newSession();

}  // namespace failure_notice
