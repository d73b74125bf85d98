#include "engine_load_hook.h"

#include <mutex>
#include <utility>

#include "engine_load_step.h"
#include "engine_startup.h"

namespace {

// Set by the test's thread, read by the engine thread.
std::mutex stepMutex;
EngineLoadStep replacedStep;

}  // namespace

void setEngineLoadStep(EngineLoadStep step) {
    std::lock_guard<std::mutex> lock(stepMutex);
    replacedStep = std::move(step);
}

bool engineLoadStep(Engine& e, NorvishCfg& cfg) {
    EngineLoadStep step;
    {
        std::lock_guard<std::mutex> lock(stepMutex);
        step = replacedStep;
    }
    return step ? step(e, cfg) : loadEngine(e, cfg);
}
