#include "engine_load_step.h"

#include "engine_startup.h"

bool engineLoadStep(Engine& e) { return loadEngine(e); }
