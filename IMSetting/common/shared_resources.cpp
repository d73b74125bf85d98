#include "shared_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace. Registering the
// same data again is a no-op, so every widget may call it.
static void registerSharedWidgetResources() { Q_INIT_RESOURCE(shared_widgets); }

void shared_widgets::initResources() { registerSharedWidgetResources(); }
