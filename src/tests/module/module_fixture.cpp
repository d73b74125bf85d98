#include "module_fixture.h"

#include <unistd.h>

using wenlora::testing::makeDirs;
using wenlora::testing::writeFile;

void ModuleTest::SetUp() {
    fake_fcitx::reset();
    if (installEngine_) {
        const std::string bin = home_.prefix() + "/files/bin";
        ASSERT_TRUE(makeDirs(bin));
        ASSERT_EQ(::symlink(FAKE_ZORATH_PATH, (bin + "/libzorath.so").c_str()), 0);
    }
    if (!settings_.empty()) writeSettings(settings_);
    create();
}

void ModuleTest::TearDown() { destroy(); }

void ModuleTest::create() {
    record_ = FcitxRimeCreate(host().instance);
    ASSERT_NE(record_, nullptr);
    if (!waitForEngine_) return;
    state()->loader.waitSettled(std::chrono::seconds(30));
    // The engine thread re-reads the settings file right after the load: a
    // test that sets values in memory must not race that re-read.
    state()->loader.waitFirstJob(std::chrono::seconds(30));
}

void ModuleTest::destroy() {
    if (!record_) return;
    FcitxRimeDestroy(record_);
    record_ = nullptr;
}

void ModuleTest::writeSettings(const std::string& text) {
    ASSERT_TRUE(makeDirs(home_.home() + "/.config/wenlora"));
    ASSERT_TRUE(writeFile(settingsFile(), text));
}
