// A private service folder, HOME and install prefix per test, and helpers
// that drive the service the way the settings program does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nubi/NubiApi.h"
#include "temp_home.h"

namespace nubitest {

class ServiceTest : public ::testing::Test {
protected:
    wenlora::testing::TempHome home_;
    wenlora::testing::TempDir service_{"nubi-service"};
    wenlora::testing::ScopedEnv serviceEnv_{"WENLORA_SERVICE_DIR", service_.path()};
    wenlora::testing::ScopedEnv noInjection_{"WENLORA_NUBI_INJECT", nullptr};

    std::string servicePath(const std::string& rel) const { return service_.path() + "/" + rel; }
    std::string userFile(const std::string& name) const { return home_.home() + "/.config/wenlora/" + name; }

    // The code of the newest outbox line, "" when there is none.
    std::string latestCode() const;
    // sendVerify + verifyCode with the code from the outbox; returns the code.
    std::string verifyNumber(int flow, const std::string& phone);
    void registerAccount(const std::string& phone, const std::string& password);
    void signIn(const std::string& phone, const std::string& password);
};

// Every regular file below `dir`, recursively.
std::vector<std::string> filesUnder(const std::string& dir);

// The single entry of a ZIP archive held in memory; fails the test when the
// archive does not hold exactly one entry.
std::string singleZipEntry(const std::string& archive, std::string* entryName = nullptr);

}  // namespace nubitest
