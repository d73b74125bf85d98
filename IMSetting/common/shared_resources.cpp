#include "shared_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerSharedWidgetResources() { Q_INIT_RESOURCE(shared_widgets); }

namespace shared_widgets {

void initResources() {
    static const bool registered = (registerSharedWidgetResources(), true);
    (void)registered;
}

}  // namespace shared_widgets
