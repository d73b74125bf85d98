// A module created on the fake fcitx host, with a private HOME, a private
// install prefix and the core's fake phonetic engine as libzorath.so (23
// candidates "w0" ... "w22" for any keys; "w1" covers only the first two
// keys). Each test gets a fresh module: Create in SetUp, Destroy in
// TearDown, so every test also runs a Create after the previous Destroy.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine_loader.h"
#include "fake_fcitx.h"
#include "fcitx-norvish.h"
#include "module_state.h"
#include "norvishCfg.h"
#include "temp_home.h"

class ModuleTest : public ::testing::Test {
protected:
    // Set before SetUp runs Create.
    bool installEngine_ = true;
    bool waitForEngine_ = true;  // create() returns once the engine's load ended
    std::string settings_;  // inputmethod.ini written before Create, when not empty

    void SetUp() override;
    void TearDown() override;

    // Create on the host; waits until the engine's load has ended.
    void create();
    void destroy();

    std::string home() const { return home_.home(); }
    std::string settingsFile() const { return home_.home() + "/.config/wenlora/inputmethod.ini"; }
    // Rewrites the settings file as the settings program would.
    void writeSettings(const std::string& text);
    NorvishCfg& cfg() { return state()->cfg; }
    fake_fcitx::Host& host() { return fake_fcitx::host(); }

    void* record_ = nullptr;
    // The module state Create made (valid until destroy()).
    FcitxRime* state() const { return static_cast<FcitxRime*>(record_); }

private:
    wenlora::testing::TempHome home_;
};
