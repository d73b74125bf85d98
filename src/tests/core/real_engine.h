// The real phonetic engine for typing tests: a temporary HOME and a
// temporary install prefix whose files/ are the build tree's staged engine
// library and resources, loaded the way the module loads them at start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "temp_home.h"
#include "zor_engine.h"

class RealEngine {
public:
    // `prepare` runs on "~/.config/wenlora" before the engine loads, to
    // seed the user's files.
    explicit RealEngine(const std::function<void(const std::string& userDir)>& prepare = nullptr);
    ~RealEngine();
    Engine& engine() { return engine_; }
    // "~/.config/wenlora" of the temporary HOME.
    const std::string& userDir() const { return userDir_; }
    // The result of loading the start-up resources (0 when all loaded).
    int loadResult() const { return loadResult_; }

private:
    std::unique_ptr<wenlora::testing::TempHome> home_;
    std::string userDir_;
    Engine engine_;
    int loadResult_ = -1;
};
