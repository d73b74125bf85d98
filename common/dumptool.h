// The process's crash-dump folder and, in the input-method module, its crash
// handler.
//
// The folder is "<home>/.cache/wenlora/dump/<program>" (home as
// wenlora::paths decides it: HOME first). Every program names its folder with
// setAppName; the module also calls installHandler, which writes one dump
// file per crash, "1.0.1_<YYYYMMDDhhmmss>.dmp", into that folder. The
// companion programs install their own SIGSEGV handler instead and use only
// the folder.
#pragma once

#include <string>

class DumpTool {
public:
    // The process-wide instance, created on first use and never destroyed.
    static DumpTool* getInstance();

    // Names the program ("inputmethod" when `name` is empty), sets the folder
    // to the dump base folder followed by the name and creates it. Calling it
    // again renames the folder instead of appending a second name. Without a
    // known home folder nothing is created and the folder stays "".
    void setAppName(const std::string& name);

    // Installs the crash handler writing into the folder of setAppName. Run
    // once at start-up, on the thread that starts the program (its stack also
    // gets the handler's alternate stack). Returns false when the handler
    // could not be installed for every signal.
    bool installHandler();

    // The crash folder: "<home>/.cache/wenlora/dump/" until a program name
    // is set, then that text followed by the name (no final "/").
    std::string getDumpFilePath() const { return m_path; }
    const std::string& appName() const { return m_appName; }

    static bool isDirExist(const std::string& path);
    // Creates the folder (mode 0755 minus umask) and its missing parents.
    // True when it was created or already is a directory.
    static bool makePath(const std::string& path);

    // What every dump file name starts with.
    static constexpr const char* kDumpPrefix = "1.0.1";

private:
    DumpTool();

    std::string m_path;
    std::string m_appName;
};
