#include "setting_resources.h"

#include <QtGlobal>

#include "shared_resources.h"

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerSettingResources() { Q_INIT_RESOURCE(setting); }

namespace setting_resources {

void init() {
    static const bool registered = (registerSettingResources(), true);
    (void)registered;
    shared_widgets::initResources();
}

}  // namespace setting_resources
