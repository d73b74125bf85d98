// main() of the Qt test programs. Everything a test touches stays in
// temporary folders: HOME (with the settings, cache and theme files) and the
// runtime folder of the single-instance locks. No display is needed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtGlobal>

#include "temp_home.h"
#include "wtk/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    wenlora::testing::TempHome home;
    const std::string runtime = home.home() + "/run";
    ::mkdir(runtime.c_str(), 0700);
    wenlora::testing::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
    wenlora::testing::ScopedEnv themeEnv("WENLORA_THEME", nullptr);

    wtk::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
