#include "wizard_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerWizardResources() { Q_INIT_RESOURCE(setting_wizard); }

namespace wizard_resources {

void init() {
    static const bool registered = (registerWizardResources(), true);
    (void)registered;
}

}  // namespace wizard_resources
