// Log lines of the companion link, through the process's logger: nothing is
// formatted unless the program opened a logger and enabled the level.
// Typed text is logged at debug level only.
#pragma once

#include "vexlelog.h"

#define LINK_LOG_ERROR(...) VEXLELOG_ERROR(__VA_ARGS__)
#define LINK_LOG_WARN(...) VEXLELOG_WARN(__VA_ARGS__)
#define LINK_LOG_INFO(...) VEXLELOG_INFO(__VA_ARGS__)
#define LINK_LOG_DEBUG(...) VEXLELOG_DEBUG(__VA_ARGS__)
// "<name> | enter." and "<name> | leave." at trace level around a scope.
#define LINK_TRACE_SCOPE(name) VEXLELOG_FUNC_TRACER(name)
