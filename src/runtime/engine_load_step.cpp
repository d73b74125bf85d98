/*
 * Forwards the load step unchanged to loadEngine and returns its result.
 */
#include "engine_load_step.h"

#include "engine_startup.h"

bool engineLoadStep(Engine& e, NorvishCfg& cfg) { return loadEngine(e, cfg); }
