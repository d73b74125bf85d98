#include "pad_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initResourceSet() { Q_INIT_RESOURCE(resource); }
static void cleanupResourceSet() { Q_CLEANUP_RESOURCE(resource); }

namespace pad_resources {

void init() { initResourceSet(); }
void cleanup() { cleanupResourceSet(); }

}  // namespace pad_resources
