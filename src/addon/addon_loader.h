// Opens one add-on library and finds its three entry points.
#pragma once

#include "lw_dll_loader.h"
#include "norvish_addon.h"

class AddonLoader : public lw::dll_loader {
public:
    int getaddress() override;

    Proc_NorvishAddonInit func_NorvishAddonInit = nullptr;
    Proc_NorvishAddonFinit func_NorvishAddonFinit = nullptr;
    Proc_NorvishAddonHandle func_NorvishAddonHandle = nullptr;
};
