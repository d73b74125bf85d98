#include "engine_startup.h"

#include <nubi/NubiApi.h>

#include "engine_folder.h"
#include "exit_teardown.h"
#include "norvishCfg.h"
#include "startup_resources.h"
#include "vexlelog.h"
#include "wenlora_paths.h"
#include "zor_engine.h"

bool loadEngine(Engine& e, NorvishCfg& cfg) {
    int rc = e.LoadLibrary();
    VEXLELOG_INFO("engineLoadSvc | LoadLibrary(%s) ret:%d", Engine::DefaultLibraryPath().c_str(), rc);
    if (rc != 0) {
        VEXLELOG_ERROR("engineLoadSvc | the engine library cannot be loaded (%d): keys go to the application", rc);
        return false;
    }
    // The engine and the libraries it brought have their own exit handlers now.
    exit_teardown::registerAgain();
    const std::string userDir = wenlora::paths::configDir();
    if (userDir.empty()) {
        VEXLELOG_ERROR("engineLoadSvc | no home folder: the engine has nowhere to keep its files");
        return false;
    }
    const std::string resDir = userDir + "/res";
    std::string why;
    rc = engine_folder::prepare(resDir, wenlora::paths::resourceDir() + "/wubi", &why);
    if (rc != 0) VEXLELOG_ERROR("engineLoadSvc | preparing %s failed: %s", resDir.c_str(), why.c_str());
    // The five-stroke schema must be settled before the engine reads it:
    // keys typed meanwhile wait for the load, so the first one sees it.
    rc = engine_folder::settleWubiStyle(resDir, cfg.fiveStrokeStyle());
    if (rc != 0) VEXLELOG_ERROR("engineLoadSvc | settling the five-stroke schema in %s: %d", resDir.c_str(), rc);

    rc = e.Init(resDir);
    VEXLELOG_INFO("engineLoadSvc | Init(%s) ret:%d", resDir.c_str(), rc);
    if (rc != 0) {
        VEXLELOG_ERROR("engineLoadSvc | the engine cannot be created (%d): keys go to the application", rc);
        return false;
    }
    const std::vector<ZorResource> resources = StartupResources(wenlora::paths::resourceDir() + "/ime", userDir);
    rc = e.LoadResource(resources);
    if (rc != 0) {
        VEXLELOG_ERROR("engineLoadSvc | LoadResource of %zu resources ret:%d, home:%s", resources.size(), rc,
                       wenlora::paths::homeDir().c_str());
    } else {
        VEXLELOG_INFO("engineLoadSvc | %zu resources loaded", resources.size());
    }
    // Loading made the static objects the engine and its libraries create on
    // first use: the teardown is registered once more so it runs before they go.
    exit_teardown::registerAgain();
    return true;
}

int nubiAction(NorvishCfg& cfg) {
    VEXLELOG_INFO("nubiAction | start");
    cfg.loadCfg(NorvishCfg::settingsPath());
    int rc = 0;
    if (NubiConfig::getUid().empty()) {
        rc = NubiApi::getAnonLoginInfo();
        if (rc != 0) VEXLELOG_ERROR("nubiAction | getAnonLoginInfo ret:%d", rc);
        else VEXLELOG_INFO("nubiAction | getAnonLoginInfo succeeded");
    }
    if (!NubiConfig::getUid().empty()) {
        const std::string today = NubiConfig::GetDayStr();
        if (NubiConfig::getValue("date", "") != today) {
            rc = NubiApi::updateActiveInfo();
            if (rc == 0) {
                NubiConfig::setValue("date", today);
                VEXLELOG_INFO("nubiAction | updateActiveInfo succeeded for %s", today.c_str());
            } else {
                VEXLELOG_ERROR("nubiAction | updateActiveInfo ret:%d", rc);
            }
        }
        rc = NubiApi::uploadAllCacheLog();
        if (rc != 0) VEXLELOG_ERROR("nubiAction | uploadAllCacheLog ret:%d", rc);
        else VEXLELOG_INFO("nubiAction | uploadAllCacheLog succeeded");
    }
    VEXLELOG_INFO("nubiAction | end ret:%d", rc);
    return rc;
}
