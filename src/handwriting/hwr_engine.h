// The handwriting recogniser: the engine library libscrivo.so (its Inkra_
// C interface, engine/scrivo/include/hwr/inkra.h), loaded at run time from
// the install prefix, and the files it works from.
//
// The library keeps pointers into the model and dictionary bytes handed to
// it, so HwrEngine owns them from loading until unloading and never frees or
// replaces a block the library still points at: a block is swapped only
// after the library was given the new one or told to forget the old one.
// The model, tens of megabytes, is mapped from its file rather than copied;
// the library, and what it loaded with it, leaves the process at Release.
//
// A missing library, model or block makes loading fail with a code and a log
// line; the module keeps running without handwriting.
//
// Threads: not thread-safe; the command handler calls it only under its
// recognition lock (hwrProcessMutex_).
//
// Results: 0 success; -1 a file that cannot be read or a missing library or
// entry point; -2 a file that cannot be opened; any other value is the
// library's own code, passed on unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hwr/inkra.h"
#include "mapped_file.h"

class HwrEngine {
public:
    // Size of the candidate buffer, in UCS-2 units.
    static const int HWR_RECOG_RESULT_NUM = 1024;
    // The parameters the recogniser runs with.
    static const uint64_t kLanguage = 0x8000010FULL;
    static const uint64_t kMaxCandidates = 10;
    static const uint64_t kRecogMode = 1;
    static const uint64_t kFeatureType = 2;

    struct ResourcePathSet {
        std::string syllableTable;
        std::string symbolMap;
        std::string mainDict;
        std::string nocommonDict;
        std::string tradSimple;
    };

    HwrEngine();
    // Tells the library to forget what it was given, then closes it.
    ~HwrEngine();
    HwrEngine(const HwrEngine&) = delete;
    HwrEngine& operator=(const HwrEngine&) = delete;

    // "<prefix>/files/bin/libscrivo.so".
    static std::string DefaultLibraryPath();
    // "<prefix>/files/res/ime/wrelk.dat" and the five blocks beside it.
    static std::string DefaultModelPath();
    static ResourcePathSet DefaultResources();

    // Opens the library when it is not open yet, maps the model and hands
    // it to the library (Inkra_Init).
    int Init(const std::string& modelPath);
    // Reads the five blocks (syllable table, symbol map, main dictionary,
    // non-common dictionary, traditional/simplified table) and hands them
    // over (Inkra_LoadFSTMem); the first failing read's code otherwise.
    int LoadResource(const ResourcePathSet& paths);
    // Language, candidate count, recognition mode and feature type, in that
    // order; the first failure stops.
    int SetParam();
    int SetRecogManner(int manner);
    // Opens (Inkra_InitRealTimeRecog) and closes (Inkra_ExitRealTimeRecog)
    // a recognition.
    int Start();
    int Stop();
    // Adds `points` to the open recognition and reads its candidates, best
    // first, in UTF-8. The writing area is `rect`, or without one the
    // bounding box of the ink (see hwr_points.h).
    int Recognize(const std::vector<Inkra_POINT_T>& points, const Inkra_RECT* rect,
                  std::vector<std::string>& candidates);
    // Inkra_UnLoadFSTMem; the blocks are freed once the library let go.
    int UnloadResource();
    // Inkra_Exit; the model is unmapped and the library closed once it let
    // go. 0 when the library is not open.
    int Release();

    // Whole file into `bytes`: 0, -2 cannot be opened, -1 read error.
    static int ReadFile(const std::string& path, std::string& bytes);

private:
    struct Library;
    int openLibrary();

    std::unique_ptr<Library> lib_;
    // The six files' contents, alive while the library may point into them.
    MappedFile hwrData_;
    std::string syllableTableData_;
    std::string symbolMapData_;
    std::string mainDictData_;
    std::string nocommonDictData_;
    std::string tradSimpleData_;
    bool modelGiven_ = false;   // the library holds hwrData_
    bool blocksGiven_ = false;  // the library holds the five blocks
};
