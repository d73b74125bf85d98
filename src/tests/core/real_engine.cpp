/*
 * Builds a throwaway home around the staged engine files, loads the engine library and the
 * start-up resources from it, and takes the engine down again on destruction.
 */
#include "real_engine.h"

#include <unistd.h>

#include <cstdlib>

#include "startup_resources.h"
#include "wenlora_paths.h"

RealEngine::RealEngine(const std::function<void(const std::string& userDir)>& prepare) {
    // The test runner points WENLORA_PREFIX at the build tree's staged layout.
    const char* staged = std::getenv("WENLORA_PREFIX");
    const std::string stagedFiles = std::string(staged ? staged : "") + "/files";
    home_.reset(new wenlora::testing::TempHome());
    ::symlink(stagedFiles.c_str(), (home_->prefix() + "/files").c_str());
    userDir_ = wenlora::paths::configDir();
    wenlora::testing::makeDirs(userDir_ + "/res");
    if (prepare) prepare(userDir_);
    // On failure loadResult_ keeps its initial -1, so a test can tell this from a load that
    // succeeded.
    if (engine_.LoadLibrary() != 0 || engine_.Init(userDir_ + "/res") != 0) return;
    loadResult_ = engine_.LoadResource(StartupResources());
}

RealEngine::~RealEngine() {
    engine_.UnloadResource(-1);
    engine_.Release();
    engine_.UnloadLibrary();
}
