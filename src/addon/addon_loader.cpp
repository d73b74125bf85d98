/*
 * Looks up the three entry points in turn; the first one missing gives -1.
 */
#include "addon_loader.h"

int AddonLoader::getaddress() {
    if (!resolve(func_NorvishAddonInit, "NorvishAddonInit")) return -1;
    if (!resolve(func_NorvishAddonFinit, "NorvishAddonFinit")) return -1;
    if (!resolve(func_NorvishAddonHandle, "NorvishAddonHandle")) return -1;
    return 0;
}
