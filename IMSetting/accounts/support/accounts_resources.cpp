#include "accounts_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerAccountResources() { Q_INIT_RESOURCE(accounts_pictures); }

namespace accounts_resources {

void initResources() {
    static const bool registered = (registerAccountResources(), true);
    (void)registered;
}

}  // namespace accounts_resources
