// The engine thread's work: load the engine. The module links
// engine_load_step.cpp, which runs loadEngine; test programs link a version
// they can hold back or make fail (tests/module/engine_load_hook.h).
#pragma once

class Engine;
class NorvishCfg;

bool engineLoadStep(Engine& e, NorvishCfg& cfg);
