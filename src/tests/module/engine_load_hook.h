// The test programs' engine load step: loadEngine unless a test replaces it
// to slow the load down or make it fail.
#pragma once

#include <functional>

class Engine;
class NorvishCfg;

using EngineLoadStep = std::function<bool(Engine&, NorvishCfg&)>;

// Takes effect at the next load; nullptr puts loadEngine back.
void setEngineLoadStep(EngineLoadStep step);
