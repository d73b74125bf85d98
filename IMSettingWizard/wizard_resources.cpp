#include "wizard_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace; registering the
// same data again is a no-op.
static void registerWizardResources() { Q_INIT_RESOURCE(setting_wizard); }

void wizard_resources::init() { registerWizardResources(); }
